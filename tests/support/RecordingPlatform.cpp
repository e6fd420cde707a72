// The recording platform.
#include "support/RecordingPlatform.h"

namespace testing_support {

// Answers platform calls from fields a test sets and logs the dialogs, shares, ad requests and
// void calls as text lines in calls. One function-static object serves the whole process, so use()
// resets it before installing it, and a reference kept from an earlier use() sees the same cleared
// state. Tests therefore set their answers after use().
RecordingPlatform& RecordingPlatform::use() {
    static RecordingPlatform platform;
    platform.reset();
    ZqPlatform::install(&platform);
    return platform;
}

void RecordingPlatform::reset() {
    admobHasAd = inmobiHasAd = false;
    cached.clear();
    sdCardDir.reset();
    calls.clear();
    using F = ZqPlatformFact;
    // Assigning the whole map also drops facts a test added or changed.
    facts = {
        {F::AppId, L"org.tarvolo.game"},
        {F::DeviceId, L"d3v1c3"},
        {F::AppVersion, L"2.1"},
        {F::AppTitle, L"Tarvolo"},
        {F::OsType, L"Linux"},
        {F::OsVersion, L"6.1"},
        {F::DeviceModel, L"Test Model"},
        {F::ExeFile, L"/opt/tarvolo/tarvolo"},
        {F::LocaleWeekday, L"3"},
        {F::Lang, L"zh"},
        {F::Country, L"CN"},
        {F::TimezoneMinute, L"480"},
        {F::LocaleDate, L"2026-12-23"},
        {F::LocaleTime, L"21:00:00"},
        {F::DeviceManufacturer, L"\u534e\u4e3a"},  // travels as GBK, then as UTF-8
    };
}

std::vector<std::wstring> RecordingPlatform::callsStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> out;
    for (const auto& c : calls) {
        if (c.starts_with(prefix)) out.push_back(c);
    }
    return out;
}

// Looks up with find, so an absent fact answers an empty string without adding an entry.
std::wstring RecordingPlatform::fact(ZqPlatformFact f) {
    const auto it = facts.find(f);
    return it == facts.end() ? std::wstring() : it->second;
}

void RecordingPlatform::confirmAd(const std::wstring& title, const std::wstring& text,
                                  const std::wstring& url, const std::wstring& yes,
                                  const std::wstring& no) {
    calls.push_back(L"confirm " + title + L"|" + text + L"|" + url + L"|" + yes + L"|" + no);
}

void RecordingPlatform::rate(const std::wstring& name, const std::wstring& url) {
    calls.push_back(L"rate " + name + L"|" + url);
}

// Not logged in calls; with sdCardDir "/tmp/a", the name "b.png" gives "/tmp/a/b.png".
std::optional<std::wstring> RecordingPlatform::sdCardPath(const std::wstring& name) {
    if (!sdCardDir) return std::nullopt;
    return *sdCardDir + L"/" + name;
}

void RecordingPlatform::doShare(const std::wstring& message, const std::wstring* imagePath) {
    // A null imagePath is logged as "(null)", which keeps it distinct from an empty path.
    calls.push_back(L"share " + message + L"|" + (imagePath ? *imagePath : L"(null)"));
}

bool RecordingPlatform::showAdmob() {
    // Logged before answering, so a request that finds no ad still shows up in calls.
    calls.push_back(L"admob");
    return admobHasAd;
}

bool RecordingPlatform::showInmobi() {
    calls.push_back(L"inmobi");
    return inmobiHasAd;
}

bool RecordingPlatform::interstitialHasCached(const std::wstring& location) {
    // An unknown location is inserted as false, so asking can grow cached; the query itself is not
    // logged.
    return cached[location];
}

void RecordingPlatform::interstitialShow(const std::wstring& location) {
    cached[location] = false;
    calls.push_back(L"show " + location);
}

// Only logs the request: cached stays as it was, so a test makes an ad available by setting
// cached[location] itself.
void RecordingPlatform::interstitialCache(const std::wstring& location) {
    calls.push_back(L"cache " + location);
}

void RecordingPlatform::interstitialShowMoreApps() {
    calls.push_back(L"moreapps");
}

void RecordingPlatform::callVoid(const std::string& name) {
    // Widens char by char without decoding, which suits ASCII names.
    calls.push_back(L"call " + std::wstring(name.begin(), name.end()));
}

}  // namespace testing_support
