// The recording platform: every operation of morvane_platform.h, answered from the fixture.
#include "support/platform/RecordingPlatform.h"

#include "morvane_platform.h"

namespace testing_support {
namespace {

// Free functions stand in for the device and the ad networks, all working on one process-wide
// RecordingPlatform. Getters look their answer up in its facts, requests for action add a line to
// its calls, and the ad functions answer from its flags and its cached map. A test sets the fields
// first, runs the library, then reads calls back. The state outlives a test, so one that skips
// reset() sees what the last one left.
std::wstring fact(const char* name) {
    const auto& facts = RecordingPlatform::instance().facts;
    // find() leaves the map as it is, so a fact the test erased or never set answers an empty
    // string.
    const auto it = facts.find(name);
    return it == facts.end() ? std::wstring() : it->second;
}

void record(std::wstring line) {
    RecordingPlatform::instance().calls.push_back(std::move(line));
}

}  // namespace

RecordingPlatform& RecordingPlatform::instance() {
    // The lambda runs once, on the first call, so the default facts are in place before a getter
    // reads them.
    static RecordingPlatform platform = [] {
        RecordingPlatform p;
        p.reset();
        return p;
    }();
    return platform;
}

// Assigning a fresh object puts every field back to its declared default, fields added later
// included. facts is then replaced as a whole, so keys a test added are gone too.
void RecordingPlatform::reset() {
    *this = RecordingPlatform{};
    facts = {
        {"app_id", L"org.tarvolo.game"},
        {"device_id", L"d3v1c3"},
        {"app_version", L"2.1"},
        {"app_title", L"Tarvolo"},
        {"os_type", L"Linux"},
        {"os_version", L"6.1"},
        {"device_model", L"Test Model"},
        {"exe_file", L"/opt/tarvolo/tarvolo"},
        {"localeweekday", L"3"},
        {"lang", L"zh"},
        {"country", L"CN"},
        {"timezone_minute", L"480"},
        {"localedate", L"2026-12-23"},
        {"localetime", L"21:00:00"},
        {"device_manufacturer", L"\u534e\u4e3a"},  // non-ASCII: travels as GBK, then UTF-8
    };
}

std::vector<std::wstring> RecordingPlatform::callsStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> out;
    for (const auto& c : calls) {
        // rfind from position 0 can match at index 0 alone, so this tests the start of the line
        // without scanning the rest. An empty prefix matches every line.
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
}

}  // namespace testing_support

using testing_support::RecordingPlatform;

std::wstring zq_platform_get_app_id() {
    return testing_support::fact("app_id");
}
std::wstring zq_platform_get_device_id() {
    return testing_support::fact("device_id");
}
std::wstring zq_platform_get_app_version() {
    return testing_support::fact("app_version");
}
std::wstring zq_platform_get_app_title() {
    return testing_support::fact("app_title");
}
std::wstring zq_platform_get_os_type() {
    return testing_support::fact("os_type");
}
std::wstring zq_platform_get_os_version() {
    return testing_support::fact("os_version");
}
std::wstring zq_platform_get_device_model() {
    return testing_support::fact("device_model");
}
std::wstring zq_platform_get_exe_file() {
    return testing_support::fact("exe_file");
}
std::wstring zq_platform_get_localeweekday() {
    return testing_support::fact("localeweekday");
}
std::wstring zq_platform_get_lang() {
    return testing_support::fact("lang");
}
std::wstring zq_platform_get_country() {
    return testing_support::fact("country");
}
std::wstring zq_platform_get_timezone_minute() {
    return testing_support::fact("timezone_minute");
}
std::wstring zq_platform_get_localedate() {
    return testing_support::fact("localedate");
}
std::wstring zq_platform_get_localetime() {
    return testing_support::fact("localetime");
}
std::wstring zq_platform_get_device_manufacturer() {
    return testing_support::fact("device_manufacturer");
}

void zq_platform_confirm_ad(const std::wstring& title, const std::wstring& text,
                            const std::wstring& url, const std::wstring& yes,
                            const std::wstring& no) {
    testing_support::record(L"confirm " + title + L"|" + text + L"|" + url + L"|" + yes + L"|" +
                            no);
}

void zq_platform_rate(const std::wstring& name, const std::wstring& url) {
    testing_support::record(L"rate " + name + L"|" + url);
}

std::wstring zq_platform_getSDCardPath(const std::wstring& name, bool* ok) {
    const auto& dir = RecordingPlatform::instance().sdCardDir;
    // ok may be null. With sdCardDir "/sd" and name "a.png" the answer is "/sd/a.png" and true;
    // with nullopt it is an empty string and false.
    if (ok) *ok = dir.has_value();
    return dir ? *dir + L"/" + name : std::wstring();
}

void __zq_platform_do_share(const std::wstring& message, const std::wstring* imagePath) {
    // A null image is written as (null), which keeps it apart from an empty path, whose line ends
    // at the bar.
    testing_support::record(L"share " + message + L"|" + (imagePath ? *imagePath : L"(null)"));
}

bool zq_platform_show_admob() {
    testing_support::record(L"admob");
    return RecordingPlatform::instance().admobHasAd;
}

bool zq_platform_show_inmobi() {
    testing_support::record(L"inmobi");
    return RecordingPlatform::instance().inmobiHasAd;
}

bool zq_platform_interstitial_has_cached(const std::wstring& location) {
    // operator[] makes an unknown location false and keeps that entry. The query itself leaves no
    // line in calls.
    return RecordingPlatform::instance().cached[location];
}

void zq_platform_interstitial_show(const std::wstring& location) {
    RecordingPlatform::instance().cached[location] = false;
    testing_support::record(L"show " + location);
}

void zq_platform_interstitial_cache(const std::wstring& location) {
    // Only the request is noted: cached stays as it was, so a test that wants the ad to arrive
    // sets the entry itself.
    testing_support::record(L"cache " + location);
}

void zq_platform_interstitial_show_more_apps() {
    testing_support::record(L"moreapps");
}

void __zq_platform_call_ravavad_void(const std::string& name) {
    testing_support::record(L"call " + std::wstring(name.begin(), name.end()));
}
