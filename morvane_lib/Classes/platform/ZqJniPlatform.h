// ZqJniPlatform: the platform operations as method calls on the Java bridge object.
//
// Each call gets the thread's environment from the stored VM, builds the method's signature,
// looks the method up on the bridge object's class, passes texts as new Java strings, calls,
// copies a text result out and deletes every local reference it made. A method that is
// missing or throws is logged and reads as "nothing": an empty text, no path, not shown. The
// interstitial network is its SDK's own class (kInterstitialSdk), reached through its static
// "sharedChartboost"; without the SDK in the app nothing is cached or shown.
#pragma once

#include "morvane_platform.h"

class ZqJniPlatform : public ZqPlatform {
public:
    static constexpr const char* kInterstitialSdk = "com.chartboost.sdk.Chartboost";

    // The bridge's platform; usable once `init` has run (zq_android_get_ravavad()).
    static ZqJniPlatform& instance();

    // The bridge object's method that answers a fact.
    static const char* methodFor(ZqPlatformFact fact);

    std::wstring fact(ZqPlatformFact fact) override;
    void confirmAd(const std::wstring& title, const std::wstring& text, const std::wstring& url,
                   const std::wstring& yes, const std::wstring& no) override;
    void rate(const std::wstring& name, const std::wstring& url) override;
    std::optional<std::wstring> sdCardPath(const std::wstring& name) override;
    void doShare(const std::wstring& message, const std::wstring* imagePath) override;
    bool showAdmob() override;
    bool showInmobi() override;
    bool interstitialHasCached(const std::wstring& location) override;
    void interstitialShow(const std::wstring& location) override;
    void interstitialCache(const std::wstring& location) override;
    void interstitialShowMoreApps() override;
    void callVoid(const std::string& name) override;
};
