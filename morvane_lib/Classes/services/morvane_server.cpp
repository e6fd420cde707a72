// The configuration request, its posting, the reply's parsing and its application.
#include "morvane_server.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "ZqHttpManager.h"
#include "engine/director/Director.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "morvane_ad.h"
#include "morvane_build_config.h"
#include "morvane_data.h"
#include "morvane_log.h"
#include "morvane_platform.h"
#include "morvane_random.h"
#include "morvane_text.h"

namespace {

// Sends the device and app description to the configuration server and applies what comes back.
// zq_manager_send gathers the fields as GBK, zq_http_send_post_gbk encodes and posts them, and
// onHttpPostDone parses the answer and hands it to the call-back kept in the request record. For
// configuration requests that is onManagerPostDone, which checks the stop switch, then updates and
// stores the ad settings, then replaces the promotion list. The settings record and the list are
// process-wide objects handed out by reference. The address and time-out set here affect later
// requests only.
std::string g_server_override;
std::optional<std::chrono::milliseconds> g_timeout;

// The fields of a promotion entry, in the entry's order.
// Whether a failed request is a problem to report. A request cancelled at exit is not, nor is
// the absence of the build's default server when that is on this machine's loopback: it is
// there for desk runs with tools/config-server, and a start without it is the usual case.
bool worthAWarning(const std::string& url, const engine::HttpResponse& response) {
    if (response.error.empty() || response.error == "cancelled") return false;
    const std::string desk = zqBase64Decode(kZqConfigServer);
    const bool loopback = desk.starts_with("http://127.") || desk.starts_with("http://localhost");
    return !(url == desk && loopback && response.code == 0);
}

// The fields of a promotion entry, in the entry's order.
constexpr const char* kPromoteFields[6] = {"appid", "yesbtn", "nobtn", "title", "text", "url"};

// A reply line this long fills the reader's 1024-byte line buffer: parsing stops there.
constexpr size_t kMaxReplyLine = 1023;

// The leading decimal integer of a text (0 when there is none), saturated to the int range
// so that a server's oversized number cannot overflow.
int leadingInt(const std::string& text) {
    // strtol itself stops at the limits of long; the two tests below matter where long is wider
    // than int. "3000000000" gives INT_MAX, "12abc" gives 12 and "abc" gives 0.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Null means the key is absent, which callers treat differently from a present but empty value.
// The pointer refers into the map and is good only while that entry exists.
const std::string* lookup(const ZQ_HTTP_MAP& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string gbk(const std::wstring& wide) {
    return zq_wchar_to_gbk(wide);
}

// The key names and value types must match those read in zq_ad_settings(), or a setting would fall
// back to its default at the next start.
void storeAdSettings(const AD_SETTINGS& s) {
    auto& store = engine::SettingsStore::instance();
    store.setBool("server_ad", s.server_ad);
    store.setInt("after_count", s.after_count);
    store.setInt("sec_between_ad", s.sec_between_ad);
    store.setInt("rate_count", s.rate_count);
    store.setInt("admob_percent", s.admob_percent);
    store.setInt("admob_enable", s.admob_enable);
    store.setInt("inmobi_enable", s.inmobi_enable);
    store.flush();
}

// The entry numbers below `count` that the reply has a first field of, in ascending order. The
// count is the server's claim; the entries are what the reply holds, so a huge count costs no
// more than a small one.
std::vector<int> promotionIndices(const ZQ_HTTP_MAP& reply, int count) {
    constexpr std::string_view kPrefix = "promote_";
    const std::string suffix = std::string("_") + kPromoteFields[0];
    std::vector<int> indices;
    for (const auto& [key, value] : reply) {
        const std::string_view k(key);
        if (k.size() <= kPrefix.size() + suffix.size() || !k.starts_with(kPrefix) ||
            !k.ends_with(suffix))
            continue;
        const std::string_view digits =
            k.substr(kPrefix.size(), k.size() - kPrefix.size() - suffix.size());
        int i = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        // Only the number's own spelling names the entry ("promote_01_appid" is not entry 1).
        if (ec != std::errc() || end != digits.data() + digits.size() || i < 0 || i >= count ||
            std::to_string(i) != digits)
            continue;
        indices.push_back(i);
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

// Step 4 of a reply: a new promotion list. Returns whether the reply carried one.
bool applyPromotions(const ZQ_HTTP_MAP& reply) {
    const std::string* size = lookup(reply, "promote_infos_size");
    const std::string* alert = lookup(reply, "alert_count");
    const int n = size ? leadingInt(*size) : 0;
    if ((alert && *alert == "0") || n == 0) return false;
    auto& list = zq_promote_list();
    list.clear();
    for (const int i : promotionIndices(reply, n)) {
        const std::string prefix = "promote_" + std::to_string(i) + "_";
        const std::string* fields[6];
        bool complete = true;
        for (int f = 0; f < 6; ++f) {
            fields[f] = lookup(reply, prefix + kPromoteFields[f]);
            complete = complete && fields[f];
        }
        if (complete) {
            list.push_back(
                {*fields[0], *fields[1], *fields[2], *fields[3], *fields[4], *fields[5]});
        }
    }
    return true;
}

}  // namespace

AD_SETTINGS& zq_ad_settings() {
    // The function runs on the first call only; later changes made directly in the settings store
    // are not seen here. Defaults come from a fresh AD_SETTINGS, so the struct is the one place to
    // change them.
    static AD_SETTINGS settings = [] {
        const auto& store = engine::SettingsStore::instance();
        const AD_SETTINGS d;
        AD_SETTINGS s;
        s.server_ad = store.getBool("server_ad", d.server_ad);
        s.after_count = store.getInt("after_count", d.after_count);
        s.sec_between_ad = store.getInt("sec_between_ad", d.sec_between_ad);
        s.rate_count = store.getInt("rate_count", d.rate_count);
        s.admob_percent = store.getInt("admob_percent", d.admob_percent);
        s.admob_enable = store.getInt("admob_enable", d.admob_enable);
        s.inmobi_enable = store.getInt("inmobi_enable", d.inmobi_enable);
        return s;
    }();
    return settings;
}

std::vector<ZQ_PROMOTE_INFO>& zq_promote_list() {
    static std::vector<ZQ_PROMOTE_INFO> list;
    return list;
}

std::string zq_manager_server() {
    if (!g_server_override.empty()) return g_server_override;
    // A variable that is set but empty counts as unset, so the build's address is used.
    if (const char* env = std::getenv("TARVOLO_CONFIG_SERVER"); env && *env) return env;
    return zqBase64Decode(kZqConfigServer);
}

void zq_manager_set_server(std::string url) {
    g_server_override = std::move(url);
}

void zq_http_set_timeout(std::chrono::milliseconds timeout) {
    g_timeout = timeout;
}

void zq_manager_send() {
    // The texts are turned into GBK because zq_http_encode_body converts from GBK. The plain ASCII
    // literals read the same in both encodings.
    const ZQ_HTTP_MAP params = {
        {"app_id", gbk(zq_platform_get_app_id())},
        {"device_id", gbk(zq_platform_get_device_id())},
        {"device_manufacturer", gbk(zq_platform_get_device_manufacturer())},
        {"device_model", gbk(zq_platform_get_device_model())},
        {"exe_file", gbk(zq_platform_get_exe_file())},
        {"app_title", gbk(zq_platform_get_app_title())},
        {"app_version", gbk(zq_platform_get_app_version())},
        {"os_type", gbk(zq_platform_get_os_type())},
        {"os_version", gbk(zq_platform_get_os_version())},
        {"os_lang", gbk(zq_platform_get_lang())},
        {"os_country", gbk(zq_platform_get_country())},
        {"os_timezone", gbk(zq_platform_get_timezone_minute())},
        {"os_localedate", gbk(zq_platform_get_localedate())},
        {"os_localetime", gbk(zq_platform_get_localetime())},
        {"os_localeweekday", gbk(zq_platform_get_localeweekday())},
        {"zq_major", "2"},
        {"zq_minor", "125"},
    };
    // The local reference holds the new manager until the request record has taken its own; after
    // that the record alone keeps it alive for the answer.
    engine::RefPtr<ZqHttpManager> target(ZqHttpManager::create());
    zq_http_send_post_gbk(zq_manager_server(), params, target.get(),
                          static_cast<SEL_HttpPostDone>(&ZqHttpManager::onManagerPostDone),
                          nullptr);
}

std::string zq_http_encode_body(const ZQ_HTTP_MAP& paramsGbk) {
    std::string body;
    for (const auto& [key, value] : paramsGbk) {
        // An empty body marks the first pair; this works even for an empty key and value, since
        // "=" is appended for each pair. Two pairs give "a=1&b=2".
        if (!body.empty()) body += '&';
        body += zq_gbk_to_url_utf8(key) + '=' + zq_gbk_to_url_utf8(value);
    }
    return body;
}

void zq_http_send_post_gbk(const std::string& url, const ZQ_HTTP_MAP& params, engine::Ref* target,
                           SEL_HttpPostDone callback, void* userData) {
    auto record = std::make_shared<ZQ_HTTP_REQUEST>();
    record->userData = userData;
    record->target = target;
    record->callback = callback;
    record->sendTime = zq_now();

    engine::HttpRequest request;
    request.url = url;
    request.body = zq_http_encode_body(params);
    request.connectTimeout = std::chrono::seconds(10);
    if (g_timeout) request.timeout = *g_timeout;

    engine::RefPtr<ZqHttpManager> receiver(ZqHttpManager::create());
    engine::HttpClient::instance().post(
        std::move(request), [receiver, record, url](const engine::HttpResponse& response) mutable {
            if (worthAWarning(url, response)) {
                engine::logWrite(engine::LogPriority::Warn, "ZqHttp",
                                 "POST " + url + ": " + response.error);
            }
            receiver->onHttpPostDone(response, *record);
            // The record and its hold on the target go now, not whenever the client drops
            // this call-back.
            record.reset();
            receiver.reset();
        });
}

ZQ_HTTP_MAP zq_http_parse_reply(const std::string& body) {
    ZQ_HTTP_MAP reply;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        // A last line without a line feed is still read; start then moves past the end of the body
        // and the loop stops.
        if (end == std::string::npos) end = body.size();
        const std::string_view line(body.data() + start, end - start);
        start = end + 1;
        if (line.size() >= kMaxReplyLine) break;
        if (line.empty()) continue;
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". Without one,
        // substr(0, npos) takes the whole line as the key.
        const size_t eq = line.find('=');
        std::string key(line.substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1));
        reply.emplace(std::move(key), std::move(value));  // keeps the first of two equal keys
    }
    return reply;
}

// The manager is autoreleased, so a caller that needs it beyond the current pool must hold it in a
// RefPtr.
ZqHttpManager* ZqHttpManager::create() {
    return engine::autoreleasedIf(new ZqHttpManager, true);
}

void ZqHttpManager::onHttpPostDone(const engine::HttpResponse& response, ZQ_HTTP_REQUEST& record) {
    // Only a completed 2xx exchange carries a reply: an error page, a cut-off body or a body
    // past the client's cap must not change the game's settings.
    ZQ_HTTP_MAP reply = response.ok() ? zq_http_parse_reply(response.body) : ZQ_HTTP_MAP{};

    // zq_now() counts microseconds: a difference of 2500000 becomes 2.5 seconds. The signed type
    // lets a clock that was set back show as a negative value, which is replaced by 0.5; long
    // waits are cut to 120.
    const auto elapsed = static_cast<int64_t>(zq_now() - record.sendTime);
    float seconds = static_cast<float>(static_cast<double>(elapsed) / 1e6);
    if (seconds < 0) seconds = 0.5f;
    if (seconds > 120) seconds = 120;
    std::ostringstream time;
    time << seconds;
    // Both entries are assigned after parsing, so they replace lines of the same name sent by the
    // server.
    reply["__time__"] = time.str();
    reply["__httpcode__"] = std::to_string(response.code);

    if (record.target && record.callback) {
        (record.target.get()->*record.callback)(record.userData, reply);
    }
}

void ZqHttpManager::onManagerPostDone(void*, const ZQ_HTTP_MAP& reply) {
    const std::string* stop = lookup(reply, kZqStopSwitchKey);
    // Key and word are compared in their stored form, without decoding. A reply without the entry,
    // such as that of a failed exchange, goes on to the settings.
    if (stop && *stop != kZqStopSwitchRun) {
        // The scheduler does not own its targets: the timer's function holds this manager.
        engine::RefPtr<ZqHttpManager> self(this);
        engine::Director::getInstance()->getScheduler().schedule(
            this, "onManagerPostDoneHalt", [self](float dt) { self->onManagerPostDoneHalt(dt); }, 0,
            0, 5 + zq_rand_float(0, 5), false);
        // A stopping reply changes neither the settings nor the promotion list.
        return;
    }

    AD_SETTINGS& s = zq_ad_settings();
    // Only the exact text "true" turns ads on; another value turns them off, and an absent key
    // leaves the setting as it was.
    if (const std::string* v = lookup(reply, "server_ad")) s.server_ad = *v == "true";
    // The pointers lead into the process-wide record, so the loop below changes the live settings.
    // A present value without a leading number sets its field to 0.
    const std::pair<const char*, int*> numbers[] = {
        {"after_count", &s.after_count},   {"sec_between_ad", &s.sec_between_ad},
        {"rate_count", &s.rate_count},     {"admob_percent", &s.admob_percent},
        {"admob_enable", &s.admob_enable}, {"inmobi_enable", &s.inmobi_enable},
    };
    for (const auto& [key, field] : numbers) {
        if (const std::string* v = lookup(reply, key)) *field = leadingInt(*v);
    }
    // Storing also happens when the reply changed nothing, which saves changes made to the record
    // in memory since the last time.
    storeAdSettings(s);

    static bool promotedOnce = false;
    // applyPromotions must stay on the left of &&: the other way round, the list would no longer
    // be updated after the first promotion.
    if (applyPromotions(reply) && !promotedOnce) {
        promotedOnce = true;
        __zq_show_my_multi_ad();
    }
}

void ZqHttpManager::onManagerPostDoneHalt(float) {
    __zq_end_program();
}
