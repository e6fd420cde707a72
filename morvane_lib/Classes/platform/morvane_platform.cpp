// The platform operations: each one asks the current platform.
#include "morvane_platform.h"

#include "ZqDesktopPlatform.h"
#include "ZqJniPlatform.h"
#include "engine/services/SettingsStore.h"
#include "morvane_jni.h"
#include "morvane_text.h"

namespace {

// Not owned: nothing here deletes it. While it is non-null it overrides both built-in platforms.
ZqPlatform* g_installed = nullptr;

// The getters below all pass through here. The platform is looked up again on each call and no
// answer is kept here, so the same getter can answer from the desktop side before the Java init
// and from the bridge after it.
std::wstring fact(ZqPlatformFact f) {
    return ZqPlatform::current().fact(f);
}

}  // namespace

ZqPlatform& ZqPlatform::current() {
    if (g_installed) return *g_installed;
    // Only the presence of the bridge object is tested, on every call, so the switch from desktop
    // to Java needs no notification. Code that keeps the returned reference across init or install
    // would go on using the earlier platform.
    if (zq_android_get_ravavad()) return ZqJniPlatform::instance();
    return ZqDesktopPlatform::instance();
}

// The previous pointer is simply dropped. Call this with null before destroying an installed
// platform, or the next current() returns a dangling reference.
void ZqPlatform::install(ZqPlatform* platform) {
    g_installed = platform;
}

std::wstring zq_platform_get_app_id() {
    return fact(ZqPlatformFact::AppId);
}
std::wstring zq_platform_get_device_id() {
    return fact(ZqPlatformFact::DeviceId);
}
std::wstring zq_platform_get_app_version() {
    return fact(ZqPlatformFact::AppVersion);
}
std::wstring zq_platform_get_app_title() {
    return fact(ZqPlatformFact::AppTitle);
}
std::wstring zq_platform_get_os_type() {
    return fact(ZqPlatformFact::OsType);
}
std::wstring zq_platform_get_os_version() {
    return fact(ZqPlatformFact::OsVersion);
}
std::wstring zq_platform_get_device_model() {
    return fact(ZqPlatformFact::DeviceModel);
}
std::wstring zq_platform_get_exe_file() {
    return fact(ZqPlatformFact::ExeFile);
}
std::wstring zq_platform_get_localeweekday() {
    return fact(ZqPlatformFact::LocaleWeekday);
}
std::wstring zq_platform_get_lang() {
    return fact(ZqPlatformFact::Lang);
}
std::wstring zq_platform_get_country() {
    return fact(ZqPlatformFact::Country);
}
std::wstring zq_platform_get_timezone_minute() {
    return fact(ZqPlatformFact::TimezoneMinute);
}
std::wstring zq_platform_get_localedate() {
    return fact(ZqPlatformFact::LocaleDate);
}
std::wstring zq_platform_get_localetime() {
    return fact(ZqPlatformFact::LocaleTime);
}
std::wstring zq_platform_get_device_manufacturer() {
    return fact(ZqPlatformFact::DeviceManufacturer);
}

void zq_platform_confirm_ad(const std::wstring& title, const std::wstring& text,
                            const std::wstring& url, const std::wstring& yes,
                            const std::wstring& no) {
    ZqPlatform::current().confirmAd(title, text, url, yes, no);
}

void zq_platform_rate(const std::wstring& name, const std::wstring& url) {
    ZqPlatform::current().rate(name, url);
}

void __zq_platform_never_rate() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // The key has no separator: an app id of "abc" gives "rate_neverabc". The id comes from the
    // current platform, so an installed platform with another id sets a different flag.
    store.setBool("rate_never" + zq_wchar_to_utf8(zq_platform_get_app_id()), true);
    store.flush();
}

// A missing path and an empty one both return an empty string. Only `ok` tells them apart, since
// it is true whenever the platform gave a value, even an empty one. Passing null for `ok` is
// allowed and loses that distinction.
std::wstring zq_platform_getSDCardPath(const std::wstring& name, bool* ok) {
    std::optional<std::wstring> path = ZqPlatform::current().sdCardPath(name);
    if (ok) *ok = path.has_value();
    return path.value_or(std::wstring());
}

void __zq_platform_do_share(const std::wstring& message, const std::wstring* imagePath) {
    ZqPlatform::current().doShare(message, imagePath);
}

bool zq_platform_show_admob() {
    return ZqPlatform::current().showAdmob();
}

bool zq_platform_show_inmobi() {
    return ZqPlatform::current().showInmobi();
}

bool zq_platform_interstitial_has_cached(const std::wstring& location) {
    return ZqPlatform::current().interstitialHasCached(location);
}

void zq_platform_interstitial_show(const std::wstring& location) {
    ZqPlatform::current().interstitialShow(location);
}

void zq_platform_interstitial_cache(const std::wstring& location) {
    ZqPlatform::current().interstitialCache(location);
}

void zq_platform_interstitial_show_more_apps() {
    ZqPlatform::current().interstitialShowMoreApps();
}

void __zq_platform_call_ravavad_void(const std::string& name) {
    ZqPlatform::current().callVoid(name);
}
