// Building the reply from the maker's file, and reading the game's request.
#include "ConfigReply.h"

#include <set>

#include "morvane_build_config.h"

namespace {

// The game stops reading its reply at a line of this many bytes.
constexpr size_t kMaxLine = 1023;

// Returns -1 for a character that is no hex digit; percentDecode relies on that to test an escape
// before using it.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it is kept as it stands: "%41+b%4" becomes "A b%4".
std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

ConfigReply buildConfigReply(std::istream& file) {
    ConfigReply reply;
    std::set<std::string> keys;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::erase(line, '\r');
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        const size_t eq = line.find('=');
        // Without '=' eq is npos, and substr then takes the whole line as the key.
        const std::string key = line.substr(0, eq);
        if (key == "stop_switch") {
            const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
            if (value != "run" && value != "halt") {
                reply.warnings.push_back(where + "stop_switch is run or halt; left out");
                continue;
            }
            // Rewritten before the checks below, so length and repeats are judged on the line that
            // is sent, not the one in the file.
            line =
                std::string(kZqStopSwitchKey) + "=" + (value == "run" ? kZqStopSwitchRun : "halt");
        }
        if (line.size() >= kMaxLine) {
            reply.warnings.push_back(where + "too long: the game stops reading here");
        }
        // This only warns: a repeated line is still sent, in its place in the file's order.
        if (!keys.insert(line.substr(0, line.find('='))).second) {
            reply.warnings.push_back(where + "repeats the key " + key + ": the first one counts");
        }
        reply.body += line + "\n";
    }
    return reply;
}

// Splits at '&' and at the first '=' before decoding, so an escaped "%26" or "%3D" stays inside
// its name or value. "a=1&b" gives ("a", "1") and ("b", ""); an empty body gives no fields.
std::vector<std::pair<std::string, std::string>> parseFormBody(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        fields.emplace_back(percentDecode(pair.substr(0, eq)),
                            eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}
