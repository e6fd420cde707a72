// The settings store: typed values, the file format, durability and recovery from bad files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::TempDir;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(fs::file_size(path), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The files of dir whose names hold `part`, by name.
std::vector<fs::path> filesWith(const fs::path& dir, std::string_view part) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(part) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<fs::path> setAsideFiles(const fs::path& dir) {
    return filesWith(dir, ".corrupt-");
}

TEST(SettingsStore, ValuesSurviveAFlushAndReopen) {
    TempDir dir;
    const fs::path file = dir.path() / "sub" / "settings.txt";
    const std::string awkward =
        std::string("line1\nline2\r\n\"quoted\" a=b \\n \xe4\xbd\xa0\xe5\xa5\xbd") +
        std::string(1, '\0') + "tail\\";
    {
        SettingsStore store;
        EXPECT_TRUE(store.open(file));
        store.setString("data", awkward);
        store.setString("key=with\nodd\\chars", "v");
        store.setString("empty", "");
        store.setBool("server_ad", false);
        store.setInt("after_count", -42);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getString("data"), awkward);
    EXPECT_EQ(store.getString("key=with\nodd\\chars"), "v");
    EXPECT_TRUE(store.contains("empty"));
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_FALSE(store.getBool("server_ad", true));
    EXPECT_EQ(store.getInt("after_count", 2), -42);
    EXPECT_TRUE(filesWith(file.parent_path(), ".tmp").empty());
}

TEST(SettingsStore, GettersFallBackToTheirDefaults) {
    TempDir dir;
    SettingsStore store;
    store.open(dir.path() / "settings.txt");
    store.setString("text", "12x");
    store.setString("yes", "TRUE");
    struct Case {
        const char* key;
        int intDefault;
        int expectedInt;
        bool boolDefault;
        bool expectedBool;
    };
    const Case cases[] = {
        {"absent", 7, 7, true, true},
        {"text", 7, 7, false, false},  // not wholly a number, not a boolean
        {"yes", 3, 3, false, false},   // only the exact word "true" is true
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key, c.intDefault), c.expectedInt);
        EXPECT_EQ(store.getBool(c.key, c.boolDefault), c.expectedBool);
    }
    EXPECT_EQ(store.getString("absent", "fallback"), "fallback");
}

TEST(SettingsStore, MissingFileIsAnEmptyStoreWithoutComplaint) {
    TempDir dir;
    engine::LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.open(dir.path() / "settings.txt"));
    EXPECT_FALSE(store.contains("data"));
    EXPECT_TRUE(log.entries().empty());
}

// Every kind of damage must be detected, the store must start empty, and the bad file must be
// kept for inspection rather than overwritten by the next flush.
TEST(SettingsStore, DamagedFileIsSetAsideAndLogged) {
    SettingsStore::Values values{{"data", std::string(2008, 'A')}, {"n", "1"}};
    const std::string good = SettingsStore::serialize(values);
    struct Case {
        const char* name;
        std::string contents;
    };
    std::string flipped = good;
    flipped[40] ^= 1;
    const Case cases[] = {
        {"empty", ""},
        {"torn", good.substr(0, good.size() / 2)},
        {"no trailer line end", good.substr(0, good.size() - 1)},
        {"one bit flipped", flipped},
        {"other format", "<?xml version=\"1.0\"?><map/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "settings.txt";
        writeFile(file, c.contents);
        engine::LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_FALSE(store.contains("data"));
        const auto aside = setAsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), c.contents);
        ASSERT_FALSE(log.entries().empty());
        EXPECT_EQ(log.entries()[0].priority, engine::LogPriority::Error);
        EXPECT_TRUE(log.contains(aside[0].string()));

        store.setInt("n", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readFile(aside[0]), c.contents);
    }
}

// A file that cannot be read is not a damaged one: it may hold all of a player's progress. It
// is left exactly where and as it is, and the store refuses to write over it, for what a
// folder, a FIFO (which must not block the open), a file too large to be settings and the
// errors a disk or the permissions give (injected: tests run as root) all have in common.
TEST(SettingsStore, FileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    using Status = SettingsStore::ReadStatus;
    const std::string good = SettingsStore::serialize({{"data", "progress"}});
    struct Case {
        const char* name;
        void (*make)(const fs::path& file, const std::string& good);
        SettingsStore::Reader reader;
        const char* reason;
    };
    const auto failing = [](int error) {
        return [error](const fs::path&, std::string&, std::string& why) {
            why = std::strerror(error);
            return Status::Failed;
        };
    };
    const auto regular = [](const fs::path& file, const std::string& text) {
        writeFile(file, text);
    };
    const Case cases[] = {
        {"a folder",
         [](const fs::path& file, const std::string&) { fs::create_directory(file); },
         {},
         "folder"},
        {"a FIFO",
         [](const fs::path& file, const std::string&) {
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         {},
         "not a regular file"},
        {"larger than a settings file can be",
         [](const fs::path& file, const std::string& text) {
             writeFile(file, text);
             fs::resize_file(file, SettingsStore::kMaxFileBytes + 1);
         },
         {},
         "larger"},
        {"an I/O error", regular, failing(EIO), std::strerror(EIO)},
        {"no permission", regular, failing(EACCES), std::strerror(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "settings.txt";
        c.make(file, good);
        const auto type = fs::symlink_status(file).type();
        const std::string before = type == fs::file_type::regular ? readFile(file) : "";
        engine::LogCapture log;
        SettingsStore store;
        store.setReader(c.reader);
        EXPECT_FALSE(store.open(file));
        EXPECT_FALSE(store.contains("data"));
        EXPECT_NE(store.readFailure().find(file.string()), std::string::npos)
            << store.readFailure();
        EXPECT_NE(store.readFailure().find(c.reason), std::string::npos) << store.readFailure();
        EXPECT_TRUE(log.contains(file.string()));

        store.setString("data", "fresh start");
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(setAsideFiles(dir.path()).empty());
        EXPECT_TRUE(filesWith(dir.path(), ".tmp").empty());
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(readFile(file), before);
        }
    }
}

// A read that fails once (a disk that hiccups) is tried again before the game gives up.
TEST(SettingsStore, AReadThatFailsIsTriedAgain) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    writeFile(file, SettingsStore::serialize({{"data", "progress"}}));
    int failures = 2;
    SettingsStore store;
    store.setReader([&failures](const fs::path& path, std::string& text, std::string& why) {
        if (failures-- > 0) {
            why = std::strerror(EIO);
            return SettingsStore::ReadStatus::Failed;
        }
        return SettingsStore::readFile(path, text, why);
    });
    EXPECT_TRUE(store.open(file));
    EXPECT_EQ(store.getString("data"), "progress");
    EXPECT_EQ(store.readFailure(), "");
}

// A file damaged again and again keeps only the newest few copies of itself.
TEST(SettingsStore, OnlyTheNewestSetAsideFilesAreKept) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    std::vector<std::string> contents;
    for (int i = 0; i < 5; ++i) {
        // Two in the same second: the second one's name gets a counter.
        engine::Clock::setTime({1700000000 + i / 2 * 10, 0});
        contents.push_back("damage " + std::to_string(i));
        writeFile(file, contents.back());
        engine::LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.open(file));
    }
    engine::Clock::useSystemTime();
    const auto aside = setAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> kept;
    for (const fs::path& p : aside) kept.push_back(readFile(p));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"damage 2", "damage 3", "damage 4"}));
}

// Of the copies beyond the newest three, the one worth the most to the player (by the
// program's measure) stays when it is worth more than each of those; the others still go.
TEST(SettingsStore, TheCopyWorthTheMostIsNeverPruned) {
    SettingsStore::setKeptCopyWorth([](std::string_view text) {
        const size_t at = text.find("worth ");
        return at == std::string_view::npos ? int64_t{0}
                                            : std::stoll(std::string(text.substr(at + 6)));
    });
    struct Case {
        const char* name;
        std::vector<int> worths;  // oldest first
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"the oldest is worth the most",
         {900, 5, 800, 1, 2, 3},
         {"worth 1", "worth 2", "worth 3", "worth 900"}},
        {"none older is worth more than the newest",
         {5, 4, 9, 1, 2},
         {"worth 1", "worth 2", "worth 9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "settings.txt";
        for (size_t i = 0; i < c.worths.size(); ++i) {
            engine::Clock::setTime({1700000000 + static_cast<int64_t>(i), 0});
            writeFile(file, "worth " + std::to_string(c.worths[i]));
            engine::LogCapture log;
            SettingsStore store;
            EXPECT_FALSE(store.open(file));
        }
        std::vector<std::string> kept;
        for (const fs::path& p : setAsideFiles(dir.path())) kept.push_back(readFile(p));
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
    }
    SettingsStore::setKeptCopyWorth({});
    engine::Clock::useSystemTime();
}

// Two running copies of the program flushing one file: every state the file passes through
// is whole (it opens without being set aside), and no temporary file is left behind.
TEST(SettingsStore, TwoWritersNeverTearTheFile) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    auto write = [&file](const char* who) {
        SettingsStore store;
        store.setSyncEnabled(false);  // the rename, not the sync, is what must not interleave
        if (!store.open(file)) return false;
        for (int i = 0; i < 300; ++i) {
            store.setString("writer", who);
            store.setString("blob", std::string(4000 + i, who[0]));
            // A flush never waits for the other's lock: it fails, and the next one goes ahead.
            bool flushed = store.flush();
            for (int tries = 0; !flushed && tries < 10000; ++tries) {
                if (store.failure().find("another program holds it") == std::string::npos)
                    return false;
                ::usleep(100);
                flushed = store.flush();
            }
            if (!flushed) return false;
            SettingsStore reader;
            if (!reader.open(file) || reader.getString("blob").size() < 4000) return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(write("B") ? 0 : 1);
    const bool parentOk = write("A");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentOk);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SettingsStore last;
    EXPECT_TRUE(last.open(file));
    EXPECT_TRUE(last.getString("writer") == "A" || last.getString("writer") == "B");
    EXPECT_TRUE(setAsideFiles(dir.path()).empty());
    EXPECT_TRUE(filesWith(dir.path(), ".tmp").empty());
}

// A copy of the program killed in the middle of a flush leaves its temporary file; the next
// open removes it, while one of a copy still running stays.
TEST(SettingsStore, OpenRemovesTemporariesOfCopiesNoLongerRunning) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path stale = file.string() + ".tmp-" + std::to_string(gone) + "-1";
    const fs::path live = file.string() + ".tmp-" + std::to_string(::getppid()) + "-1";
    writeFile(stale, "half a flush");
    writeFile(live, "a flush in progress");
    SettingsStore store;
    EXPECT_TRUE(store.open(file));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
}

// A process that holds the lock (stopped, hung, or another program) makes a flush fail at
// once with a report instead of freezing the frame; once the lock is free, flushes go on.
TEST(SettingsStore, FlushGivesUpOnALockHeldTooLong) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    SettingsStore store;
    store.open(file);
    store.setInt("n", 1);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(file);

    const int held = ::open((file.string() + ".lock").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    store.setInt("n", 2);
    {
        engine::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.flush());
        // It used to wait two seconds for the lock, and so did every later save.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(log.contains("cannot lock"));
        EXPECT_NE(store.failure().find("another program holds it"), std::string::npos);
    }
    EXPECT_EQ(readFile(file), before);
    ::close(held);
    EXPECT_TRUE(store.flush());
    SettingsStore again;
    again.open(file);
    EXPECT_EQ(again.getInt("n"), 2);
}

TEST(SettingsStore, FailedFlushReportsAndKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    SettingsStore store;
    store.open(file);
    store.setInt("n", 1);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(file);

    // A folder where the lock file should be makes the lock fail: nothing is written then.
    fs::remove(file.string() + ".lock");
    fs::create_directory(file.string() + ".lock");
    store.setInt("n", 2);
    engine::LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(log.entries().empty());
    EXPECT_EQ(readFile(file), before);
    // The same cause reads the same every time, so the game can tell the player once.
    const std::string failure = store.failure();
    EXPECT_NE(failure.find(file.string() + ".lock"), std::string::npos) << failure;
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.failure(), failure);
    fs::remove(file.string() + ".lock");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.failure(), "");
}

}  // namespace
