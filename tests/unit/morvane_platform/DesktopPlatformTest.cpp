// The desktop side of the platform: facts read from a fixture system folder and the
// environment, dialogs answered through the headless message box, links opened by a stand-in
// xdg-open on PATH, file paths, the share message and the recorded ad calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "ZqDesktopPlatform.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"
#include "engine/services/SettingsStore.h"
#include "morvane_platform.h"
#include "morvane_sha256.h"
#include "morvane_text.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using engine::MessageBox;
using testing_support::TempDir;

namespace {

// Sets (or, with a null value, unsets) an environment variable for one test.
class ScopedEnv {
public:
    // Sets the variable for the lifetime of the object. The previous value is copied into a string
    // before anything is changed, because the pointer from getenv may dangle or show the new text
    // once setenv has run.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
        // The C library keeps the zone it parsed from TZ, so it is told to read the environment
        // again. Without this, the time zone test could still see the zone of an earlier scope.
        tzset();
    }
    // Puts the environment back exactly: a variable that did not exist is removed again, not left
    // as an empty string. Objects in one scope are undone in reverse order of their construction.
    ~ScopedEnv() {
        old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_);
        tzset();
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    // No value means the variable was unset before, which differs from having been set to an empty
    // string.
    std::optional<std::string> old_;
};

// Creates the missing parent folders and replaces any earlier content. The stream is a temporary,
// so the file is closed, and its text visible to readers, when the statement ends.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string utf8(const std::wstring& text) {
    return zq_wchar_to_utf8(text);
}

TEST(Sha256, KnownDigests) {
    // The lengths exercise the padding. The million-byte message is exactly 15625 blocks of 64
    // bytes, so its padding needs a further block that holds no message bytes at all.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the last block, so padding takes a second one.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnop"
         "qrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zq_sha256_hex(c.message), c.digest) << c.message.size() << " bytes";
    }
}

class DesktopFacts : public ::testing::Test {
protected:
    // Starts out empty, so each fact is missing until a test writes its file. It must stay
    // declared before platform, whose initialiser uses its path.
    TempDir root;
    ZqDesktopPlatform platform{root.path()};
};

TEST_F(DesktopFacts, DeviceIdIsAHashOfTheMachineIdNeverTheIdItself) {
    EXPECT_EQ(platform.fact(ZqPlatformFact::DeviceId), L"") << "no machine id, no device id";

    const std::string machineId = "5f0c2a61b9e84c7d9d3a0e6b7c1f2e44";
    writeFile(root.path() / "var/lib/dbus/machine-id", machineId + "\n");
    const std::string fromDbus = utf8(platform.fact(ZqPlatformFact::DeviceId));
    // The digest covers a fixed prefix plus the id without the newline that the file ends with, so
    // the platform has to trim the line before hashing.
    EXPECT_EQ(fromDbus, zq_sha256_hex(std::string("org.tarvolo.game:") + machineId));
    EXPECT_EQ(fromDbus.find(machineId), std::string::npos);

    // The systemd file wins over D-Bus's copy.
    writeFile(root.path() / "etc/machine-id", "00000000000000000000000000000001\n");
    // The same platform object answered from the other file a moment ago, so a changed result also
    // shows that the id is not remembered between calls.
    EXPECT_NE(utf8(platform.fact(ZqPlatformFact::DeviceId)), fromDbus);
}

TEST_F(DesktopFacts, ModelAndMakerComeFromTheFirmwareTables) {
    // An absent table gives an empty string, and that empty answer must not stick: the same object
    // is asked again below, once the file exists.
    EXPECT_EQ(platform.fact(ZqPlatformFact::DeviceModel), L"");
    writeFile(root.path() / "sys/class/dmi/id/product_name", "ThinkPad X13 Gen 2\n");
    writeFile(root.path() / "sys/class/dmi/id/sys_vendor", "LENOVO\n");
    EXPECT_EQ(platform.fact(ZqPlatformFact::DeviceModel), L"ThinkPad X13 Gen 2");
    EXPECT_EQ(platform.fact(ZqPlatformFact::DeviceManufacturer), L"LENOVO");
}

TEST_F(DesktopFacts, LanguageAndCountryFollowTheLocaleVariablesInOrder) {
    // A null entry leaves the variable unset, while "" sets it empty; the last row shows that
    // empty values do not count as a locale. Encoding and modifier are cut off, so
    // "de_DE.UTF-8@euro" gives de and DE. A bare "eo" has no country, and the C locale falls back
    // to en.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const wchar_t* language;
        const wchar_t* country;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8@euro", L"de", L"DE"},
        {nullptr, "pt_BR.UTF-8", "de_DE.UTF-8", L"pt", L"BR"},
        {"fr_CA", "pt_BR.UTF-8", "de_DE.UTF-8", L"fr", L"CA"},
        {nullptr, nullptr, "eo", L"eo", L""},
        {nullptr, nullptr, "C.UTF-8", L"en", L""},
        {"", "", "", L"en", L""},
    };
    for (const auto& c : cases) {
        // The three variables live for one round of the loop, so no row inherits a value from the
        // row before or from the developer's shell.
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages),
            lang("LANG", c.lang);
        EXPECT_EQ(platform.fact(ZqPlatformFact::Lang), c.language) << c.lang;
        EXPECT_EQ(platform.fact(ZqPlatformFact::Country), c.country) << c.lang;
    }
}

TEST_F(DesktopFacts, LocalTimeFactsUseTheEngineClockAndTheTimeZone) {
    // Pins the locale, since the date layout and the weekday names expected below are those of the
    // C locale.
    ScopedEnv all("LC_ALL", "C");
    // 2024-01-02 01:04:05 UTC.
    engine::Clock::setTime({1704157445, 0});
    {
        // POSIX counts west of Greenwich as positive: this zone is two hours east.
        ScopedEnv tz("TZ", "XYZ-2");
        // The sign is turned round on the way: "XYZ-2" is UTC+2 and yields 120, which moves
        // 01:04:05 to 03:04:05 on the same Tuesday.
        EXPECT_EQ(platform.fact(ZqPlatformFact::TimezoneMinute), L"120");
        EXPECT_EQ(platform.fact(ZqPlatformFact::LocaleDate), L"01/02/24");
        EXPECT_EQ(platform.fact(ZqPlatformFact::LocaleTime), L"03:04:05");
        EXPECT_EQ(platform.fact(ZqPlatformFact::LocaleWeekday), L"Tuesday");
    }
    {
        // Five and a half hours west: still the evening before.
        ScopedEnv tz("TZ", "XYZ+5:30");
        // 5 * 60 + 30 = 330 minutes west, hence the minus. The local time is 19:34:05 on 1
        // January, a Monday.
        EXPECT_EQ(platform.fact(ZqPlatformFact::TimezoneMinute), L"-330");
        EXPECT_EQ(platform.fact(ZqPlatformFact::LocaleWeekday), L"Monday");
    }
    // The clock is shared by the whole process, so a fixed time left behind would reach later
    // tests.
    engine::Clock::useSystemTime();
}

TEST_F(DesktopFacts, TheExecutableIsThisProcess) {
    const fs::path exe = utf8(platform.fact(ZqPlatformFact::ExeFile));
    EXPECT_TRUE(exe.is_absolute());
    // Compares the files themselves, not the spelling of the paths, because /proc/self/exe is a
    // link to the real executable.
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
}

// Questions are asked headless; xdg-open is a script on PATH that writes its arguments, one a
// line, to a file, so the test sees exactly what a browser would have been handed.
class DesktopDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Questions left over from earlier are closed first, then the queue is run so that
        // anything still waiting there happens now and not inside the test. The list of shown
        // boxes is cleared last, so it starts empty.
        MessageBox::closePending();
        engine::TaskQueue::mainThread().runPending();
        MessageBox::clearShown();
        const fs::path script = bin.path() / "xdg-open";
        // The script writes to a temporary name and then renames it. A rename within one folder is
        // atomic, so whoever sees opened.txt sees all the arguments, never half a file.
        writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                              opened().string() + ".tmp\"\nmv \"" + opened().string() +
                              ".tmp\" \"" + opened().string() + "\"\n");
        fs::permissions(script, fs::perms::owner_all);
        // The folder with the script comes first, so it is found before an installed xdg-open. The
        // system folders stay on the path because the script itself needs mv.
        path.emplace("PATH", (bin.path().string() + ":/usr/bin:/bin").c_str());
        ASSERT_TRUE(engine::SettingsStore::instance().open(data.path() / "settings.txt"));
    }
    void TearDown() override {
        MessageBox::closePending();
        engine::TaskQueue::mainThread().runPending();
    }

    fs::path opened() const { return bin.path() / "opened.txt"; }

    // Answers the oldest question and lets the answer arrive, as the next frame would.
    void answer(bool yes) {
        ASSERT_TRUE(MessageBox::answerPending(yes));
        engine::TaskQueue::mainThread().runPending();
    }

    // The arguments the stand-in got, or nothing if it was not started within two seconds.
    std::optional<std::string> waitOpened() {
        // Polls up to 200 times, 10 ms apart, because the opener runs as a separate process and
        // finishes at its own time.
        for (int i = 0; i < 200 && !fs::exists(opened()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!fs::exists(opened())) return std::nullopt;
        std::ifstream in(opened());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir bin, data;
    // Optional because its value depends on the script folder and is set in SetUp. Being declared
    // last, it is destroyed first, so PATH is restored before the two folders go.
    std::optional<ScopedEnv> path;
};

// The recording opened the link; its replay must not open it again on the machine that
// replays it (nor hide the replaying page behind a new tab in the browser).
TEST_F(DesktopDialogs, AReplayOpensNoLink) {
    engine::SessionLog& log = engine::SessionLog::instance();
    std::string error;
    ASSERT_TRUE(log.replayText("tarvolo-session 1\nsize 8 8\nsettings -\nend -\n", "s.log", &error))
        << error;
    // The call still reports success during a replay, so the replayed code takes the same branch
    // as the recording did.
    EXPECT_TRUE(ZqDesktopPlatform::openUrl("https://example.org/store"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(opened()));
    log.stop();
    // The same call after stop() does reach the script, which shows that it was the replay, and
    // not the link, that held it back above.
    EXPECT_TRUE(ZqDesktopPlatform::openUrl("https://example.org/store"));
    EXPECT_EQ(waitOpened(), "https://example.org/store\n");
}

TEST_F(DesktopDialogs, PromotionYesOpensOnlyWebLinksAsOneArgument) {
    const struct {
        const wchar_t* url;
        bool opens;
    } cases[] = {
        {L"https://example.org/app?id=1&ref=promo", true},
        {L"HTTP://example.org/", true},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"https://", false},
        {L"--help", false},
        {L"https://example.org/ $(touch /tmp/owned)", false},
        {L"https://example.org/\nsecond", false},
    };
    for (const auto& c : cases) {
        // The output of the previous row must go first, or a row that opens nothing would find the
        // old file and a row that opens would read stale text.
        fs::remove(opened());
        zq_platform_confirm_ad(L"New game", L"Try it \x4f60\x597d", c.url, L"Yes", L"No");
        ASSERT_EQ(MessageBox::pending().size(), 1u);
        const MessageBox::Question expected{"New game", "Try it \xe4\xbd\xa0\xe5\xa5\xbd", "Yes",
                                            "No"};
        EXPECT_EQ(MessageBox::pending()[0], expected);
        answer(true);
        if (c.opens) {
            // The script prints one line per argument, so a single line with the & intact means
            // the link arrived whole, without a shell splitting it. The upper-case HTTP row shows
            // that the scheme is matched regardless of case and passed on unchanged.
            EXPECT_EQ(waitOpened(), utf8(c.url) + "\n") << utf8(c.url);
        } else {
            // An absence cannot be waited for, so the test gives a wrongly started script a short
            // while to leave its file.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(fs::exists(opened())) << utf8(c.url);
        }
    }
}

TEST_F(DesktopDialogs, PromotionNoOpensNothing) {
    zq_platform_confirm_ad(L"t", L"x", L"https://example.org/", L"Yes", L"No");
    answer(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(opened()));
}

TEST_F(DesktopDialogs, RatingOpensTheStoreAndStopsThePromptForGood) {
    // The setting's name ends in the application id, so it is built from the same constant here.
    const std::string neverKey = "rate_never" + std::string(ZqDesktopPlatform::kAppId);
    zq_platform_rate(L"Tarvolo", L"https://example.org/store/tarvolo");
    ASSERT_EQ(MessageBox::pending().size(), 1u);
    EXPECT_EQ(MessageBox::pending()[0].title, "Tarvolo");
    answer(false);
    // Declining stores nothing, which is why the second request below asks again.
    EXPECT_FALSE(engine::SettingsStore::instance().getBool(neverKey));

    zq_platform_rate(L"Tarvolo", L"https://example.org/store/tarvolo");
    answer(true);
    EXPECT_EQ(waitOpened(), "https://example.org/store/tarvolo\n");
    // Flushed: a store reopened from the file (the next start) still knows.
    ASSERT_TRUE(engine::SettingsStore::instance().open(data.path() / "settings.txt"));
    EXPECT_TRUE(engine::SettingsStore::instance().getBool(neverKey));
}

TEST_F(DesktopDialogs, ShareSaysWhereThePictureIs) {
    const std::wstring saved = L"/home/p/Pictures/Tarvolo/share.png";
    // The pointer carries the outcome of saving: a path means the picture exists there, null means
    // that saving failed. The message is shown in both cases.
    __zq_platform_do_share(L"Check out Tarvolo", &saved);
    __zq_platform_do_share(L"Check out Tarvolo", nullptr);
    ASSERT_EQ(MessageBox::shown().size(), 2u);
    EXPECT_EQ(MessageBox::shown()[0].text,
              "Check out Tarvolo\n\nYour picture is saved as /home/p/Pictures/Tarvolo/share.png.");
    EXPECT_EQ(MessageBox::shown()[1].text, "Check out Tarvolo\n\nThe picture could not be saved.");
}

class DesktopFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The writable folder belongs to the process-wide FileUtils, so the old one is remembered
        // here and put back in TearDown.
        previousWritable = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath((home.path() / "data/").string());
    }
    void TearDown() override { engine::FileUtils::instance().setWritablePath(previousWritable); }

    std::optional<std::string> pathFor(const std::wstring& name) {
        // Starts as true, so a refusal only counts if the call itself writes false. A refused name
        // must also return an empty path, which is checked before the result becomes nullopt.
        bool ok = true;
        const std::wstring path = zq_platform_getSDCardPath(name, &ok);
        if (!ok) {
            EXPECT_EQ(path, L"");
            return std::nullopt;
        }
        return utf8(path);
    }

    TempDir home;
    std::string previousWritable;
    // Declared after home because it takes its path, and therefore undone before that folder is
    // destroyed.
    ScopedEnv homeVar{"HOME", home.path().c_str()};
    // Unset so that the lookup falls back to .config under the fixture's home; a value from the
    // developer's session would lead it elsewhere.
    ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
};

TEST_F(DesktopFiles, PicturesFolderFromUserDirsElseTheDataFolder) {
    const std::string data = (home.path() / "data/share.png").string();
    EXPECT_EQ(pathFor(L"share.png"), data) << "no user-dirs.dirs";

    writeFile(home.path() / ".config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const fs::path pictures = home.path() / "Bilder/Tarvolo";
    EXPECT_EQ(pathFor(L"share.png"), (pictures / "share.png").string());
    // Asking for the path also creates the application's subfolder, so the caller can write the
    // picture straight away.
    EXPECT_TRUE(fs::is_directory(pictures));

    // The home folder itself means the pictures folder is switched off.
    writeFile(home.path() / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    EXPECT_EQ(pathFor(L"share.png"), data);

    const fs::path elsewhere = home.path() / "conf";
    writeFile(elsewhere / "user-dirs.dirs",
              "XDG_PICTURES_DIR=\"" + (home.path() / "abs").string() + "\"\n");
    // The file under .config still switches the pictures folder off, so the result below can only
    // come from this other folder. Its entry is an absolute path, without $HOME.
    ScopedEnv configHome("XDG_CONFIG_HOME", elsewhere.c_str());
    EXPECT_EQ(pathFor(L"share.png"), (home.path() / "abs/Tarvolo/share.png").string());
}

TEST_F(DesktopFiles, OnlyPlainFileNamesGetAPath) {
    for (const wchar_t* name : {L"", L".", L"..", L"../share.png", L"a/b.png", L"/etc/passwd"}) {
        EXPECT_EQ(pathFor(name), std::nullopt) << utf8(name);
    }
}

TEST_F(DesktopFiles, NoWritableFolderIsNoPath) {
    // A regular file already has the folder's name, so the folder cannot be created and the call
    // must report failure instead of returning an unusable path.
    writeFile(home.path() / "data", "a file where the folder should be");
    EXPECT_EQ(pathFor(L"share.png"), std::nullopt);
}

TEST(DesktopAds, NothingIsShownAndEveryCallIsRecorded) {
    ZqDesktopPlatform& desktop = ZqDesktopPlatform::instance();
    // The instance is shared and its record keeps growing, so calls made by earlier tests are
    // dropped before the exact comparison below.
    desktop.clearCalls();
    EXPECT_FALSE(zq_platform_show_admob());
    EXPECT_FALSE(zq_platform_show_inmobi());
    EXPECT_FALSE(zq_platform_interstitial_has_cached(L"AAAA"));
    zq_platform_interstitial_cache(L"BBBB");
    zq_platform_interstitial_show(L"BBBB");
    zq_platform_interstitial_show_more_apps();
    __zq_platform_call_ravavad_void("showBanner");
    // The record keeps the order of the calls, with the argument after a space where there is one.
    // The generic call at the end is recorded under the name it was given.
    const std::vector<std::string> expected = {"showAdmobAdReal",
                                               "showInmobiAd",
                                               "hasCachedInterstitial AAAA",
                                               "cacheInterstitial BBBB",
                                               "showInterstitial BBBB",
                                               "showMoreApps",
                                               "showBanner"};
    EXPECT_EQ(desktop.calls(), expected);
}

// A platform a test installs takes every call until it is removed.
TEST(PlatformDispatch, AnInstalledPlatformTakesTheCalls) {
    struct AlwaysShows : ZqDesktopPlatform {
        bool showAdmob() override { return true; }
        std::wstring fact(ZqPlatformFact f) override {
            // Only the application id is replaced; other facts still come from the desktop
            // implementation.
            return f == ZqPlatformFact::AppId ? L"test.app" : ZqDesktopPlatform::fact(f);
        }
    } shows;
    // Install is given the address of a local object, so it has to be taken out again before this
    // test ends.
    ZqPlatform::install(&shows);
    EXPECT_TRUE(zq_platform_show_admob());
    EXPECT_EQ(zq_platform_get_app_id(), L"test.app");
    // Null brings the default desktop platform back, as the two checks after it confirm.
    ZqPlatform::install(nullptr);
    EXPECT_FALSE(zq_platform_show_admob());
    EXPECT_EQ(zq_platform_get_app_id(), L"org.tarvolo.game");
}

}  // namespace
