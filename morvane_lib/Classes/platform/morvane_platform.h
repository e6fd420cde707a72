// The platform operations: what the game asks of the operating system and the app's Java side.
//
// On Android every call crosses to the bridge object handed over by the Java side's `init`
// (morvane_jni.h). Before that (the desktop host, tests) each call is answered by the native
// Linux side in this folder. Texts are the library's wide strings. Main thread only.
#pragma once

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
