// ZqDesktopPlatform: what the Java side does on Android, done natively on Linux.
//
// Facts: the app id and title, the version of the build, a device id that is a SHA-256 of the
// machine id (never the id itself), the kernel's name and release (uname), model and maker from
// the firmware tables (/sys/class/dmi/id), language and country from the locale environment
// (LC_ALL, LC_MESSAGES, LANG), the local time zone's offset in minutes, the date, time and
// weekday as the user's LC_TIME locale writes them (at the engine Clock's time), and the
// executable's path. A fact that the machine does not have is an empty text.
//
// Dialogs are the engine's yes/no MessageBox::ask. "Yes" opens the link with xdg-open, started
// without a shell, and only when the link is an http or https URL with no spaces or control
// characters: the link comes from the configuration server. The rate prompt's "yes" also stops
// the prompt for good (__zq_platform_never_rate).
//
// Files: getSDCardPath gives <XDG pictures directory>/Tarvolo/<name> (user-dirs.dirs), else the
// engine's writable directory; only a plain file name is accepted. doShare tells the player
// where the picture was saved, in a message box.
//
// There is no ad network on the desktop: every show call reports "not shown", no location has
// an interstitial cached, and each ad call and generic bridge call is recorded (calls()).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "morvane_platform.h"

class ZqDesktopPlatform : public ZqPlatform {
public:
    // The id the app has in the stores (the Android package name).
    static constexpr const char* kAppId = "org.tarvolo.game";
    static constexpr const char* kAppTitle = "Tarvolo";

    // The process's desktop side.
    static ZqDesktopPlatform& instance();
    // `systemRoot` is where /etc and /sys are read (tests give a folder of their own).
    explicit ZqDesktopPlatform(std::filesystem::path systemRoot = "/");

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

    // Each ad call and generic call as "<Java method name>" or "<name> <location>", oldest
    // first, e.g. "showAdmobAdReal", "cacheInterstitial AAAA".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Starts xdg-open on `url` (no shell) when it is a plain http or https URL; false when the
    // URL is refused or xdg-open could not be started (both logged).
    static bool openUrl(const std::string& url);

private:
    std::string readSystemFile(const char* relativePath) const;

    std::filesystem::path root_;
    std::vector<std::string> calls_;
};
