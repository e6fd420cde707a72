// The pay lines on set grids: runs, wilds, the jackpot and reward flags, the active lines.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PayLines.h"

namespace {

using namespace slot;

TEST(PayLines, OneLine) {
    struct Case {
        std::array<int, 5> s;
        int run;
        int64_t pay;  // at bet 1
        bool jackpot, reward;
    };
    const Case cases[] = {
        {{5, 5, 3, 5, 9}, 4, 6, false, false},  // the wild carries the run, 5 matches again
        {{4, 3, 7, 7, 7}, 2, 1, false, false},  // 7 is neither s1 nor the wild
        {{2, 2, 2, 6, 6}, 0, 0, false, true},   // no run starts with the reward symbol
        {{6, 1, 1, 1, 6}, 0, 0, true, false},   // the jackpot in the middle, no run
        {{1, 1, 1, 4, 4}, 0, 0, true, false},
        {{7, 7, 1, 1, 1}, 2, 3, true, false},   // a run and the jackpot on one line
        {{3, 3, 3, 3, 3}, 5, 0, false, false},  // five wilds: a winning line that pays nothing
        {{3, 5, 5, 5, 5}, 0, 0, false, false},  // a wild first wins only with a wild second
        {{2, 5, 2, 9, 2}, 0, 0, false, true},   // three rewards anywhere
        {{1, 1, 4, 1, 1}, 0, 0, false, false},  // four 1s, never three side by side
        {{13, 13, 13, 13, 13}, 5, 5000, false, false},
        {{13, 3, 3, 3, 3}, 5, 5000, false, false},
        {{12, 12, 12, 12, 4}, 4, 50, false, false},
        {{9, 9, 9, 4, 9}, 3, 15, false, false},  // a later 9 does not extend a broken run
        {{8, 4, 8, 8, 8}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const LineCheck check = pic(c.s.data());
        const std::string name = ::testing::PrintToString(c.s);
        EXPECT_EQ(check.run, c.run) << name;
        EXPECT_EQ(check.jackpot, c.jackpot) << name;
        EXPECT_EQ(check.reward, c.reward) << name;
        EXPECT_EQ(check.run ? panDuan_DeJinBi(c.s[0], check.run, 1) : 0, c.pay) << name;
        EXPECT_EQ(check.run ? panDuan_DeJinBi(c.s[0], check.run, 3) : 0, 3 * c.pay) << name;
    }
}

TEST(PayLines, PayTableCorners) {
    EXPECT_EQ(panDuan_DeJinBi(4, 2, 1), 1);
    EXPECT_EQ(panDuan_DeJinBi(13, 4, 1), 500);
    EXPECT_EQ(panDuan_DeJinBi(11, 5, 2), 400);
    for (int symbol : {0, 1, 2, 3, 14}) EXPECT_EQ(panDuan_DeJinBi(symbol, 5, 3), 0) << symbol;
    for (int run : {0, 1, 6}) EXPECT_EQ(panDuan_DeJinBi(13, run, 3), 0) << run;
    // A raised bet far above 3 does not wrap.
    EXPECT_EQ(panDuan_DeJinBi(13, 5, 200000000), 1000000000000);
}

// A grid whose rows are given top to bottom, reels 1..5.
void fill(Screen& screen, const std::array<std::array<int, 5>, 3>& rows) {
    for (int r = 0; r < ROWS; ++r)
        for (int c = 1; c <= REELS; ++c) screen[r][c] = rows[r][c - 1];
    for (auto& row : screen) row[0] = 0;
}

TEST(PayLines, LinesFollowTheirRows) {
    // Line 4 (V: top, middle, bottom, middle, top) is the only one reading five 13s; lines 6
    // and 20 share its first two cells.
    Screen screen;
    fill(screen, {{{13, 4, 5, 6, 13}, {7, 13, 8, 13, 9}, {10, 11, 13, 12, 4}}});
    const GridEvaluation all = line0_n_win(screen, 20);
    ASSERT_EQ(all.winCount, 3);
    EXPECT_EQ(all.wins[0].line, 4);
    EXPECT_EQ(all.wins[0].run, 5);
    EXPECT_EQ(all.wins[1].line, 6);
    EXPECT_EQ(all.wins[2].line, 20);
    EXPECT_EQ(all.multiplier, 5000 + 20 + 20);
    EXPECT_EQ(line0_n_win(screen, 3).winCount, 0);
}

TEST(PayLines, OnlyActiveLinesCount) {
    // Three 1s on reels 3-5 of line 20 alone (middle, middle, bottom).
    Screen screen;
    fill(screen, {{{6, 9, 10, 11, 12}, {7, 5, 1, 1, 8}, {8, 4, 6, 7, 1}}});
    for (int n = -3; n <= 20; ++n) EXPECT_EQ(line0_n_win(screen, n).jackpot, n == 20) << n;
    EXPECT_TRUE(line0_n_win(screen, 99).jackpot);

    // Three 2s on line 19 alone (top, bottom, bottom, bottom, top).
    fill(screen, {{{2, 9, 10, 11, 12}, {7, 5, 6, 8, 5}, {8, 2, 2, 4, 6}}});
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(line0_n_win(screen, n).reward, n >= 19) << n;
}

TEST(PayLines, WinsAreRecordedInLineOrder) {
    Screen screen;
    fill(screen, {{{6, 6, 6, 4, 5}, {6, 6, 6, 6, 6}, {9, 10, 11, 12, 13}}});
    const GridEvaluation e = line0_n_win(screen, 20);
    std::vector<std::array<int, 2>> got;
    for (int i = 0; i < e.winCount; ++i) got.push_back({e.wins[i].line, e.wins[i].run});
    const std::vector<std::array<int, 2>> expected = {{1, 5},  {2, 3},  {4, 2},  {6, 5},
                                                      {8, 3},  {10, 3}, {12, 2}, {13, 5},
                                                      {15, 2}, {17, 2}, {20, 4}};
    EXPECT_EQ(got, expected);
    // Runs of 6: 5 x 25, 3 x 4, 4 x 10, 2 x 3.
    EXPECT_EQ(e.multiplier, 3 * 25 + 3 * 4 + 1 * 10 + 4 * 3);
    EXPECT_FALSE(e.jackpot);
    EXPECT_FALSE(e.reward);
}

}  // namespace
