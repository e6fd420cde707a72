// The platform operations: what the game asks of the operating system and the app's Java side.
//
// Each zq_platform_* call goes to the current platform (ZqPlatform::current()): on Android the
// bridge object handed over by the Java side's `init` (ZqJniPlatform, morvane_jni.h); before
// that (the desktop host, tests) the native Linux side (ZqDesktopPlatform). A test may install
// a platform of its own. Texts are the library's wide strings. Main thread only.
#pragma once

#include <optional>
#include <string>

// Device and app facts.
std::wstring zq_platform_get_app_id();
std::wstring zq_platform_get_device_id();
std::wstring zq_platform_get_app_version();
std::wstring zq_platform_get_app_title();
std::wstring zq_platform_get_os_type();
std::wstring zq_platform_get_os_version();
std::wstring zq_platform_get_device_model();
std::wstring zq_platform_get_exe_file();
std::wstring zq_platform_get_localeweekday();
std::wstring zq_platform_get_lang();
std::wstring zq_platform_get_country();
std::wstring zq_platform_get_timezone_minute();
std::wstring zq_platform_get_localedate();
std::wstring zq_platform_get_localetime();
std::wstring zq_platform_get_device_manufacturer();

// Dialogs: a promotion for another app (yes opens url) and the rate prompt.
void zq_platform_confirm_ad(const std::wstring& title, const std::wstring& text,
                            const std::wstring& url, const std::wstring& yes,
                            const std::wstring& no);
void zq_platform_rate(const std::wstring& name, const std::wstring& url);
// The player does not want the rate prompt again: sets "rate_never" + app id and flushes the
// settings store. The Java side's neverRate and the desktop's rate prompt both end here.
void __zq_platform_never_rate();

// A writable file path for `name`; `ok` is false when the platform has none (a null path).
std::wstring zq_platform_getSDCardPath(const std::wstring& name, bool* ok = nullptr);
// The share sheet ("doShare"): `message` twice and the saved image's path, or no path (null on
// the Java side). zq_platform_share_image (the sharing module) saves the picture and calls this.
void __zq_platform_do_share(const std::wstring& message, const std::wstring* imagePath);

// Ad networks. Each show call returns true when an ad is on screen.
bool zq_platform_show_admob();
bool zq_platform_show_inmobi();
// The interstitial network's two locations ("AAAA", "BBBB") and its more-apps page.
bool zq_platform_interstitial_has_cached(const std::wstring& location);
void zq_platform_interstitial_show(const std::wstring& location);
void zq_platform_interstitial_cache(const std::wstring& location);
void zq_platform_interstitial_show_more_apps();

// Generic calls of a no-argument method on the bridge object.
void __zq_platform_call_ravavad_void(const std::string& name);

// The game's configuration call-back, run once before the platform side first needs the share
// text or the ad identifiers. Defined by the application (game/), not by the library.
void call_zq_callback();

// The facts a platform answers, one per getter above.
enum class ZqPlatformFact {
    AppId,
    DeviceId,
    AppVersion,
    AppTitle,
    OsType,
    OsVersion,
    DeviceModel,
    ExeFile,
    LocaleWeekday,
    Lang,
    Country,
    TimezoneMinute,
    LocaleDate,
    LocaleTime,
    DeviceManufacturer,
};

// What a platform implements; the zq_platform_* functions call the current one.
class ZqPlatform {
public:
    virtual ~ZqPlatform() = default;

    virtual std::wstring fact(ZqPlatformFact fact) = 0;
    virtual void confirmAd(const std::wstring& title, const std::wstring& text,
                           const std::wstring& url, const std::wstring& yes,
                           const std::wstring& no) = 0;
    virtual void rate(const std::wstring& name, const std::wstring& url) = 0;
    // No value: the platform has no writable path for that name.
    virtual std::optional<std::wstring> sdCardPath(const std::wstring& name) = 0;
    virtual void doShare(const std::wstring& message, const std::wstring* imagePath) = 0;
    virtual bool showAdmob() = 0;
    virtual bool showInmobi() = 0;
    virtual bool interstitialHasCached(const std::wstring& location) = 0;
    virtual void interstitialShow(const std::wstring& location) = 0;
    virtual void interstitialCache(const std::wstring& location) = 0;
    virtual void interstitialShowMoreApps() = 0;
    virtual void callVoid(const std::string& name) = 0;

    // The installed platform if any, else the Java bridge once `init` has run, else the
    // desktop side.
    static ZqPlatform& current();
    // Makes `platform` current until install(nullptr); the caller keeps it alive (tests).
    static void install(ZqPlatform* platform);
};
