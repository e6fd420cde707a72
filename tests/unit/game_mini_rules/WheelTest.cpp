// The big wheel: the odds of its sectors, where a spin stops, its prizes and a run's spins.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ScriptedDraws.h"
#include "minigame/Wheel.h"

namespace {

// Checks the wheel's rules by calling them with scripted draws and comparing the results with
// fixed tables. A run has a set order: one draw gives the number of spins, then each spin draws a
// sector, turns the wheel from the last sector to the new one and applies that sector's prize,
// which may raise the number of spins. One sector number indexes the odds, the angles and the
// prizes, so the tables must keep the same order. The odds are exact counts, not a sample, since
// each remainder of 36 is drawn once.
TEST(Wheel, SectorOdds) {
    // Chances out of 36, by sector.
    const int want[WHEEL_SECTORS] = {16, 5, 3, 1, 1, 1, 1, 1, 1, 1, 1, 4};
    int got[WHEEL_SECTORS] = {};
    for (uint32_t r = 0; r < 36; ++r) {
        // Adding 36000 keeps the remainder but changes the size of the draw: 36005 must land where
        // 5 does.
        ZqGenerator gen = scriptedDraws({r + 36u * 1000u});
        got[drawWheelSector(gen)]++;
    }
    for (int s = 0; s < WHEEL_SECTORS; ++s) EXPECT_EQ(got[s], want[s]) << "sector " << s;
}

TEST(Wheel, SpinCounts) {
    // By remainder of 10: the draw 123459 leaves 9 and gives three spins.
    const int want[10] = {1, 1, 2, 2, 2, 1, 1, 1, 1, 3};
    for (uint32_t r = 0; r < 10; ++r) {
        ZqGenerator gen = scriptedDraws({r + 10u * 12345u});
        EXPECT_EQ(drawWheelSpinCount(gen), want[r]) << r;
    }
}

TEST(Wheel, EverySpinStopsOnItsSector) {
    for (int from = 0; from < WHEEL_SECTORS; ++from) {
        for (int to = 0; to < WHEEL_SECTORS; ++to) {
            const auto turns = wheelSpinTurns(from, to);
            double total = 0;
            for (const WheelTurn& t : turns) {
                total += t.degrees;
                EXPECT_GT(t.seconds, 0.0f);
            }
            // Six full turns, 6 * 360 = 2160, plus the signed difference of the two angles, so
            // stopping at a lower angle makes the total smaller.
            EXPECT_NEAR(total, 2160.0 + WHEEL_ANGLES[to] - WHEEL_ANGLES[from], 1e-3);
            EXPECT_NEAR(std::fmod(WHEEL_ANGLES[from] + total, 360.0), WHEEL_ANGLES[to], 1e-3)
                << from << " -> " << to;
            // The turn onto the sector keeps the last half turn's speed and goes forwards.
            EXPECT_GT(turns[11].degrees, 0.0f);
            // If the last half turn takes 0.68 s, the closing turn must run at 180 / 0.68, about
            // 265 degrees per second, whatever its length.
            EXPECT_NEAR(turns[11].degrees / turns[11].seconds, 180.0f / turns[10].seconds, 1e-2);
        }
    }
    const auto still = wheelSpinTurns(0, 0);
    double total = 0;
    for (const WheelTurn& t : still) total += t.degrees;
    EXPECT_NEAR(total, 2160.0, 1e-3);
}

TEST(Wheel, ARunOfSpinsStopsUnderEachPrize) {
    // Three spins (r = 9), then the sectors of r = 3, 7, 36 + 11 and 5: the wheel turns on
    // from where it stopped, and after each spin stands at the angle of the sector whose prize
    // is paid. Sectors 7 and 5 add spins, so the run has eight.
    ZqGenerator gen = scriptedDraws({9, 3, 7, 47, 5, 0, 0, 0, 0});
    int total = drawWheelSpinCount(gen), used = 0, win = 0, points = 0, last = 0;
    std::array<int, 10> items{};
    std::array<int, 5> flags{};
    // Never reset between spins, so a spin that starts from the wrong angle shows in the later
    // checks too. Rounding also adds up, hence the wider tolerance below.
    double rotation = 0;
    const int want[] = {3, 7, 11, 5, 0, 0, 0, 0};
    for (int expected : want) {
        ASSERT_LT(used, total);
        const int sector = drawWheelSector(gen);
        ASSERT_EQ(sector, expected);
        for (const WheelTurn& t : wheelSpinTurns(last, sector)) rotation += t.degrees;
        EXPECT_NEAR(std::fmod(rotation, 360.0), WHEEL_ANGLES[sector], 1e-2) << "spin " << used;
        last = sector;
        used += 1;
        // Raises total in place: 3 becomes 5 after sector 7 and 8 after sector 5. Without that,
        // the check at the top of the loop would stop the fourth spin.
        applyWheelPrize(WHEEL_PRIZES[sector], win, total, points, items, flags);
    }
    EXPECT_EQ(used, total);
    EXPECT_EQ(points, 200);
    EXPECT_EQ(items[3], 1);
    EXPECT_EQ(flags, (std::array<int, 5>{0, 0, 0, 1, 1}));
    EXPECT_EQ(win, 0);
}

// The half turns first get faster, by 0.12 s each down to 0.28 s; only the last two lengthen, by
// 0.20 s each. Ten of them make 1800 degrees and the two end moves take 20 back, so turn 11 is
// left with 380 plus the angle difference.
TEST(Wheel, HalfTurnsSlowDown) {
    const float want[10] = {0.88f, 0.76f, 0.64f, 0.52f, 0.40f, 0.28f, 0.28f, 0.28f, 0.48f, 0.68f};
    const auto turns = wheelSpinTurns(0, 1);
    EXPECT_FLOAT_EQ(turns[0].degrees, -10.0f);
    EXPECT_FLOAT_EQ(turns[0].seconds, 0.15f);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FLOAT_EQ(turns[i].degrees, 180.0f);
        EXPECT_NEAR(turns[i].seconds, want[i - 1], 1e-5) << "half turn " << i;
    }
    EXPECT_FLOAT_EQ(turns[12].degrees, -10.0f);
    EXPECT_FLOAT_EQ(turns[12].seconds, 0.5f);
}

TEST(Wheel, Prizes) {
    struct Case {
        int sector;
        int win, extraSpins, points;
        std::array<int, 10> items;
        std::array<int, 5> flags;
        bool saves;
    };
    // The rows that save are those that set a flag: points set flag 4, and item indexes 0, 1 and 3
    // set flags 1, 2 and 3. Short braces leave the rest of an array zero.
    const Case cases[] = {
        {0, 0, 0, 0, {}, {}, false},
        {1, 50, 0, 0, {}, {}, false},
        {2, 0, 1, 0, {}, {}, false},
        {3, 0, 0, 200, {}, {0, 0, 0, 0, 1}, true},
        {4, 0, 0, 0, {1}, {0, 1, 0, 0, 0}, true},
        {5, 0, 3, 0, {}, {}, false},
        {6, 100, 0, 0, {}, {}, false},
        {7, 0, 2, 0, {}, {}, false},
        {8, 0, 0, 0, {0, 1}, {0, 0, 1, 0, 0}, true},
        {9, 0, 0, 300, {}, {0, 0, 0, 0, 1}, true},
        {10, 3, 0, 0, {}, {}, false},
        {11, 0, 0, 0, {0, 0, 0, 1}, {0, 0, 0, 1, 0}, true},
    };
    for (const Case& c : cases) {
        // Starting tries at 1 shows that a prize adds to it: sector 5 must end at 4, where
        // overwriting would give 3.
        int win = 0, tries = 1, points = 0;
        std::array<int, 10> items{};
        std::array<int, 5> flags{};
        const WheelPrize& prize = WHEEL_PRIZES[c.sector];
        applyWheelPrize(prize, win, tries, points, items, flags);
        EXPECT_EQ(win, c.win) << "sector " << c.sector;
        EXPECT_EQ(tries - 1, c.extraSpins) << "sector " << c.sector;
        EXPECT_EQ(points, c.points) << "sector " << c.sector;
        EXPECT_EQ(items, c.items) << "sector " << c.sector;
        EXPECT_EQ(flags, c.flags) << "sector " << c.sector;
        EXPECT_EQ(prize.savesRecord(), c.saves) << "sector " << c.sector;
    }
}

TEST(Wheel, OneSpinOnThreeMoreSpins) {
    // One spin (r = 0), landing on sector 5: three spins are left after the prize.
    ZqGenerator gen = scriptedDraws({0, 5});
    int total = drawWheelSpinCount(gen), used = 0, win = 0, points = 0;
    std::array<int, 10> items{};
    std::array<int, 5> flags{};
    ASSERT_EQ(total, 1);
    const int sector = drawWheelSector(gen);
    used += 1;
    // total goes from 1 to 4 while used stays 1.
    applyWheelPrize(WHEEL_PRIZES[sector], win, total, points, items, flags);
    EXPECT_EQ(total - used, 3);
}

}  // namespace
