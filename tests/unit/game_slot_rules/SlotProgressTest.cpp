// Stake, points, levels, lines, completion and the jackpot pool.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "Jackpot.h"
#include "SlotLevels.h"
#include "SlotSpin.h"

namespace {

using namespace slot;

// A city's thresholds are its first one times 1, 1.5, 2, 2.5 and 3, so city 1 goes 288, 432, 576,
// 720, 864. Level 5 is the top and has threshold 0.
TEST(SlotLevels, Thresholds) {
    struct Case {
        int city;
        std::vector<int> t;  // levels 0..5
    };
    const Case cases[] = {
        {1, {288, 432, 576, 720, 864, 0}},
        {2, {314, 471, 628, 785, 942, 0}},
        {35, {5542, 8313, 11084, 13855, 16626, 0}},
    };
    for (const Case& c : cases)
        for (int level = 0; level <= 5; ++level)
            EXPECT_EQ(levelThreshold(c.city, level), c.t[level]) << c.city << "/" << level;
}

// levelStep takes points and level by reference, subtracts one threshold and moves up one level.
// In city 1, 300 points at level 0 leave 300 - 288 = 12 at level 1.
TEST(SlotLevels, OneLevelPerStep) {
    struct Case {
        int points, level;
        bool changed;
        int pointsAfter, levelAfter;
    };
    // Meeting a threshold exactly is enough: 864 points at level 4 leave 0. Levels outside 0..5
    // are clamped before the lookup, so 9 acts as 5 and -2 as 0. At level 5 the true result means
    // only that the points are not negative.
    const Case cases[] = {
        {300, 0, true, 12, 1},    {442, 1, true, 10, 2},  {287, 0, false, 287, 0},
        {2000, 0, true, 1712, 1},  // more than one threshold still gains one level
        {864, 4, true, 0, 5},     {50, 5, true, 50, 5},  // level 5: threshold 0, stays 5
        {-10, 5, false, -10, 5},  {300, 9, true, 300, 5}, {300, -2, true, 12, 1},
    };
    for (const Case& c : cases) {
        // Working copies, because the call writes to both arguments.
        int points = c.points, level = c.level;
        EXPECT_EQ(levelStep(1, points, level), c.changed) << c.points << "@" << c.level;
        EXPECT_EQ(points, c.pointsAfter) << c.points << "@" << c.level;
        EXPECT_EQ(level, c.levelAfter) << c.points << "@" << c.level;
    }
}

TEST(SlotLevels, LinesUnlockByCityAndLevel) {
    for (int city = 1; city <= 35; ++city) {
        // The starting line count repeats every five cities, so city 6 starts like city 1.
        const int step = LINE_STEPS[(city - 1) % 5];
        EXPECT_EQ(lineUnblock(city, 0), step) << city;
        EXPECT_EQ(lineUnblock(city, 20), 20) << city;
    }
    // A count below the city's start is lifted to it, while the 20 in the loop above is never
    // lowered.
    EXPECT_EQ(lineUnblock(3, 12), 16);

    // An empty result means the line count stays as it is. Otherwise lineUpgrade returns the new
    // count, two lines higher, when both the level and the city's place in its group of five allow
    // it.
    struct Case {
        int city, level, lines;
        std::optional<int> after;
    };
    const Case cases[] = {
        {3, 2, 16, 18},
        {3, 1, 16, std::nullopt},
        {3, 5, 18, std::nullopt},
        {1, 2, 12, 14},
        {1, 2, 14, std::nullopt},
        {4, 3, 18, 20},
        {5, 2, 20, std::nullopt},  // the fifth city of a group never upgrades
        {10, 4, 12, std::nullopt},
        {6, 2, 10, 12},
        {6, 2, 12, 14},  // behind: one step a call
        {9, 2, 20, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineUpgrade(c.city, c.level, c.lines), c.after)
            << c.city << " L" << c.level << " " << c.lines;
}

// Level 3 completes a city. The cleared flag silences the celebration in ordinary cities, but city
// 35 reports LastCity with or without it.
TEST(SlotLevels, Completion) {
    struct Case {
        int city, level;
        bool cleared;
        Completion result;
    };
    const Case cases[] = {
        {1, 2, false, Completion::None},      {1, 3, false, Completion::Celebrate},
        {1, 5, true, Completion::None},       {34, 3, false, Completion::Celebrate},
        {35, 3, false, Completion::LastCity}, {35, 4, true, Completion::LastCity},
        {35, 2, false, Completion::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cityCompletion(c.city, c.level, c.cleared), c.result) << c.city << "/" << c.level;
}

// The controls offer up to 10 lines and raise the bet with what is left: 25 coins give 10 lines at
// bet 2, costing 20, and 7 coins give 7 lines at bet 1. Without a coin there is nothing to offer.
TEST(SlotSpin, RefusedSpinSetsControlsThatSpin) {
    struct Case {
        int coins;
        std::optional<Controls> controls;
    };
    const Case cases[] = {
        {25, Controls{10, 2}}, {7, Controls{7, 1}}, {10, Controls{10, 1}}, {59, Controls{10, 5}},
        {1, Controls{1, 1}},   {0, std::nullopt},   {-5, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = controlsForBalance(c.coins);
        ASSERT_EQ(got.has_value(), c.controls.has_value()) << c.coins;
        // An empty result has no lines or bet to read.
        if (!got) continue;
        EXPECT_EQ(got->lines, c.controls->lines) << c.coins;
        EXPECT_EQ(got->bet, c.controls->bet) << c.coins;
        EXPECT_LE(spinCost(got->lines, got->bet), c.coins);
    }
}

// Points are the stake plus the stake times two to the power of the boost: 20 coins at boost 1
// give 20 + 40 = 60, and 60 coins at boost 6 give 60 * 65.
TEST(SlotSpin, PointsAndBoosts) {
    EXPECT_EQ(spinPoints(spinCost(20, 1), 0), 40);
    EXPECT_EQ(spinPoints(spinCost(20, 1), 1), 60);
    EXPECT_EQ(spinPoints(spinCost(20, 3), 6), 60 * 65);
    EXPECT_EQ(boostedPoints(60, 6), 60 * 64);
    // Boosts outside 0..6 count as no boost instead of shifting out of range.
    for (int bad : {-1, 7, 1000}) EXPECT_EQ(boostFactor(bad), 1) << bad;
}

TEST(SlotSpin, ClampedAdditions) {
    EXPECT_EQ(addClamped(5, 7), 12);
    EXPECT_EQ(addClamped(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(addClamped(INT_MIN + 1, -5), INT_MIN);
    // Even a 64-bit sum would overflow here, so the addend has to be bounded before it is added.
    EXPECT_EQ(addClamped(INT_MAX, INT64_MAX), INT_MAX);
    EXPECT_EQ(addClamped(-10, INT64_MIN), INT_MIN);
    EXPECT_EQ(addClamped(100, -150), -50);
}

TEST(SlotSpin, ControlsItemsAndBonus) {
    EXPECT_EQ(nextBet(1), 2);
    EXPECT_EQ(nextBet(2), 3);
    EXPECT_EQ(nextBet(3), 1);
    EXPECT_EQ(nextBet(7), 1);  // a raised bet returns to 1
    // Lines count up to the unlocked number, here 12, and then wrap to 1.
    EXPECT_EQ(nextLines(11, 12), 12);
    EXPECT_EQ(nextLines(12, 12), 1);
    EXPECT_EQ(nextLines(10, 20), 11);

    // A spin uses an item only if the first argument is within 1..10 and the second is above zero.
    EXPECT_FALSE(spinUsesItem(0, 5));
    EXPECT_FALSE(spinUsesItem(3, 0));
    EXPECT_FALSE(spinUsesItem(11, 5));
    EXPECT_TRUE(spinUsesItem(10, 1));
    EXPECT_TRUE(itemRetires(0));
    EXPECT_FALSE(itemRetires(1));

    EXPECT_EQ(winBonus(0, true), 0);
    EXPECT_EQ(winBonus(0, false), 0);
    EXPECT_EQ(winBonus(1, true), 50);
    EXPECT_EQ(winBonus(1, false), 150);
}

TEST(Jackpot, GrowthAndPayout) {
    // A spin adds a twentieth of its stake times the boost factor: 60 coins add 3, and at boost 6
    // they add 3 * 64 = 192.
    EXPECT_FLOAT_EQ(jackpotAfterSpin(0.0f, spinCost(20, 3), 0), 3.0f);
    EXPECT_FLOAT_EQ(jackpotAfterSpin(1000.0f, spinCost(20, 1), 0), 1001.0f);
    EXPECT_FLOAT_EQ(jackpotAfterSpin(10.0f, spinCost(20, 3), 6), 10.0f + 192.0f);
    // Small additions to a large pool vanish in the float's steps, as the stored pools do.
    const float big = 33554432.0f;  // 2^25: steps of 4
    // Adding 1 is less than half a step and rounds back to the same pool, while adding 3 rounds up
    // to a whole step of 4.
    EXPECT_EQ(jackpotAfterSpin(big, spinCost(20, 1), 0), big);
    EXPECT_EQ(jackpotAfterSpin(big, spinCost(20, 3), 0), big + 4.0f);

    // The payout drops the fraction. Negative and NaN pools pay 0 and huge ones pay INT_MAX, which
    // must be decided before the cast, since converting an out-of-range float to int is undefined.
    EXPECT_EQ(jackpotPayout(1234.9f), 1234);
    EXPECT_EQ(jackpotPayout(0.0f), 0);
    EXPECT_EQ(jackpotPayout(-3.5f), 0);
    EXPECT_EQ(jackpotPayout(NAN), 0);
    EXPECT_EQ(jackpotPayout(1e12f), INT_MAX);
    EXPECT_EQ(jackpotPayout(INFINITY), INT_MAX);
}

}  // namespace
