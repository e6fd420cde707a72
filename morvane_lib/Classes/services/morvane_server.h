// The configuration server: the request that describes the device and the app, the reply that
// sets the ad behaviour and the promotion list, and the ad-settings record it keeps.
//
// zq_manager_send() posts the device and app fields to the configuration server (at start from
// zq_init, then at most once an hour from the promotion point). The HTTP client sends on its
// worker thread; the answer comes back on the main thread, where the reply, a list of
// key=value lines, is parsed and applied:
//   - a stop-switch entry whose value is not the expected word ends the program 5 to 10 s later;
//   - the ad-settings keys change the record, and all seven fields are stored (and flushed)
//     after every reply, so they hold from the next start even without a network;
//   - a non-zero "promote_infos_size" (with "alert_count" other than "0") replaces the
//     promotion list; the first such reply of the process runs the promotion point at once.
// A failed exchange (no server, time-out, non-2xx status, a body past the client's cap) gives a
// reply of "__time__" and "__httpcode__" only: nothing changes and the game goes on.
// Nothing of the reply is ever used as a command or a file path. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Ref;
}

// Keys and values of a request's parameters or of a reply, in ascending key order.
using ZQ_HTTP_MAP = std::map<std::string, std::string>;
// A reply call-back: a member function of a Ref subclass, converted with static_cast.
using SEL_HttpPostDone = void (engine::Ref::*)(void* userData, const ZQ_HTTP_MAP& reply);

// What travels with one request until its answer has been delivered.
struct ZQ_HTTP_REQUEST {
    void* userData = nullptr;
    engine::RefPtr<engine::Ref> target;  // kept alive while the request is under way
    SEL_HttpPostDone callback = nullptr;
    uint64_t sendTime = 0;  // zq_now() when sent
};

// The ad settings, one record per process. The first zq_ad_settings() call loads every field
// from the settings key of its name (the defaults below when absent); replies and the ad point
// change it in memory.
struct AD_SETTINGS {
    bool server_ad = true;    // ads may be shown
    int after_count = 2;      // page entries before ads and rate prompts start
    int sec_between_ad = 20;  // minimum seconds between two ad attempts
    int rate_count = 1;       // rate prompts still to show
    int admob_percent = 100;  // percentage of attempts that try AdMob first
    int admob_enable = 1;
    int inmobi_enable = 1;
};
AD_SETTINGS& zq_ad_settings();

// One app to promote, as the server lists it.
struct ZQ_PROMOTE_INFO {
    std::string appid, yesbtn, nobtn, title, text, url;
    friend bool operator==(const ZQ_PROMOTE_INFO&, const ZQ_PROMOTE_INFO&) = default;
};
// The promotion list: empty at start, replaced by replies that carry one.
std::vector<ZQ_PROMOTE_INFO>& zq_promote_list();

// Sends the configuration request to zq_manager_server().
void zq_manager_send();
// Posts params (GBK texts) to url, form-encoded; later calls (target->*callback)(userData,
// reply) on the main thread. The target is retained until then.
void zq_http_send_post_gbk(const std::string& url, const ZQ_HTTP_MAP& params, engine::Ref* target,
                           SEL_HttpPostDone callback, void* userData);

// The configuration server's address: the one set by zq_manager_set_server(), else the
// environment variable TARVOLO_CONFIG_SERVER, else the build's (a loopback address unless the
// build says otherwise). An empty text clears the setter's address.
std::string zq_manager_server();
void zq_manager_set_server(std::string url);
// The limit on a whole exchange (the connect time-out stays 10 s); the HTTP client's default
// unless set. Tests shorten it to meet a silent server.
void zq_http_set_timeout(std::chrono::milliseconds timeout);

// The request body: key=value in ascending key order joined by "&", keys and values converted
// from GBK to percent-encoded UTF-8.
std::string zq_http_encode_body(const ZQ_HTTP_MAP& paramsGbk);
// The reply lines as a map: lines end at a line feed; empty lines are skipped; a line is split
// at its first "=" (no "=": the whole line is the key, the value empty); the first of two equal
// keys counts; a line of 1023 bytes or more ends the reply, that line included.
ZQ_HTTP_MAP zq_http_parse_reply(const std::string& body);
