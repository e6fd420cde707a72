// The kill test's reading of the coin ledger a start appended: the reconcile that only a kill
// between a save and its ledger append may cause, the payout settled at the load, a spin paid
// twice, and what became of every such gap along a chain.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "KillTest.h"

namespace {

using killtest::checkLedger;
using killtest::LedgerGaps;
using killtest::LedgerStart;
using killtest::SpinPayouts;

// The balance is given, not worked out from the amount, so a case can state one that does not
// follow: -10 after 990 with a balance of 970. Time and page are the same in every entry, which
// leaves reason, amount and balance to tell entries apart.
LedgerEntry entry(CoinReason reason, int64_t amount, int64_t balance) {
    return {1'700'000'000, reason, "PageShow", amount, balance};
}

// A ledger that stood at 990 after a spin of 10 coins.
const std::vector<LedgerEntry> kBefore = {
    entry(CoinReason::Reconcile, 1000, 1000),
    entry(CoinReason::SpinCost, -10, 990),
};

// Each case is one start on top of kBefore, so its appended entries go on from a balance of 990.
// The verdict is checked in three parts: whether a gap was reconciled, whether a payout was
// settled at the load, and the text of the first fault.
TEST(LedgerCheck, StartsAndKillsAsTheyShowInTheLedger) {
    struct Case {
        const char* name;
        // The first figure, held against the ledger's 990, gives the gap a reconcile has to close;
        // the second less the first is what the load paid out. So {1040, 3040} asks for a
        // reconcile of 50 and then for payouts of 2000, in that order.
        LedgerStart start;
        std::vector<LedgerEntry> appended;
        // Both are checked in the faulty cases too: a reconcile of the wrong amount does not count
        // as reconciled, while a settled win stays settled even if play then pays it again.
        bool reconciled, settled;
        std::string fault;  // part of the first fault, "" for none
    };
    // Several cases differ in one respect, to mark where a fault begins. A gap of 50 with nothing
    // appended passes, because the start may have been killed before it wrote; the same gap
    // followed by a spin's entry is a fault, because the ledger went on without closing it.
    const Case cases[] = {
        {"a start with nothing to settle, then play",
         {990, 990, true},
         {entry(CoinReason::SpinCost, -10, 980), entry(CoinReason::LineWin, 40, 1020)},
         false,
         false,
         ""},
        {"the kill before saved 50 coins, not their entry",
         {1040, 1040, true},
         {entry(CoinReason::Reconcile, 50, 1040)},
         true,
         false,
         ""},
        {"a win pending in the saved record, settled",
         {990, 1030, true},
         {entry(CoinReason::LineWin, 40, 1030)},
         false,
         true,
         ""},
        {"a pending win settled as its line wins and bonus, then a jackpot",
         {990, 3080, true},
         {entry(CoinReason::LineWin, 40, 1030), entry(CoinReason::WinBonus, 50, 1080),
          entry(CoinReason::Jackpot, 2000, 3080)},
         false,
         true,
         ""},
        {"a settlement short of what the load added",
         {990, 1080, true},
         {entry(CoinReason::LineWin, 40, 1030), entry(CoinReason::SpinCost, -10, 1020)},
         false,
         false,
         "not the ledger's next entries"},
        {"a gap and a pending jackpot",
         {1040, 3040, true},
         {entry(CoinReason::Reconcile, 50, 1040), entry(CoinReason::Jackpot, 2000, 3040)},
         true,
         true,
         ""},
        {"killed before its launch save reached the ledger",
         {1040, 1040, true},
         {},
         false,
         false,
         ""},
        {"a gap left without its reconcile",
         {1040, 1040, true},
         {entry(CoinReason::SpinCost, -10, 980)},
         false,
         false,
         "not reconciled"},
        {"a reconcile of the wrong amount",
         {1040, 1040, true},
         {entry(CoinReason::Reconcile, 40, 1030)},
         false,
         false,
         "not reconciled"},
        {"the pending win not the next entry",
         {990, 1030, true},
         {entry(CoinReason::FreeCoins, 40, 1030)},
         false,
         false,
         "not the ledger's next entries"},
        {"a reconcile in play",
         {990, 990, true},
         {entry(CoinReason::SpinCost, -10, 980), entry(CoinReason::Reconcile, 5, 985)},
         false,
         false,
         "without an entry of their own"},
        {"a balance that does not follow",
         {990, 990, true},
         {entry(CoinReason::SpinCost, -10, 970)},
         false,
         false,
         "plus its amount"},
        {"one spin's line wins twice",
         {990, 990, true},
         {entry(CoinReason::LineWin, 40, 1030), entry(CoinReason::LineWin, 40, 1070)},
         false,
         false,
         "line wins paid twice"},
        {"a settled win paid again in play",
         {990, 1030, true},
         {entry(CoinReason::LineWin, 40, 1030), entry(CoinReason::LineWin, 40, 1070)},
         false,
         true,
         "line wins paid twice"},
        {"one spin's jackpot twice",
         {990, 990, true},
         {entry(CoinReason::Jackpot, 900, 1890), entry(CoinReason::Jackpot, 900, 2790)},
         false,
         false,
         "jackpot paid twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // checkLedger takes the whole ledger before and after the start, not the appended part
        // alone.
        std::vector<LedgerEntry> after = kBefore;
        after.insert(after.end(), c.appended.begin(), c.appended.end());
        // Fresh for each case: payouts remembered from one case would make the next case's first
        // line win look like a second one.
        SpinPayouts spin;
        const killtest::LedgerVerdict v = checkLedger(kBefore, after, c.start, spin);
        EXPECT_EQ(v.reconciled, c.reconciled);
        EXPECT_EQ(v.settled, c.settled);
        if (c.fault.empty()) {
            // The message is built only when the expectation fails, so front() is not reached on
            // an empty list.
            EXPECT_TRUE(v.faults.empty()) << v.faults.front();
        } else {
            // Has to be an ASSERT: it leaves the test before front() is called on an empty list.
            ASSERT_FALSE(v.faults.empty());
            EXPECT_NE(v.faults.front().find(c.fault), std::string::npos) << v.faults.front();
        }
    }
}

// The same SpinPayouts goes through both calls, and it is what links the two wins.
TEST(LedgerCheck, ASpinsPayoutsAreCountedAcrossStartsUntilTheNextSpin) {
    // The line win before the kill and the settled one after it are the same spin's.
    SpinPayouts spin;
    std::vector<LedgerEntry> first = kBefore;
    first.push_back(entry(CoinReason::LineWin, 40, 1030));
    EXPECT_TRUE(checkLedger(kBefore, first, {990, 990, true}, spin).faults.empty());
    std::vector<LedgerEntry> second = first;
    second.push_back(entry(CoinReason::LineWin, 40, 1070));
    // The balances agree here: the load raised 1030 to 1070 and the ledger's next entry is that
    // win of 40. What remains to fault is the second line win with no SpinCost between.
    EXPECT_FALSE(checkLedger(first, second, {1030, 1070, true}, spin).faults.empty());

    // A spin between makes a second win its own.
    spin = {};
    // Checked against kBefore, so both wins fall within one call: 990 + 40 = 1030, the stake takes
    // it to 1020, the second win to 1060.
    std::vector<LedgerEntry> third = first;
    third.push_back(entry(CoinReason::SpinCost, -10, 1020));
    third.push_back(entry(CoinReason::LineWin, 40, 1060));
    EXPECT_TRUE(checkLedger(kBefore, third, {990, 990, true}, spin).faults.empty());
}

TEST(LedgerCheck, ALedgerThatShrankOrChangedIsAFault) {
    SpinPayouts spin;
    const std::vector<LedgerEntry> shorter(kBefore.begin(), kBefore.end() - 1);
    EXPECT_FALSE(checkLedger(kBefore, shorter, {990, 990, true}, spin).faults.empty());
    std::vector<LedgerEntry> changed = kBefore;
    // Amount and balance change together, so the entry still follows from 1000 (1000 - 20 = 980).
    // Adding up the balances would not show the change; comparing with the earlier ledger does.
    changed.back().amount = -20;
    changed.back().balance = 980;
    EXPECT_FALSE(checkLedger(kBefore, changed, {990, 990, true}, spin).faults.empty());
}

// With an empty ledger before it, the opening reconcile from 0 to 1000 is expected and is not
// reported as reconciled. An opening FreeCoins entry is a fault even though its balance adds up.
TEST(LedgerCheck, ANewLedgerStartsWithItsReconcileWhichIsNoKillsGap) {
    SpinPayouts spin;
    const std::vector<LedgerEntry> born = {entry(CoinReason::Reconcile, 1000, 1000)};
    const killtest::LedgerVerdict v = checkLedger({}, born, {1000, 1000, true}, spin);
    EXPECT_TRUE(v.faults.empty());
    EXPECT_FALSE(v.reconciled);
    const std::vector<LedgerEntry> headless = {entry(CoinReason::FreeCoins, 1000, 1000)};
    EXPECT_FALSE(checkLedger({}, headless, {0, 0, false}, spin).faults.empty());
}

// Each gap ends in exactly one way, so in every case the first figure is the sum of the other
// four. An unchanged gap after a start that appended nothing is the same gap and counts once; if
// it went from 50 to 90, that is a second gap and the first counts as joined.
TEST(LedgerGaps, EveryGapIsReconciledJoinedLeftOrAFault) {
    struct Start {
        bool appended, reconciled;
        // Zero means that no gap was left. The sign does not matter for counting: -10 is a gap
        // just as 50 is.
        int64_t gap;  // what its kill left
    };
    using Figures = std::array<int, 5>;  // gaps, reconciled, joined, left, missed
    struct Case {
        const char* name;
        std::vector<Start> starts;
        Figures figures;
        std::string fault;  // part of the first fault, "" for none
    };
    const Case cases[] = {
        {"reconciled by the next start", {{true, false, 50}, {true, true, 0}}, {1, 1, 0, 0, 0}, ""},
        {"handed on by a start killed before its ledger append, then reconciled",
         {{true, false, 50}, {false, false, 50}, {true, true, 0}},
         {1, 1, 0, 0, 0},
         ""},
        {"handed on to the chain's last start",
         {{true, false, 50}, {false, false, 50}},
         {1, 0, 0, 1, 0},
         ""},
        {"taken into the gap of a start whose load settled a payout",
         {{true, false, 50}, {false, false, 90}, {true, true, 0}},
         {2, 1, 1, 0, 0},
         ""},
        {"reconciled, then a new gap by the last kill",
         {{true, false, 50}, {true, true, -10}},
         {2, 1, 0, 1, 0},
         ""},
        {"a ledger that grew past its gap",
         {{true, false, 50}, {true, false, 50}},
         {2, 0, 0, 1, 1},
         "without a reconcile"},
        {"a gap that closed with no entry",
         {{true, false, 50}, {false, false, 0}},
         {1, 0, 0, 0, 1},
         "without a reconcile"},
        {"a reconcile with no gap before it", {{true, true, 0}}, {0, 0, 0, 0, 0}, "no gap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the open gap from one start to the next, so each chain needs its own, fed in the
        // order of its starts.
        LedgerGaps gaps;
        std::string fault;
        for (const Start& s : c.starts) {
            const std::string f = gaps.afterStart(s.appended, s.reconciled, s.gap);
            // Later starts are still fed in after a fault, because the figures are compared for
            // the whole chain.
            if (fault.empty()) fault = f;
        }
        // left() is 1 when the chain's last start leaves a gap open, with no later start to close
        // it. The outer parentheses keep the macro from splitting its arguments at the commas
        // inside the braces.
        EXPECT_EQ((Figures{gaps.gaps, gaps.reconciled, gaps.joined, gaps.left(), gaps.missed}),
                  c.figures);
        if (c.fault.empty()) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

}  // namespace
