// RecordingPlatform: the platform operations of morvane_platform.h answered by the test.
//
// Linked into a test executable in place of the library's own platform side, it answers the
// device getters from fields the test sets, records every dialog, share and ad-network call,
// and shows an ad only where the test says one is available. Reset between tests with reset().
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RecordingPlatform {
    // Getter answers, keyed by the operation's name without "zq_platform_get_".
    std::map<std::string, std::wstring> facts;

    // Ad networks: what each show call answers, and the interstitial locations with an ad cached
    // (showing one uses it up).
    bool admobHasAd = false;
    bool inmobiHasAd = false;
    std::map<std::wstring, bool> cached;

    // The writable path for a file name; nullopt answers "no path".
    std::optional<std::wstring> sdCardDir;

    // Everything the library asked for, one line a call, e.g. "admob", "cache BBBB",
    // "rate Tarvolo|https://...", "confirm title|text|url|yes|no", "share msg|path".
    std::vector<std::wstring> calls;

    static RecordingPlatform& instance();
    // Default facts (an app id, a version, ...), no ads, no path, no calls.
    void reset();
    // The calls whose line starts with prefix.
    std::vector<std::wstring> callsStartingWith(const std::wstring& prefix) const;
};

}  // namespace testing_support
