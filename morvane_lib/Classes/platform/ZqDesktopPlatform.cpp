// The Linux side of the platform operations.
#include "ZqDesktopPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <locale.h>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"
#include "morvane_sha256.h"
#include "morvane_text.h"

#ifndef TARVOLO_VERSION
#error "TARVOLO_VERSION must be set by the build"
#endif

// POSIX leaves this declaration to the program. openUrl passes it on so that the child inherits
// the environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

#ifdef __EMSCRIPTEN__
// A new tab on the link (the caller has checked that it is a web address).
EM_JS(void, openInBrowser, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

enum class BrowserFact { Language, Country, DeviceSeed, Os, Page, Date, Time, Weekday };

// What the page knows of its browser, as text (malloc'd, UTF-8). The device seed is a random
// id made once and kept in the page's storage: a browser has no machine id to show a page.
// The date texts are of `seconds`, the engine clock's time.
EM_JS(char*, browserFact, (int which, double seconds), {
    var text = "";
    var locale = navigator.language || "en";
    var parts = locale.split("-");
    var now = new Date(seconds * 1000);
    switch (which) {
        case 0:
            text = parts[0];
            break;
        case 1:
            text = parts.length > 1 ? parts[parts.length - 1].toUpperCase() : "";
            break;
        case 2:
            try {
                text = localStorage.getItem("tarvolo-device") || "";
                if (!text) {
                    var bytes = crypto.getRandomValues(new Uint8Array(16));
                    text = Array
                               .from(
                                   bytes, function(b) { return (b + 256).toString(16).slice(1); })
                               .join("");
                    localStorage.setItem("tarvolo-device", text);
                }
            } catch (e) {
                text = "";
            }
            break;
        case 3:
            text = navigator.platform || "";
            break;
        case 4:
            text = location.origin + location.pathname;
            break;
        case 5:
            text = now.toLocaleDateString(locale);
            break;
        case 6:
            text = now.toLocaleTimeString(locale);
            break;
        case 7:
            text = now.toLocaleDateString(locale, {weekday : "long"});
            break;
    }
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::string browser(BrowserFact which) {
    // The time of a date text is read from the engine clock, as the desktop's locale texts
    // read it: a recorded session then has the read where its replay makes it.
    const bool dated =
        which == BrowserFact::Date || which == BrowserFact::Time || which == BrowserFact::Weekday;
    const double seconds = dated ? static_cast<double>(engine::Clock::now().seconds) : 0;
    char* text = browserFact(static_cast<int>(which), seconds);
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// The picture, offered to the player as a download.
EM_JS(void, downloadFile, (const char* file, const char* name), {
    var bytes = FS.readFile(UTF8ToString(file));
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {
        type:
            "image/png"
    }));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 10000);
});
#endif

constexpr const char* kTag = "Platform";

std::string trim(std::string text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

#ifndef __EMSCRIPTEN__
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
#endif

std::wstring wide(const std::string& utf8) {
    return zq_utf8_to_wchar(utf8);
}

std::string utf8(const std::wstring& text) {
    return zq_wchar_to_utf8(text);
}

#ifndef __EMSCRIPTEN__
// The locale the user reads messages in, as POSIX orders the variables.
std::string messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = env(name);
        if (!value.empty()) return value;
    }
    return {};
}

// "de_DE.UTF-8@euro" is language "de", country "DE"; the C locale is English of no country.
std::pair<std::string, std::string> languageAndCountry() {
    std::string name = messagesLocale();
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {"en", ""};
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) return {name, ""};
    return {name.substr(0, underscore), name.substr(underscore + 1)};
}
#endif

std::tm localNow() {
    return engine::Clock::localTime(engine::Clock::now().seconds);
}

#ifndef __EMSCRIPTEN__

// `format` of the current time as the user's LC_TIME locale writes it (its character set
// through LC_CTYPE); the C locale when the user's is not installed.
std::wstring localeTime(const wchar_t* format) {
    locale_t user = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!user) user = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(user);
    const std::tm now = localNow();
    wchar_t buffer[128];
    const size_t length = std::wcsftime(buffer, std::size(buffer), format, &now);
    uselocale(previous);
    freelocale(user);
    return std::wstring(buffer, length);
}
#endif

bool isWebUrl(const std::string& url) {
    // Spaces, control characters and DEL rule the link out. The unsigned type matters: UTF-8 bytes
    // from 0x80 up would be negative as signed char and fail the first test.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    // Without a colon the whole text becomes the scheme, and the test for "://" after it then
    // fails.
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t rest = scheme.size() + 3;
    return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0 &&
           url.size() > rest;
}

// A name that stays inside the folder it is put in.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

#ifndef __EMSCRIPTEN__
// XDG_PICTURES_DIR of user-dirs.dirs: "$HOME/..." or an absolute path; the home folder itself
// means the user switched the folder off.
std::optional<fs::path> picturesDirectory() {
    const std::string home = env("HOME");
    if (home.empty()) return std::nullopt;
    const std::string configHome = env("XDG_CONFIG_HOME");
    std::ifstream in((configHome.empty() ? fs::path(home) / ".config" : fs::path(configHome)) /
                     "user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.compare(0, kKey.size(), kKey) != 0) continue;
        std::string value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        fs::path dir;
        if (value.compare(0, 5, "$HOME") == 0) {
            dir = home + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            dir = value;
        } else {
            return std::nullopt;
        }
        if ((dir / "").lexically_normal() == (fs::path(home) / "").lexically_normal()) {
            return std::nullopt;
        }
        return dir;
    }
    return std::nullopt;
}

bool isWritableDirectory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    return !error && fs::is_directory(dir, error) && access(dir.c_str(), W_OK) == 0;
}
#endif

}  // namespace

ZqDesktopPlatform& ZqDesktopPlatform::instance() {
    static ZqDesktopPlatform platform;
    return platform;
}

ZqDesktopPlatform::ZqDesktopPlatform(fs::path systemRoot) : root_(std::move(systemRoot)) {}

std::string ZqDesktopPlatform::readSystemFile(const char* relativePath) const {
    std::ifstream in(root_ / relativePath);
    std::ostringstream text;
    text << in.rdbuf();
    return trim(text.str());
}

#ifdef __EMSCRIPTEN__
std::wstring ZqDesktopPlatform::fact(ZqPlatformFact fact) {
    switch (fact) {
        case ZqPlatformFact::AppId:
            return wide(kAppId);
        case ZqPlatformFact::DeviceId: {
            const std::string seed = browser(BrowserFact::DeviceSeed);
            if (seed.empty()) return {};
            return wide(zq_sha256_hex(std::string(kAppId) + ":" + seed));
        }
        case ZqPlatformFact::AppVersion:
            return wide(TARVOLO_VERSION);
        case ZqPlatformFact::AppTitle:
            return wide(kAppTitle);
        case ZqPlatformFact::OsType:
            return wide(browser(BrowserFact::Os));
        case ZqPlatformFact::OsVersion:
        case ZqPlatformFact::DeviceModel:
        case ZqPlatformFact::DeviceManufacturer:
            return {};
        case ZqPlatformFact::ExeFile:
            return wide(browser(BrowserFact::Page));
        case ZqPlatformFact::Lang:
            return wide(browser(BrowserFact::Language));
        case ZqPlatformFact::Country:
            return wide(browser(BrowserFact::Country));
        case ZqPlatformFact::TimezoneMinute:
            // The C library's local time is the browser's.
            return std::to_wstring(localNow().tm_gmtoff / 60);
        case ZqPlatformFact::LocaleDate:
            return wide(browser(BrowserFact::Date));
        case ZqPlatformFact::LocaleTime:
            return wide(browser(BrowserFact::Time));
        case ZqPlatformFact::LocaleWeekday:
            return wide(browser(BrowserFact::Weekday));
    }
    return {};
}
#else
std::wstring ZqDesktopPlatform::fact(ZqPlatformFact fact) {
    utsname system{};
    switch (fact) {
        case ZqPlatformFact::AppId:
            return wide(kAppId);
        case ZqPlatformFact::DeviceId: {
            // Salted with the app id, so the id tells nothing about the machine to anyone who
            // knows its machine id from elsewhere.
            std::string machineId = readSystemFile("etc/machine-id");
            if (machineId.empty()) machineId = readSystemFile("var/lib/dbus/machine-id");
            if (machineId.empty()) return {};
            return wide(zq_sha256_hex(std::string(kAppId) + ":" + machineId));
        }
        case ZqPlatformFact::AppVersion:
            return wide(TARVOLO_VERSION);
        case ZqPlatformFact::AppTitle:
            return wide(kAppTitle);
        case ZqPlatformFact::OsType:
            return uname(&system) == 0 ? wide(system.sysname) : std::wstring();
        case ZqPlatformFact::OsVersion:
            return uname(&system) == 0 ? wide(system.release) : std::wstring();
        case ZqPlatformFact::DeviceModel:
            return wide(readSystemFile("sys/class/dmi/id/product_name"));
        case ZqPlatformFact::DeviceManufacturer:
            return wide(readSystemFile("sys/class/dmi/id/sys_vendor"));
        case ZqPlatformFact::ExeFile: {
            std::error_code error;
            return wide(fs::read_symlink("/proc/self/exe", error).string());
        }
        case ZqPlatformFact::Lang:
            return wide(languageAndCountry().first);
        case ZqPlatformFact::Country:
            return wide(languageAndCountry().second);
        case ZqPlatformFact::TimezoneMinute:
            return std::to_wstring(localNow().tm_gmtoff / 60);
        case ZqPlatformFact::LocaleDate:
            return localeTime(L"%x");
        case ZqPlatformFact::LocaleTime:
            return localeTime(L"%X");
        case ZqPlatformFact::LocaleWeekday:
            return localeTime(L"%A");
    }
    return {};
}
#endif

void ZqDesktopPlatform::confirmAd(const std::wstring& title, const std::wstring& text,
                                  const std::wstring& url, const std::wstring& yes,
                                  const std::wstring& no) {
    // The callback owns its converted copy of the link, so it does not depend on the caller's
    // string when the answer comes. A refusal does nothing.
    engine::MessageBox::ask(utf8(title), utf8(text), utf8(yes), utf8(no),
                            [link = utf8(url)](bool accepted) {
                                if (accepted) openUrl(link);
                            });
}

void ZqDesktopPlatform::rate(const std::wstring& name, const std::wstring& url) {
    const std::string game = utf8(name);
    engine::MessageBox::ask(game, "Enjoying " + game + "? Please rate it in the store.", "Rate now",
                            "Later", [link = utf8(url)](bool accepted) {
                                if (!accepted) return;
                                // Who has rated is not asked again.
                                __zq_platform_never_rate();
                                openUrl(link);
                            });
}

std::optional<std::wstring> ZqDesktopPlatform::sdCardPath(const std::wstring& name) {
    const std::string file = utf8(name);
    if (!isPlainFileName(file)) {
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         "no path for a name that is not a file name");
        return std::nullopt;
    }
#ifdef __EMSCRIPTEN__
    // The picture is only on its way to the player's downloads: it stays out of the saves.
    return wide((fs::temp_directory_path() / file).string());
#else
    std::optional<fs::path> pictures = picturesDirectory();
    if (pictures && isWritableDirectory(*pictures / kAppTitle)) {
        return wide((*pictures / kAppTitle / file).string());
    }
    const fs::path data = engine::FileUtils::instance().writablePath();
    if (isWritableDirectory(data)) return wide((data / file).string());
    engine::logWrite(engine::LogPriority::Warn, kTag, "no writable folder for " + file);
    return std::nullopt;
#endif
}

void ZqDesktopPlatform::doShare(const std::wstring& message, const std::wstring* imagePath) {
#ifdef __EMSCRIPTEN__
    if (imagePath) {
        const fs::path file = utf8(*imagePath);
        downloadFile(file.c_str(), file.filename().c_str());
        engine::MessageBox::show("Share", utf8(message) + "\n\nYour picture is downloaded as " +
                                              file.filename().string() + ".");
        return;
    }
#endif
    const std::string where = imagePath ? "Your picture is saved as " + utf8(*imagePath) + "."
                                        : "The picture could not be saved.";
    engine::MessageBox::show("Share", utf8(message) + "\n\n" + where);
}

bool ZqDesktopPlatform::showAdmob() {
    // The ad operations show nothing here. Each adds its name to calls_, in call order and with a
    // location after a space where it has one; those that return a result answer false.
    calls_.push_back("showAdmobAdReal");
    return false;
}

bool ZqDesktopPlatform::showInmobi() {
    calls_.push_back("showInmobiAd");
    return false;
}

bool ZqDesktopPlatform::interstitialHasCached(const std::wstring& location) {
    calls_.push_back("hasCachedInterstitial " + utf8(location));
    return false;
}

void ZqDesktopPlatform::interstitialShow(const std::wstring& location) {
    calls_.push_back("showInterstitial " + utf8(location));
}

void ZqDesktopPlatform::interstitialCache(const std::wstring& location) {
    calls_.push_back("cacheInterstitial " + utf8(location));
}

void ZqDesktopPlatform::interstitialShowMoreApps() {
    calls_.push_back("showMoreApps");
}

void ZqDesktopPlatform::callVoid(const std::string& name) {
    calls_.push_back(name);
}

bool ZqDesktopPlatform::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         "not opening a link that is not a web address");
        return false;
    }
    // A replay acts on nothing outside, as it sends no request: the recording opened the link
    // already. (A page's new tab would also hide the replaying one, whose frames then stop.)
    if (engine::SessionLog::instance().isReplaying()) {
        engine::logWrite(engine::LogPriority::Info, kTag, "a replay opens no link: " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    openInBrowser(url.c_str());
    return true;
#else
    // An argument vector and no shell: nothing in the link is read as a command.
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::logWrite(engine::LogPriority::Warn, kTag,
                         std::string("cannot start xdg-open: ") + std::strerror(error));
        return false;
    }
    // Reaped without waiting and without a thread of its own (a thread left running at exit
    // is one the process cannot join): each later link reaps those that have ended, and what
    // is still running at exit is reparented and reaped by the system.
    static std::vector<pid_t> started;
    started.push_back(child);
    std::erase_if(started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    return true;
#endif
}
