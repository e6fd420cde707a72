// The slot page's coins in the ledger: a spin's cost, line wins, win bonus and jackpot, and the
// free coins of the bonus panel, each an entry of its reason that follows the saved record.
#include <gtest/gtest.h>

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
