// The settings store: typed values, the file format, durability and recovery from bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

std::vector<fs::path> setAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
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
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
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

TEST(SettingsStore, FailedFlushReportsAndKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    SettingsStore store;
    store.open(file);
    store.setInt("n", 1);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(file);

    // A folder where the temporary file should go makes its creation fail.
    fs::create_directory(file.string() + ".tmp");
    store.setInt("n", 2);
    engine::LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(log.entries().empty());
    EXPECT_EQ(readFile(file), before);
}

}  // namespace
