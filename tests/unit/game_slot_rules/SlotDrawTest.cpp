// The draw of a spin: the reference rules, the item overrides and the order of the draws
// inside the strip build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "SlotDraw.h"

namespace {

using namespace slot;

// A grid drawn by a spin of `seed` with `item`, starting from a page-entry grid.
struct SpinFixture {
    Screen screen{};
    ReelStrips strips{};
    ZqGenerator gen;

    void enter(uint32_t seed) {
        gen.seed(seed);
        lastGaiLv(gen, screen);
    }
    void spin(uint32_t seed, int item) { number(gen, seed, true, item, screen, &strips); }
    std::array<int, 3> column(int reel) const {
        return {screen[0][reel], screen[1][reel], screen[2][reel]};
    }
};

bool sameScreen(const Screen& a, const Screen& b) {
    return std::memcmp(a, b, sizeof(Screen)) == 0;
}

TEST(SlotDraw, ReferenceOneAlwaysDrawsTheRewardSymbol) {
    ZqGenerator gen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        gen.seed(seed);
        EXPECT_EQ(gaiLv1_n(gen, 1) + 1, SYMBOL_REWARD);
        EXPECT_EQ(three_Is_gaiLv(gen, 1, 1, 7) + 1, SYMBOL_REWARD);
    }
}

// gaiLv1_n(x) repeats x as index x (1 in x) and spreads the rest evenly over the other twelve
// indices; for 13 the repeat becomes one of 2..12.
TEST(SlotDraw, ReferenceDrawFollowsItsOdds) {
    constexpr int kDraws = 120000;
    ZqGenerator gen;
    gen.seed(777);
    for (int x : {2, 5, 12, 13}) {
        int counts[SYMBOL_COUNT] = {};
        for (int i = 0; i < kDraws; ++i) {
            const int v = gaiLv1_n(gen, x);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, SYMBOL_COUNT);
            ++counts[v];
        }
        if (x < 13) {
            EXPECT_NEAR(counts[x] / double(kDraws), 1.0 / x, 0.01) << "x=" << x;
            const double other = (1.0 - 1.0 / x) / 12.0;
            for (int v = 0; v < SYMBOL_COUNT; ++v)
                if (v != x) {
                    EXPECT_NEAR(counts[v] / double(kDraws), other, 0.01) << x << "/" << v;
                }
        } else {
            // A miss gives 0..11 (12/13 x 1/12 each), a hit 2..12: index 12 only on a hit.
            EXPECT_NEAR(counts[0] / double(kDraws), 1.0 / 13, 0.01);
            EXPECT_NEAR(counts[12] / double(kDraws), 1.0 / 13 / 11, 0.002);
        }
    }
}

// The reference of each three- or four-value draw, read from what a reference of 1 gives
// (always index 1): the draw that picks 1 as its reference yields 1, any other pick rarely does.
TEST(SlotDraw, RepeatedValueIsTheReference) {
    struct Case {
        std::array<int, 4> values;  // p, q, r, s (s = 0: a three-value draw)
        bool referenceIsOne;
    };
    const Case cases[] = {
        {{1, 1, 9, 0}, true},  {{1, 9, 1, 0}, true}, {{9, 1, 1, 0}, true}, {{1, 8, 9, 0}, true},
        {{8, 1, 9, 0}, false}, {{1, 1, 8, 9}, true}, {{1, 8, 1, 9}, true}, {{1, 8, 9, 1}, true},
        {{8, 1, 1, 9}, true},  {{8, 1, 9, 1}, true}, {{8, 9, 1, 1}, true}, {{8, 8, 1, 9}, false},
        {{1, 1, 8, 8}, true},  // two pairs: u is 1 or 8; a 1 is kept, an 8 is picked again
    };
    ZqGenerator gen;
    for (const Case& c : cases) {
        int ones = 0;
        for (uint32_t seed = 0; seed < 400; ++seed) {
            gen.seed(seed);
            const auto [p, q, r, s] = c.values;
            const int v = s == 0 ? three_Is_gaiLv(gen, p, q, r) : four_Is_gaiLv(gen, p, q, r, s);
            ones += v == 1;
        }
        const std::string name = ::testing::PrintToString(c.values);
        if (c.values == std::array<int, 4>{1, 1, 8, 8}) {
            EXPECT_GT(ones, 400 * 0.5) << name;  // at least the first pick of 1
        } else if (c.referenceIsOne) {
            EXPECT_EQ(ones, 400) << name;
        } else {
            EXPECT_LT(ones, 400 * 0.2) << name;
        }
    }
}

TEST(SlotDraw, FourDistinctValuesDrawOneOfTheFirstTen) {
    ZqGenerator gen;
    std::set<int> seen;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        gen.seed(seed);
        const int v = four_Is_gaiLv(gen, 4, 7, 11, 13);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(SlotDraw, PageEntryGridMayHoldAnySymbolOnReelOne) {
    SpinFixture f;
    std::set<int> reel1;
    for (uint32_t seed = 0; seed < 500; ++seed) {
        f.enter(seed);
        for (int row = 0; row < ROWS; ++row) {
            reel1.insert(f.screen[row][1]);
            for (int reel = 1; reel <= REELS; ++reel) {
                ASSERT_GE(f.screen[row][reel], 1);
                ASSERT_LE(f.screen[row][reel], SYMBOL_COUNT);
            }
        }
    }
    EXPECT_EQ(reel1.size(), 13u);
}

TEST(SlotDraw, SpinKeepsItsRulesOverManySeeds) {
    SpinFixture f;
    f.enter(1);
    const std::set<int> reel1Allowed = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (uint32_t seed = 0; seed < 20000; ++seed) {
        f.spin(seed * 2654435761u & 0x7fffffffu, 0);
        int drawnEntry = 0;
        for (int s : f.column(1)) {
            ASSERT_TRUE(reel1Allowed.count(s)) << "reel 1 shows " << s;
            // Entry 10 is drawn once: every 8..12 on reel 1 is the same symbol.
            if (s >= 8) {
                if (drawnEntry) {
                    ASSERT_EQ(s, drawnEntry);
                }
                drawnEntry = s;
            }
        }
        for (int s : f.column(2)) ASSERT_GE(s, 1);
        const auto reel2 = f.column(2);
        if (std::count(reel2.begin(), reel2.end(), SYMBOL_WILD) > 0) {
            ASSERT_NE(f.screen[0][3], SYMBOL_WILD) << "seed " << seed;
        }
    }
}

TEST(SlotDraw, ItemsForceTheWild) {
    struct Case {
        int item;
        int row, reel;  // the forced cell; row -1: top or bottom of the reel
    };
    const Case cases[] = {{1, 1, 3}, {2, 1, 4}, {3, -1, 4}, {4, 1, 5}};
    SpinFixture f;
    f.enter(3);
    for (const Case& c : cases) {
        int tops = 0, bottoms = 0;
        for (uint32_t seed = 0; seed < 2000; ++seed) {
            f.spin(seed, c.item);
            if (c.row >= 0) {
                ASSERT_EQ(f.screen[c.row][c.reel], SYMBOL_WILD) << "item " << c.item;
            } else {
                ASSERT_TRUE(f.screen[0][4] == SYMBOL_WILD || f.screen[2][4] == SYMBOL_WILD);
                tops += f.screen[0][4] == SYMBOL_WILD;
                bottoms += f.screen[2][4] == SYMBOL_WILD;
            }
        }
        // Each side is forced on about half the spins (and may also draw the wild itself).
        if (c.row < 0) {
            EXPECT_GT(tops, 2000 * 0.45);
            EXPECT_GT(bottoms, 2000 * 0.45);
        }
    }
}

TEST(SlotDraw, BoostItemsLeaveTheDrawAlone) {
    SpinFixture plain, boosted;
    for (uint32_t seed = 100; seed < 600; ++seed) {
        plain.spin(seed, 0);
        for (int item = 5; item <= 10; ++item) {
            boosted.spin(seed, item);
            ASSERT_TRUE(sameScreen(plain.screen, boosted.screen)) << seed << " item " << item;
        }
    }
}

// The strip build, replayed draw by draw in the documented order on a second generator: one
// draw per strip position, the outcome of reel c drawn right after position 10 (20 on reel 5).
TEST(SlotDraw, StripBuildInterleavesTheOutcomeAtItsPositions) {
    for (uint32_t seed : {0u, 1u, 20140305u, 0x7fffffffu}) {
        SpinFixture f;
        f.enter(seed ^ 0x5555u);
        Screen before;
        std::memcpy(before, f.screen, sizeof(Screen));
        f.spin(seed, 3);

        ZqGenerator replay;
        replay.seed(seed);
        Screen expected;
        std::memcpy(expected, before, sizeof(Screen));
        for (int reel = 1; reel <= REELS; ++reel) {
            const int length = STRIP_LENGTH[reel];
            for (int j = 1; j <= length; ++j) {
                const int decorative = static_cast<int>(replay.next() % 13) + 1;
                if (j == OUTCOME_POSITION[reel]) {
                    if (reel == 1) lastGaiLv1(replay, expected);
                    if (reel == 2) lastGaiLv2(replay, expected);
                    if (reel == 3) lastGaiLv3(replay, expected, 3);
                    if (reel == 4) lastGaiLv4(replay, expected, 3);
                    if (reel == 5) lastGaiLv5(replay, expected, 3);
                }
                const int shown = f.strips.symbol[reel][j];
                int want = decorative;
                if (j >= 2 && j <= 4) want = before[4 - j][reel];
                if (j >= length - 2) want = expected[length - j][reel];
                EXPECT_EQ(shown, want) << "reel " << reel << " j " << j;
            }
        }
        EXPECT_TRUE(sameScreen(f.screen, expected));
        // Both generators stand at the same place: the next draws agree.
        EXPECT_EQ(f.gen.next(), replay.next());

        // Without strips the draws are skipped in blocks: the same grid, the same generator.
        ZqGenerator bare;
        Screen gridOnly{};
        number(bare, seed, true, 3, gridOnly, nullptr);
        replay.seed(seed);
        number(replay, seed, true, 3, expected, &f.strips);
        EXPECT_TRUE(sameScreen(gridOnly, expected));
        EXPECT_EQ(std::memcmp(bare.state, replay.state, sizeof bare.state), 0);
        EXPECT_EQ(bare.front, replay.front);
        EXPECT_EQ(bare.rear, replay.rear);
    }
}

// The grid alone comes from the seed's table of values, the strips from the stepped generator:
// over many seeds and every item that changes the draw, both give the same grid and leave the
// same generator.
TEST(SlotDraw, GridFromTheSeedTableMatchesTheStripBuild) {
    for (int item = 0; item <= 4; ++item) {
        for (uint32_t i = 0; i < 20000; ++i) {
            const uint32_t seed = i * 2654435761u & 0x7fffffffu;
            ZqGenerator stepped, table;
            Screen withStrips{}, gridOnly{};
            ReelStrips strips;
            number(stepped, seed, true, item, withStrips, &strips);
            number(table, seed, true, item, gridOnly, nullptr);
            ASSERT_TRUE(sameScreen(gridOnly, withStrips)) << "seed " << seed << " item " << item;
            ASSERT_EQ(std::memcmp(table.state, stepped.state, sizeof table.state), 0) << seed;
            ASSERT_EQ(table.front, stepped.front);
            ASSERT_EQ(table.rear, stepped.rear);
        }
    }
}

// Grids worked out apart from this code, by a separate replay of the documented rules: a
// change to the order or the number of draws changes them.
TEST(SlotDraw, FixedSeedsGiveFixedGrids) {
    struct Case {
        uint32_t seed;
        int item;
        int grid[ROWS][REELS];
    };
    const Case cases[] = {
        {12345, 0, {{4, 11, 12, 10, 12}, {5, 6, 4, 8, 5}, {5, 13, 7, 7, 10}}},
        {987654321, 1, {{5, 2, 11, 10, 12}, {4, 6, 3, 4, 6}, {5, 6, 3, 6, 1}}},
        {5, 3, {{5, 2, 12, 3, 4}, {5, 1, 4, 4, 11}, {5, 11, 7, 5, 10}}},
        {77, 2, {{4, 2, 6, 4, 2}, {7, 10, 6, 3, 10}, {5, 10, 9, 10, 5}}},
        {123, 4, {{7, 11, 12, 7, 6}, {7, 9, 1, 8, 3}, {2, 8, 5, 6, 5}}},
    };
    for (const Case& c : cases) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            SpinFixture f;
            f.enter(repeat);  // the grid before the spin does not matter
            f.spin(c.seed, c.item);
            for (int row = 0; row < ROWS; ++row)
                for (int reel = 1; reel <= REELS; ++reel)
                    EXPECT_EQ(f.screen[row][reel], c.grid[row][reel - 1])
                        << "seed " << c.seed << " row " << row << " reel " << reel;
        }
    }
}

TEST(SlotDraw, PageEntryStripsShowTheGridAtBothEnds) {
    SpinFixture f;
    f.enter(42);
    Screen before;
    std::memcpy(before, f.screen, sizeof(Screen));
    number(f.gen, 99, false, 1, f.screen, &f.strips);
    EXPECT_TRUE(sameScreen(before, f.screen));
    for (int reel = 1; reel <= REELS; ++reel) {
        const int n = STRIP_LENGTH[reel];
        for (int row = 0; row < ROWS; ++row) {
            EXPECT_EQ(f.strips.symbol[reel][4 - row], before[row][reel]);
            EXPECT_EQ(f.strips.symbol[reel][n - row], before[row][reel]);
        }
    }
}

TEST(SlotDraw, SeedIsTheLowBitsOfTheClock) {
    EXPECT_EQ(spinSeed(0x123456789abcdefull), 0x09abcdefu);
    EXPECT_EQ(spinSeed(0xffffffffull), 0x7fffffffu);
}

}  // namespace
