// The game's configuration call-back, run once before the platform side first needs it.
#include "AppConfig.h"

#include "morvane_ad.h"
#include "morvane_build_config.h"
#include "morvane_data.h"
#include "morvane_platform.h"
#include "morvane_share.h"

void zq_callback() {
    zq_set_share_url_android("Tarvolo", zqBase64Decode(kZqStoreUrl));
    zq_set_android_admob(kZqAndroidAdId, kZqAndroidAdSign);
    zq_set_iphone_admob(kZqIphoneAdId, kZqIphoneAdSign);
}

void call_zq_callback() {
    static bool done = false;
    if (done) return;
    done = true;
    zq_callback();
}
