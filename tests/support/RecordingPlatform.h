// RecordingPlatform: a platform (ZqPlatform) that the test answers and that records every call.
//
// It answers the device facts from fields the test sets, records every dialog, share and
// ad-network call as one line, and shows an ad only where the test says one is available.
// use() resets it and makes it the current platform; ZqPlatform::install(nullptr) ends that.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "morvane_platform.h"

namespace testing_support {

class RecordingPlatform : public ZqPlatform {
public:
    // The process's recording platform, reset and installed.
    static RecordingPlatform& use();

    // Getter answers (a default for every fact: an app id, a version, a non-ASCII maker ...).
    std::map<ZqPlatformFact, std::wstring> facts;
    // Ad networks: what each show call answers, and the interstitial locations with an ad
    // cached (showing one uses it up).
    bool admobHasAd = false;
    bool inmobiHasAd = false;
    std::map<std::wstring, bool> cached;
    // The folder of the writable paths; nullopt answers "no path".
    std::optional<std::wstring> sdCardDir;
    // Everything the library asked for, one line a call, e.g. "admob", "cache BBBB",
    // "rate Tarvolo|https://...", "confirm title|text|url|yes|no", "share message|path".
    std::vector<std::wstring> calls;

    // The calls whose line starts with prefix.
    std::vector<std::wstring> callsStartingWith(const std::wstring& prefix) const;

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

private:
    void reset();
};

}  // namespace testing_support
