// The coin ledger's file: what a start finds and reconciles, appends after the record's save,
// damage, rotation and a folder that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <climits>
#include <fstream>
#include <sstream>

#include "LedgerFile.h"
#include "engine/director/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SettingsStore.h"
#include "game/PageData.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Drives the coin ledger through real files in a temporary folder, first directly and then through
// PageData. The order is open, change, commit: opening compares the last balance on file with the
// record's coins, a change only queues its line, and the commit appends what is queued, so no
// entry gets ahead of the save it belongs to. The first fixture's tests commit by hand; in the
// second, PageData::save does it. Times count from this one fixed value, so whole lines can be
// compared.
constexpr int64_t kNow = 1700000000;

// Binary mode keeps the line ends as stored, so a comparison also catches a missing or extra one.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream is a temporary, closed by the end of the statement, so a
// ledger opened next reads the full text.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class LedgerFileTest : public testing::Test {
protected:
    fs::path file() const { return dir_.path() / LedgerFile::kFileName; }
    std::vector<LedgerEntry> entries() const { return LedgerFile::readAll(dir_.path()); }

    // Declared before the ledger, so it is destroyed after it and the folder outlasts its user.
    testing_support::TempDir dir_;
    LedgerFile ledger_;
};

TEST_F(LedgerFileTest, ANewLedgerStartsWithAReconcileThatWaitsForTheCommit) {
    // With no file yet the balance counts from 0, so the opening entry brings in all 1000 coins.
    ledger_.open(dir_.path(), 1000, kNow);
    EXPECT_EQ(readText(file()), "tarvolo-ledger 1\n") << "nothing before the record is saved";
    ledger_.change(1000, 997, CoinReason::SpinCost, "PageShow", kNow + 1);
    ledger_.change(997, 997, CoinReason::LineWin, "PageShow", kNow + 1);  // no change, no entry
    // Coins that changed without an entry are reconciled before the next change.
    ledger_.change(900, 890, CoinReason::ShopPurchase, "PageShop", kNow + 2);
    ASSERT_TRUE(ledger_.commit());
    // The ledger stood at 997 when the last change started from 900, so -97 is entered under that
    // change's page, ahead of its own -10.
    EXPECT_EQ(readText(file()),
              "tarvolo-ledger 1\n"
              "1700000000 reconcile start 1000 1000\n"
              "1700000001 spin PageShow -3 997\n"
              "1700000002 reconcile PageShop -97 900\n"
              "1700000002 shop PageShop -10 890\n");
}

// The file ends at 1044, and the gap is the record's coins minus that: 1094 gives 50, and 10 gives
// -1034. The record wins in both directions, and the earlier entries stay.
TEST_F(LedgerFileTest, AStartReconcilesOnlyWhatTheLedgerLacks) {
    struct Case {
        const char* what;
        int coins;    // the record's balance at the next start
        int64_t gap;  // the reconcile entry expected; 0 for none
    };
    const Case cases[] = {
        {"the ledger follows the record", 1044, 0},
        {"killed after the record's save, before the append", 1094, 50},
        {"a record from elsewhere with fewer coins", 10, -1034},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file());
        writeText(file(),
                  "tarvolo-ledger 1\n1 reconcile start 1000 1000\n2 line-win PageShow 44 1044\n");
        // One ledger_ serves all the cases, so opening must take the balance from the new file:
        // the 1094 left by the second case would turn the third gap into -1084.
        ledger_.open(dir_.path(), c.coins, kNow);
        // With a gap of 0 there is nothing to append, and the commit must still succeed.
        ASSERT_TRUE(ledger_.commit());
        const std::vector<LedgerEntry> all = entries();
        ASSERT_EQ(all.size(), c.gap ? 3u : 2u);
        EXPECT_EQ(all.back().balance, c.coins);
        if (c.gap) {
            EXPECT_EQ(all.back().reason, CoinReason::Reconcile);
            EXPECT_EQ(all.back().amount, c.gap);
        }
    }
}

TEST_F(LedgerFileTest, ACutOffLineIsReportedAndTheNextEntryStartsALineOfItsOwn) {
    writeText(file(), "tarvolo-ledger 1\n1 reconcile start 1000 1000\nbad line\n2 line-win Pag");
    // Has to exist before the open, which is where the damage is reported.
    engine::LogCapture log;
    ledger_.open(dir_.path(), 1000, kNow);
    EXPECT_TRUE(log.contains("cut off")) << "the damage is reported";
    EXPECT_TRUE(log.contains("bad line"));
    ledger_.change(1000, 990, CoinReason::ShopPurchase, "PageShop", kNow);
    ASSERT_TRUE(ledger_.commit());
    std::vector<std::string> problems;
    const std::vector<LedgerEntry> all = LedgerFile::readAll(dir_.path(), &problems);
    ASSERT_EQ(all.size(), 2u) << "the balance followed the last good line: no reconcile";
    EXPECT_EQ(all[1].amount, -10);
    EXPECT_EQ(problems.size(), 2u) << "the bad line and the cut-off one, kept in the file";
    // The text was stored without a line end, so the one found here came with the append. Without
    // it the shop entry would run on from the cut-off line and be unreadable too.
    EXPECT_NE(readText(file()).find("2 line-win Pag\n"), std::string::npos);
}

TEST_F(LedgerFileTest, PastTheLimitTheFileRotatesKeepingOneOlderFile) {
    ledger_.setSizeLimit(200);
    ledger_.open(dir_.path(), 1000, kNow);
    int coins = 1000;
    for (int i = 0; i < 20; ++i) {
        ledger_.change(coins, coins - 1, CoinReason::SpinCost, "PageShow", kNow + i);
        --coins;
        ASSERT_TRUE(ledger_.commit());
        // Checked after each commit, so the rotation has to come before the append that would pass
        // the limit.
        EXPECT_LE(fs::file_size(file()), 200u);
    }
    const std::string current = readText(file());
    EXPECT_EQ(current.rfind("tarvolo-ledger 1\n", 0), 0u) << current;
    // The older file's entries come first, so the chain of balances checked below also runs across
    // the join of the two files.
    const std::vector<LedgerEntry> all = entries();
    ASSERT_FALSE(all.empty());
    EXPECT_LT(all.size(), 21u) << "the oldest file went with the second rotation";
    EXPECT_EQ(all.back().balance, 980);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_EQ(all[i].balance, all[i - 1].balance + all[i].amount) << i;

    // After a rotation the new file may hold nothing yet: the older file has the balance.
    writeText(file(), "tarvolo-ledger 1\n");
    const LedgerText older = readLedgerText(readText(dir_.path() / LedgerFile::kOldFileName));
    ASSERT_FALSE(older.entries.empty());
    LedgerFile next;
    // A start that looked only at the current file would count from 0 and add a reconcile for the
    // whole balance.
    next.open(dir_.path(), static_cast<int>(older.entries.back().balance), kNow);
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(readText(file()), "tarvolo-ledger 1\n") << "no reconcile";
}

TEST_F(LedgerFileTest, AFailedAppendKeepsItsLinesForTheNextCommit) {
    const fs::path missing = dir_.path() / "later";
    engine::LogCapture log;
    ledger_.open(missing, 1000, kNow);
    ledger_.change(1000, 1186, CoinReason::FreeCoins, "PageMain", kNow);
    EXPECT_FALSE(ledger_.commit());
    EXPECT_TRUE(log.contains("cannot open"));
    EXPECT_NE(ledger_.failure().find((missing / LedgerFile::kFileName).string()),
              std::string::npos);
    fs::create_directory(missing);
    ASSERT_TRUE(ledger_.commit());
    EXPECT_EQ(ledger_.failure(), "");
    const std::vector<LedgerEntry> all = LedgerFile::readAll(missing);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].reason, CoinReason::FreeCoins);
    EXPECT_EQ(all[1].balance, 1186);
}

// Files that are not what they seem: neither a start nor the reader blocks on them, reads them
// whole or fills memory, and the reports stay few and show no byte a terminal would obey.
TEST_F(LedgerFileTest, HostileFilesAreReportedWithoutBlockingOrReadingThemWhole) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* problem;  // in readAll's first problem
        size_t problems;      // how many readAll reports
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "not a regular file", 1},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file", 1},
        {"an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file", 1},
        {"far larger than a ledger grows",
         [](const fs::path& f) {
             writeText(f, "tarvolo-ledger 1\n");
             fs::resize_file(f, LedgerFile::kMaxReadBytes + 1);
         },
         "larger than a ledger grows", 1},
        {"thousands of damaged lines",
         [](const fs::path& f) {
             std::string text = "tarvolo-ledger 1\n";
             for (int i = 0; i < 5000; ++i) text += "garbage\n";
             writeText(f, text);
         },
         "garbage", LedgerFile::kMaxProblems + 1},
        {"control bytes", [](const fs::path& f) { writeText(f, "tarvolo-ledger 1\n\x1b[2J\a\n"); },
         "\\x1b[2J\\x07", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path f = dir.path() / LedgerFile::kFileName;
        c.make(f);
        std::vector<std::string> problems;
        EXPECT_TRUE(LedgerFile::readAll(dir.path(), &problems).empty());
        ASSERT_EQ(problems.size(), c.problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        for (const std::string& p : problems) {
            EXPECT_TRUE(std::none_of(p.begin(), p.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 0x20;
            })) << p;
        }
        engine::LogCapture log;
        LedgerFile ledger;
        ledger.open(dir.path(), 1000, kNow);
        EXPECT_LE(log.entries().size(), LedgerFile::kMaxProblems + 2);
    }
}

// The game's side: PageData opens the ledger beside the settings file, and a change reaches
// it only with the save that stores it.
class PageDataLedgerTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before any entry is made, because PageData stamps its entries from this clock.
        engine::Clock::setTime({kNow, 0});
        ASSERT_TRUE(engine::SettingsStore::instance().open(dir_.path() / "settings.txt"));
    }
    void TearDown() override {
        // Releases the PageData singleton, so the next test reads its own settings file instead of
        // this record.
        engine::Director::getInstance()->getTouchDispatcher().teardown();
        engine::Clock::useSystemTime();
    }
    testing_support::TempDir dir_;
};

int g_flushes = 0;

void countFlush() {
    ++g_flushes;
}

TEST_F(PageDataLedgerTest, ACoinChangeIsSavedWithItsEntries) {
    PageData::save();  // the first start's save
    PageData::shareData()->itemCount[1] = 1;
    EXPECT_EQ(PageData::changeCoins(-60, CoinReason::ShopPurchase, "PageShop"), 940);
    std::vector<LedgerEntry> all = LedgerFile::readAll(dir_.path());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].reason, CoinReason::Reconcile);
    EXPECT_EQ(all[1], (LedgerEntry{kNow, CoinReason::ShopPurchase, "PageShop", -60, 940}));

    // A payout's two entries ride on one save, so no stored record has one without the other.
    g_flushes = 0;
    PageData::setFlushHook(countFlush);
    PageData::changeCoins({{5000, CoinReason::LineWin, "PageShow"},
                           {50, CoinReason::WinBonus, "PageShow"},
                           {0, CoinReason::WinBonus, "PageShow"}});
    PageData::setFlushHook(nullptr);
    EXPECT_EQ(g_flushes, 1);
    all = LedgerFile::readAll(dir_.path());
    ASSERT_EQ(all.size(), 4u) << "no entry for a change of nothing";
    EXPECT_EQ(all[2], (LedgerEntry{kNow, CoinReason::LineWin, "PageShow", 5000, 5940}));
    EXPECT_EQ(all[3], (LedgerEntry{kNow, CoinReason::WinBonus, "PageShow", 50, 5990}));

    // The next start finds what the changes saved, the caller's own field among it.
    engine::Director::getInstance()->getTouchDispatcher().teardown();
    ASSERT_TRUE(engine::SettingsStore::instance().open(dir_.path() / "settings.txt"));
    EXPECT_EQ(PageData::shareData()->coins, 5990);
    EXPECT_EQ(PageData::shareData()->itemCount[1], 1);
    PageData::save();
    EXPECT_EQ(LedgerFile::readAll(dir_.path()).size(), 4u) << "nothing to reconcile";
}

TEST_F(PageDataLedgerTest, TheBalanceIsHeldToWhatTheRecordAndTheLedgerHold) {
    // With the free store a player can buy the largest pack again and again; a balance past
    // the int would wrap negative, and a ledger line below 0 is not an entry.
    struct Case {
        int coins;
        int64_t amount;
        int want;
    };
    const Case cases[] = {
        {INT_MAX - 100000, 100000, INT_MAX},
        {INT_MAX - 99999, 100000, INT_MAX},
        {INT_MAX, 100000, INT_MAX},
        {1000, INT64_MAX, INT_MAX},
        {1000, INT64_MIN, 0},
        {10, -36, 0},
        {7, 0, 7},
    };
    PageData::save();
    for (const Case& c : cases) {
        PageData::shareData()->coins = c.coins;
        PageData::save();
        EXPECT_EQ(PageData::changeCoins(c.amount, CoinReason::CoinPack, "PageBuy"), c.want)
            << c.coins << " + " << c.amount;
        std::vector<std::string> problems;
        const std::vector<LedgerEntry> all = LedgerFile::readAll(dir_.path(), &problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(all.back().balance, c.want);
    }
}

// A save that fails is said to the player, once for each cause however many saves fail on it,
// while every save tries again; the files already there stay as they were.
TEST_F(PageDataLedgerTest, AFailedSaveIsToldOncePerCauseAndTriedAgain) {
    struct Case {
        const char* name;
        const char* file;  // a folder in its place makes the save fail
        const char* cause;
    };
    const Case cases[] = {
        {"the settings cannot be written", "settings.txt.lock", "settings.txt.lock"},
        {"the ledger cannot be written", LedgerFile::kFileName, LedgerFile::kFileName},
    };
    PageData::save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The next start finds the folder in the file's place.
        engine::Director::getInstance()->getTouchDispatcher().teardown();
        const fs::path blocker = dir_.path() / c.file;
        fs::remove(blocker);
        fs::create_directory(blocker);
        ASSERT_TRUE(engine::SettingsStore::instance().open(dir_.path() / "settings.txt"));
        engine::MessageBox::clearShown();
        engine::LogCapture log;
        PageData::save();
        const std::string settings = readText(dir_.path() / "settings.txt");
        for (int i = 0; i < 3; ++i) {
            PageData::changeCoins(-1, CoinReason::SpinCost, "PageShow");
        }
        const auto& shown = engine::MessageBox::shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.rfind("Your progress cannot be saved: ", 0), 0u) << shown[0].text;
        EXPECT_NE(shown[0].text.find(c.cause), std::string::npos) << shown[0].text;
        if (std::string(c.file) != LedgerFile::kFileName) {
            EXPECT_EQ(readText(dir_.path() / "settings.txt"), settings);
        }
        fs::remove(blocker);
        PageData::save();
        EXPECT_EQ(shown.size(), 1u) << "saved again";
    }
    // Every coin the failed saves changed reaches the ledger once it can be written.
    const std::vector<LedgerEntry> all = LedgerFile::readAll(dir_.path());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().balance, PageData::shareData()->coins);
}

}  // namespace
