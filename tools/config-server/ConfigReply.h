// The configuration server's reply, built from the maker's key=value file.
//
// The file holds the lines the game reads (morvane_server.h): the ad settings, the promotion
// list ("promote_infos_size", "promote_<i>_appid" ...), anything else the game ignores.
// Lines starting with '#' and empty lines are left out; carriage returns are dropped, since
// the game would keep them in a value. One line is the server's own:
//     stop_switch=run     the game goes on (the stop-switch entry with the build's run word)
//     stop_switch=halt    the game ends 5 to 10 seconds after the reply
// Without it no stop-switch entry is sent and the game goes on.
#pragma once

#include <istream>
#include <string>
#include <utility>
#include <vector>

struct ConfigReply {
    std::string body;                   // key=value lines ending in line feeds
    std::vector<std::string> warnings;  // lines the game would drop or read differently
};

ConfigReply buildConfigReply(std::istream& file);

// The fields of a form-encoded request body, in their order, percent-decoded.
std::vector<std::pair<std::string, std::string>> parseFormBody(const std::string& body);
