// The ad point, the interstitial network's locations, and the promotion point.
#include "morvane_ad.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_log.h"
#include "morvane_platform.h"
#include "morvane_random.h"
#include "morvane_server.h"
#include "morvane_share.h"
#include "morvane_text.h"

namespace {

const std::wstring kFirstLocation = L"AAAA";
const std::wstring kSecondLocation = L"BBBB";
constexpr int64_t kRefreshInterval = 3600LL * 1000000;  // one hour in microseconds

std::string appId() {
    return zq_wchar_to_utf8(zq_platform_get_app_id());
}

std::string entryCounterKey() {
    return "ad_v_" + zq_wchar_to_utf8(zq_platform_get_app_version());
}

void pauseForAd() {
    engine::Director::getInstance()->pause();
}

// Shows what is cached at `location`, clearing its flag.
void showInterstitial(const std::wstring& location, bool& cachedFlag) {
    cachedFlag = false;
    zq_platform_interstitial_show(location);
}

}  // namespace

ZQ_AD_STATE& zq_ad_state() {
    static ZQ_AD_STATE state;
    return state;
}

void zq_show_ad_or_moreapps(int threshold) {
    ZQ_AD_STATE& state = zq_ad_state();
    AD_SETTINGS& settings = zq_ad_settings();
    if (threshold == -1) threshold = settings.after_count;
    auto& store = engine::SettingsStore::instance();
    if (state.entryCount < 0) state.entryCount = std::max(0, store.getInt(entryCounterKey(), 0));
    if (state.entryCount <= threshold) {
        ++state.entryCount;
        store.setInt(entryCounterKey(), state.entryCount);
        store.flush();
    }
    if (threshold >= state.entryCount) return;

    if (settings.rate_count > 0 && !store.getBool("rate_never" + appId(), false)) {
        --settings.rate_count;  // in memory only: the server's count is what is stored
        // The name and address are the share texts of the configuration call-back.
        call_zq_callback();
        zq_platform_rate(zq_utf8_to_wchar(zq_get_share_game_name()),
                         zq_utf8_to_wchar(zq_get_share_url()));
        return;
    }
    if (!settings.server_ad) return;

    // In 64 bits: the server's seconds times a million overflows 32 bits past 35 minutes.
    const int64_t interval = static_cast<int64_t>(settings.sec_between_ad) * 1000000;
    const auto now = static_cast<int64_t>(zq_now());
    const auto last = static_cast<int64_t>(state.lastAdTime);
    // Both directions, so that a clock set back by more than the interval lets an ad through.
    if (last - interval <= now && now <= last + interval) return;
    state.lastAdTime = static_cast<uint64_t>(now);
    __zq_show_ad(state.lastAdTime);
}

bool __zq_show_ad(uint64_t& lastTime) {
    lastTime = zq_now();
    if (__zq_show_ad_cb() == 1) {
        pauseForAd();
        return true;
    }
    auto admob = [] { return zq_ad_get_admob_enable() && zq_platform_show_admob(); };
    auto inmobi = [] { return zq_ad_get_inmobi_enable() && zq_platform_show_inmobi(); };
    const int r = zq_rand_int(1, 99);
    const bool shown =
        zq_ad_get_admob_percent() < r ? (inmobi() || admob()) : (admob() || inmobi());
    if (shown) pauseForAd();
    return shown;
}

int __zq_show_ad_cb() {
    // The identifiers come from the game's configuration call-back; on a platform whose other
    // side has not asked for them yet, this is the first time they are needed.
    call_zq_callback();
    ZQ_AD_STATE& state = zq_ad_state();
    if (state.admobId.empty() || state.admobSign.empty()) {
        zq_msg_utf8("call 11 zq_set_android_admob() first", "call zq_set_android_admob() first");
        return 0;
    }
    // The location tried first takes its turn when it has an ad, which hands the next turn to
    // the other; a location found empty is asked to cache one for next time.
    const bool firstFirst = state.firstLocationFirst;
    const std::wstring& preferred = firstFirst ? kFirstLocation : kSecondLocation;
    const std::wstring& other = firstFirst ? kSecondLocation : kFirstLocation;
    bool& preferredCached = firstFirst ? state.cachedFirst : state.cachedSecond;
    bool& otherCached = firstFirst ? state.cachedSecond : state.cachedFirst;
    if (zq_platform_interstitial_has_cached(preferred)) {
        state.firstLocationFirst = !firstFirst;
        showInterstitial(preferred, preferredCached);
        return 1;
    }
    zq_platform_interstitial_cache(preferred);
    if (zq_platform_interstitial_has_cached(other)) {
        showInterstitial(other, otherCached);
        return 1;
    }
    return 0;
}

void zq_show_moreapps() {
    zq_platform_interstitial_show_more_apps();
    zq_platform_interstitial_cache(kFirstLocation);
    zq_platform_interstitial_cache(kSecondLocation);
}

void __zq_show_my_multi_ad() {
    const std::string own = appId();
    const auto& list = zq_promote_list();
    int others = 0;
    for (const auto& entry : list) others += entry.appid != own;
    if (others > 0) {
        zq_srand_now();
        int k = zq_rand_int(0, others - 1);
        for (const auto& e : list) {
            if (e.appid == own || k-- > 0) continue;
            zq_platform_confirm_ad(zq_utf8_to_wchar(e.title), zq_utf8_to_wchar(e.text),
                                   zq_utf8_to_wchar(e.url), zq_utf8_to_wchar(e.yesbtn),
                                   zq_utf8_to_wchar(e.nobtn));
            break;
        }
    }

    ZQ_AD_STATE& state = zq_ad_state();
    const uint64_t now = zq_now();
    if (state.lastRefresh == 0) state.lastRefresh = now == 0 ? 1 : now;
    if (static_cast<int64_t>(now) >= static_cast<int64_t>(state.lastRefresh) + kRefreshInterval) {
        state.lastRefresh = now;
        zq_manager_send();
    }
}

void __zq_init_ad() {}

void __doMyBGEvent() {}

void __doMyFGEvent() {
    __zq_show_my_multi_ad();
}

void zq_set_android_admob(const char* id, const char* signature) {
    ZQ_AD_STATE& state = zq_ad_state();
    state.admobId = zqBase64Decode(id ? id : "");
    state.admobSign = zqBase64Decode(signature ? signature : "");
}

void zq_set_iphone_admob(const char*, const char*) {}

const std::string& zq_ad_get_admob_id() {
    return zq_ad_state().admobId;
}

const std::string& zq_ad_get_admob_sign() {
    return zq_ad_state().admobSign;
}

void zq_ad_set_cached(int first) {
    (first ? zq_ad_state().cachedFirst : zq_ad_state().cachedSecond) = true;
}

int zq_ad_get_admob_percent() {
    int& percent = zq_ad_settings().admob_percent;
    percent = std::clamp(percent, 0, 100);
    return percent;
}

bool zq_ad_get_admob_enable() {
    return zq_ad_settings().admob_enable != 0;
}

bool zq_ad_get_inmobi_enable() {
    return zq_ad_settings().inmobi_enable != 0;
}
