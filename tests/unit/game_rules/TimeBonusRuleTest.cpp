// The time-bonus amounts.
#include "TimeBonus.h"

#include <gtest/gtest.h>

namespace {

// Pins the bonus amount and when it is due: 6 coins per started minute, so 1799 seconds give 30 x
// 6 = 180, held at 186 from 1800 on.
TEST(TimeBonusRule, CoinsGrowByTheWholeMinuteUpToTheCap) {
    struct Case {
        int elapsed, coins;
    };
    for (const Case c :
         {Case{-7200, 6}, Case{-1, 6}, Case{0, 6}, Case{59, 6}, Case{60, 12}, Case{600, 66},
          Case{1799, 180}, Case{1800, 186}, Case{2700, 186}, Case{1 << 30, 186}}) {
        EXPECT_EQ(time_bonus::coinsAfter(c.elapsed), c.coins) << c.elapsed;
    }
}

TEST(TimeBonusRule, DueAfterTheCountdownOrWithCoinsWaiting) {
    EXPECT_FALSE(time_bonus::isDue(0, 0));
    EXPECT_FALSE(time_bonus::isDue(119, 0));
    EXPECT_TRUE(time_bonus::isDue(120, 0));
    // Waiting coins make it due whatever the time, even a negative one.
    EXPECT_TRUE(time_bonus::isDue(-50, 6));
}

}  // namespace
