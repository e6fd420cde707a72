// The slot page's coins in the ledger: a spin's cost, line wins, win bonus and jackpot, and the
// free coins of the bonus panel, each an entry of its reason that follows the saved record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LedgerFile.h"
#include "SlotFixture.h"
#include "SlotSpin.h"
#include "morvane_iap.h"

namespace game_test {
namespace {

using LedgerTest = SlotTest;

struct Expected {
    CoinReason reason;
    int64_t amount;
};

// The entries written since `seen`, checked against `want`, each balance following the one
// before and the last one the saved record's.
void expectEntries(const SlotTest& t, size_t seen, std::initializer_list<Expected> want) {
    const std::vector<LedgerEntry> all = t.ledger();
    ASSERT_GE(all.size(), seen);
    ASSERT_EQ(all.size() - seen, want.size());
    size_t i = seen;
    for (const Expected& w : want) {
        const LedgerEntry& e = all[i];
        EXPECT_EQ(e.reason, w.reason) << i;
        EXPECT_EQ(e.amount, w.amount) << i;
        EXPECT_EQ(e.page, "PageShow") << i;
        if (i > 0) {
            EXPECT_EQ(e.balance, all[i - 1].balance + e.amount) << i;
        }
        ++i;
    }
    EXPECT_EQ(all.back().balance, t.saved().coins);
}

TEST_F(LedgerTest, ASpinsCostAndPayoutsAreEntriesOfTheirReasons) {
    const std::initializer_list<int> kTop = {8, 9, 10, 11, 12};
    const std::initializer_list<int> kBottom = {13, 12, 11, 10, 9};
    const int64_t bonus = slot::winBonus(5000, zq_is_have_iap());
    struct Case {
        const char* what;
        std::initializer_list<int> middle;
        std::initializer_list<Expected> entries;
    };
    const Case cases[] = {
        {"no win", {9, 10, 11, 12, 13}, {{CoinReason::SpinCost, -1}}},
        {"a line win and its bonus",
         {13, 13, 13, 13, 13},
         {{CoinReason::SpinCost, -1}, {CoinReason::LineWin, 5000}, {CoinReason::WinBonus, bonus}}},
        // The pool replaces the spin's line wins.
        {"the jackpot", {6, 1, 1, 1, 6}, {{CoinReason::SpinCost, -1}, {CoinReason::Jackpot, 100}}},
    };
    PageShow* p = enter();
    tap(p->getLineButton());  // 12 -> 1 line
    tap(p->getBetButton());   // 3 -> 1
    PageData::save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record()->jackpotPool = 100;
        const size_t seen = ledger().size();
        spinOnto(Grid::rows({kTop, c.middle, kBottom}));
        if (p->getJackpotCloseButton()) {
            advance(0.5);
            tap(p->getJackpotCloseButton());
            advance(0.5);
        }
        expectEntries(*this, seen, c.entries);
        tap(p->getMaxBetButton());  // stops the cycle; lines and bet back for the next case
        tap(p->getLineButton());
        tap(p->getBetButton());
    }
}

// A kill inside the save that first holds a spin's win or jackpot pending, before the ledger
// append: the settings file and the ledger as they stood then.
struct KillPoint {
    std::filesystem::path settings, ledger;
    std::string settingsText, ledgerText;
    bool taken = false;
};
KillPoint g_kill;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void takeKillPoint() {
    const GameStateRecord* d = PageData::liveData();
    if (g_kill.taken || !d || (d->spinWin == 0 && !d->jackpotPending)) return;
    g_kill.settingsText = readFile(g_kill.settings);
    g_kill.ledgerText = readFile(g_kill.ledger);
    g_kill.taken = true;
}

// Killed with the end of its spin still due, the next start books the same entries under the
// same reasons as the spin that ended on the page.
TEST_F(LedgerTest, ASpinKilledBeforeItsPayoutIsSettledWithTheSameReasons) {
    const std::initializer_list<int> kTop = {8, 9, 10, 11, 12};
    const std::initializer_list<int> kBottom = {13, 12, 11, 10, 9};
    const int64_t bonus = slot::winBonus(1, zq_is_have_iap());
    struct Case {
        const char* what;
        int lines;
        Grid grid;
        std::initializer_list<Expected> settled;
    };
    const Case cases[] = {
        {"a line win and its bonus",
         1,
         Grid::rows({kTop, {13, 13, 13, 13, 13}, kBottom}),
         {{CoinReason::LineWin, 5000}, {CoinReason::WinBonus, bonus}}},
        {"the jackpot in place of the line wins",
         1,
         Grid::rows({kTop, {7, 7, 1, 1, 1}, kBottom}),
         {{CoinReason::Jackpot, 100}}},
        // Line 2 (top) the reward, line 1 (middle) the jackpot, line 3 (bottom) two 5s.
        {"a reward keeps the line wins, and the jackpot follows",
         3,
         Grid::rows({{2, 5, 2, 9, 2}, {6, 1, 1, 1, 6}, {5, 5, 13, 12, 11}}),
         {{CoinReason::LineWin, 2}, {CoinReason::WinBonus, bonus}, {CoinReason::Jackpot, 100}}},
    };
    g_kill.settings = settingsFile();
    g_kill.ledger = settingsFile().parent_path() / LedgerFile::kFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        record()->coins = 1000;
        record()->jackpotPool = 100;
        record()->jackpotPending = record()->rewardPending = 0;
        PageShow* p = enter();
        tap(p->getLineButton());  // 12 -> 1 line
        for (int more = 1; more < c.lines; ++more) tap(p->getLineButton());
        tap(p->getBetButton());  // 3 -> 1
        PageData::save();
        g_kill.taken = false;
        PageData::setFlushHook(takeKillPoint);
        spinOnto(c.grid);
        PageData::setFlushHook(nullptr);
        ASSERT_TRUE(g_kill.taken);

        size_t seen = 0;
        restart([&] {
            std::ofstream(g_kill.settings, std::ios::binary | std::ios::trunc)
                << g_kill.settingsText;
            std::ofstream(g_kill.ledger, std::ios::binary | std::ios::trunc) << g_kill.ledgerText;
            seen = LedgerFile::readAll(g_kill.ledger.parent_path()).size();
        });
        PageData::save();  // the launch's first save, which loads the record
        const std::vector<LedgerEntry> all = ledger();
        ASSERT_EQ(all.size() - seen, c.settled.size());
        size_t i = seen;
        for (const Expected& w : c.settled) {
            EXPECT_EQ(all[i].reason, w.reason) << i;
            EXPECT_EQ(all[i].amount, w.amount) << i;
            ++i;
        }
        EXPECT_EQ(all.back().balance, saved().coins);
        EXPECT_EQ(saved().spinWin, 0);
        EXPECT_EQ(saved().jackpotPending, 0);
    }
}

TEST_F(LedgerTest, FreeCoinsOfTheBonusPanel) {
    record()->bonusStartTime = kStart - 600;
    record()->bonusCoins = 6;
    PageShow* p = enter();
    PageData::save();
    const size_t seen = ledger().size();
    advance(8.0);  // the panel shows the free coins
    ASSERT_TRUE(p->getPanelButton()->isEnabled());
    tap(p->getPanelButton());
    expectEntries(*this, seen, {{CoinReason::FreeCoins, 66}});
}

}  // namespace
}  // namespace game_test
