// The coin ledger's line format: names, round trips, rejected lines, damaged texts, totals.
#include <gtest/gtest.h>

#include "CoinLedger.h"

namespace {

// Checks a text format that stores one coin change per line as five fields split by single spaces:
// a number, a reason name, a page, the change and the balance after it. The tests build up from
// reason names to single lines, then to whole texts, where the reader collects entries and
// problems side by side instead of stopping at the first bad line. The last test feeds entries
// straight to the totals and the report, so it does not depend on parsing.
TEST(CoinLedgerTest, EveryReasonHasAStableNameThatReadsBack) {
    // Listed in the order of the enum's values, because the loop casts the index to a reason;
    // reordering the enum breaks this table.
    const char* expected[kCoinReasonCount] = {"spin",    "line-win",   "win-bonus",
                                              "jackpot", "free-coins", "mini-game",
                                              "shop",    "coin-pack",  "reconcile"};
    for (int i = 0; i < kCoinReasonCount; ++i) {
        const auto reason = static_cast<CoinReason>(i);
        EXPECT_STREQ(coinReasonName(reason), expected[i]);
        EXPECT_EQ(coinReasonNamed(expected[i]), reason);
    }
    // Matching is case-sensitive, and a name with no match gives nullopt, not a default reason.
    EXPECT_EQ(coinReasonNamed("Spin"), std::nullopt);
    EXPECT_EQ(coinReasonNamed(""), std::nullopt);
}

TEST(CoinLedgerTest, EntriesRoundTrip) {
    // Edge values: a zero and a negative first field, a zero balance, and changes at both ends of
    // the 32-bit range.
    const LedgerEntry entries[] = {
        {1700000000, CoinReason::SpinCost, "PageShow", -60, 940},
        {0, CoinReason::CoinPack, "PageBuy", 2147483647, 2147483647},
        {-5, CoinReason::Reconcile, "start", -2147483648LL, 0},
    };
    for (const LedgerEntry& e : entries) {
        const std::string line = formatLedgerEntry(e);
        SCOPED_TRACE(line);
        LedgerEntry back;
        // ASSERT ends the test here, since comparing an entry that failed to parse would mean
        // nothing.
        ASSERT_TRUE(parseLedgerEntry(line, back));
        EXPECT_EQ(back, e);
    }
    EXPECT_EQ(formatLedgerEntry({1700000000, CoinReason::LineWin, "PageShow", 5000, 5940}),
              "1700000000 line-win PageShow 5000 5940");
    // A page name that would split the line is written as "-".
    EXPECT_EQ(formatLedgerEntry({1, CoinReason::Jackpot, "a page", 1, 1}), "1 jackpot - 1 1");
}

TEST(CoinLedgerTest, LinesThatAreNotEntriesAreRejected) {
    // The last two numeric cases fit in 64 bits and are still refused, so the parser applies
    // tighter limits than the integer type does.
    const char* lines[] = {
        "",
        "1700000000 spin PageShow -60",                     // four fields
        "1700000000 spin PageShow -60 940 x",               // six
        "1700000000  spin PageShow -60 940",                // two spaces: an empty field
        "1700000000 spin PageShow -60 940 ",                // trailing space
        "17e8 spin PageShow -60 940",                       // not a number
        "1700000000 spinning PageShow -60 940",             // unknown reason
        "1700000000 spin PageShow 0 940",                   // a change of nothing
        "1700000000 spin PageShow +60 940",                 // the sign is only ever '-'
        "1700000000 spin PageShow -60 -1",                  // negative balance
        "1700000000 spin PageShow 99999999999999999999 1",  // out of range
        "1700000000 spin PageShow -4444444444444444443 1",  // more than a balance can change
        "1700000000 spin PageShow -60 9999999999999997",    // more than a balance holds
        "tarvolo-ledger 1",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        LedgerEntry e;
        // Declared inside the loop so that a message left by an earlier line cannot satisfy the
        // check below.
        std::string why;
        EXPECT_FALSE(parseLedgerEntry(line, e, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(CoinLedgerTest, ATextIsReadPastDamageAndACutOffLastLineIsSkipped) {
    const std::string text =
        "tarvolo-ledger 1\n"
        "10 reconcile start 1000 1000\n"
        "garbage\n"
        "\n"
        "11 spin PageShow -3 997\n"
        "12 line-win PageShow 50";  // cut off: the digits may be a prefix of 500
    const LedgerText read = readLedgerText(text);
    // The size is asserted first because back() on an empty vector is undefined; the problems are
    // guarded the same way before indexing.
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries.back().balance, 997);
    EXPECT_TRUE(read.cutOff);
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_EQ(read.problems[0].rfind("line 3: ", 0), 0u) << read.problems[0];
    EXPECT_EQ(read.problems[1].rfind("line 6: cut off", 0), 0u) << read.problems[1];

    // A file of another kind still yields what reads as entries, and says so.
    const LedgerText foreign = readLedgerText("10 spin PageShow -3 997\n");
    // The missing header is the single problem; the entry ends in a newline, so it is not cut off.
    EXPECT_EQ(foreign.entries.size(), 1u);
    EXPECT_EQ(foreign.problems.size(), 1u);

    const LedgerText empty = readLedgerText("");
    // An empty text is not reported for its missing header.
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_TRUE(empty.problems.empty());
}

TEST(CoinLedgerTest, ATailDropsItsPartialFirstLine) {
    // With fromStart false, neither the fragment before the first newline nor the absent header
    // counts as a problem.
    const LedgerText tail = readLedgerText("ne PageShow 50 1047\n11 spin PageShow -3 1044\n",
                                           /*fromStart=*/false);
    ASSERT_EQ(tail.entries.size(), 1u);
    EXPECT_EQ(tail.entries[0].balance, 1044);
    EXPECT_TRUE(tail.problems.empty());
}

TEST(CoinLedgerTest, TotalsAndReport) {
    const std::vector<LedgerEntry> entries = {
        {1, CoinReason::Reconcile, "start", 1000, 1000},
        {2, CoinReason::SpinCost, "PageShow", -3, 997},
        {3, CoinReason::SpinCost, "PageShow", -3, 994},
        {4, CoinReason::LineWin, "PageShow", 40, 1034},
        {5, CoinReason::WinBonus, "PageShow", 10, 1044},
    };
    const LedgerTotals totals = ledgerTotals(entries);
    // Totals are indexed by the reason's value: two spins of -3 give count 2 and sum -6.
    EXPECT_EQ(totals[static_cast<size_t>(CoinReason::SpinCost)].count, 2);
    EXPECT_EQ(totals[static_cast<size_t>(CoinReason::SpinCost)].sum, -6);
    EXPECT_EQ(totals[static_cast<size_t>(CoinReason::Jackpot)].count, 0);

    // The 2 limits only the listed entries; the sums below still cover all five.
    const std::string report = ledgerReport(entries, 2);
    EXPECT_NE(report.find("last 2 of 5 entries"), std::string::npos) << report;
    EXPECT_EQ(report.find("994"), std::string::npos) << "only the last two entries:\n" << report;
    EXPECT_NE(report.find("spin               2 entries              -6"), std::string::npos)
        << report;
    EXPECT_EQ(report.find("jackpot"), std::string::npos) << "reasons that never occur\n" << report;
    // 1000 - 3 - 3 + 40 + 10 = 1044, which equals the last balance because the first entry starts
    // from zero.
    EXPECT_NE(report.find("all                5 entries           +1044"), std::string::npos)
        << report;
    EXPECT_NE(report.find("balance 1044"), std::string::npos) << report;
}

}  // namespace
