// Ads, the rate prompt and the promotion of the maker's other apps.
//
// The ad point, zq_show_ad_or_moreapps(), runs each time the slot page is entered. After the
// first after_count entries of an app version it shows the rate prompt while rate prompts are
// left (and the player has not said "never"), otherwise at most one full-screen ad every
// sec_between_ad seconds: the interstitial network first (its two locations alternate when both
// have an ad cached), then AdMob and InMobi in the order admob_percent draws. An ad on screen
// pauses the Director; the platform side resumes it when the ad closes. The settings come from
// the configuration server (morvane_server.h); the entry counter is kept per app version in the
// settings store ("ad_v_" + version), "never rate" per app id ("rate_never" + app id).
//
// The promotion point, __zq_show_my_multi_ad(), runs when the app returns to the foreground and
// after the first reply that filled the promotion list: it offers one of the listed apps other
// than this one, and refreshes the server configuration when an hour has passed.
// Every failure to show something is silent. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// The in-memory state of the ad point, for the process's life.
struct ZQ_AD_STATE {
    int entryCount = -1;              // page entries of this app version; -1 until loaded
    uint64_t lastAdTime = 0;          // zq_now() of the last ad attempt
    bool firstLocationFirst = false;  // try "AAAA" before "BBBB"
    bool cachedFirst = false;         // the platform reported an ad cached at "AAAA"
    bool cachedSecond = false;        // ... at "BBBB"
    uint64_t lastRefresh = 0;         // zq_now() of the last promotion-driven server request
    std::string admobId, admobSign;   // the ad network's application id and signature, plain
};
ZQ_AD_STATE& zq_ad_state();

// The ad point; -1 uses after_count as the number of entries before anything is shown.
void zq_show_ad_or_moreapps(int threshold);
// Shows one ad now if any network has one; records the attempt's time in lastTime. Returns
// whether the Director was paused for an ad.
bool __zq_show_ad(uint64_t& lastTime);
// Tries the interstitial network; 1 when an interstitial was shown.
int __zq_show_ad_cb();
// The interstitial network's more-apps page, then a request to cache both locations.
void zq_show_moreapps();
// The promotion point.
void __zq_show_my_multi_ad();
// Called once by zq_init(); there is nothing to set up.
void __zq_init_ad();
// Foreground and background hooks of the application: the return to the foreground runs the
// promotion point, the way to the background does nothing.
void __doMyBGEvent();
void __doMyFGEvent();

// The ad network's id and signature in their stored (scrambled) form; kept plain in memory.
void zq_set_android_admob(const char* id, const char* signature);
// No ad network of the other platform here: does nothing.
void zq_set_iphone_admob(const char* id, const char* signature);
// What the platform side fetches for the ad network (empty until zq_set_android_admob).
const std::string& zq_ad_get_admob_id();
const std::string& zq_ad_get_admob_sign();
// The platform's report that an interstitial is cached: non-zero for "AAAA", 0 for "BBBB".
void zq_ad_set_cached(int first);

// admob_percent clamped to 0..100 (the clamped value is written back into the record).
int zq_ad_get_admob_percent();
bool zq_ad_get_admob_enable();
bool zq_ad_get_inmobi_enable();
