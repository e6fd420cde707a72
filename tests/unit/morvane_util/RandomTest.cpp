// The additive generator, its seeding, the bounded draws and the clock functions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>

#include "engine/services/Clock.h"
#include "morvane_random.h"

namespace {

// The generator is process-wide, so the unseeded start is checked in a child process that
// has drawn nothing yet.
TEST(Random, FirstUnseededValueIsThatOfTheBsdTable) {
    // A re-executed child starts from the program's initial state, whatever ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(zq_rand() == 0x7be9c1bdu ? 0 : 1), testing::ExitedWithCode(0), "");
}

// Values of an independent model of the generator: first three draws, the 31st (the first
// after the front position wraps) and the 40th.
TEST(Random, SeededSequencesAreFixed) {
    struct Case {
        uint32_t seed;
        uint32_t expected[5];
    };
    const Case cases[] = {
        {1, {0x45b4958e, 0x53a1dd3b, 0x799e1850, 0x3da4c6e5, 0x551edaa2}},
        {12345, {0x204a6d66, 0x73ba43d3, 0x7b4c03a8, 0x546f1f55, 0x5eb78e0e}},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 2; ++run) {
            zq_srand(c.seed);
            uint32_t v[40];
            for (uint32_t& x : v) x = zq_rand();
            EXPECT_EQ(v[0], c.expected[0]) << c.seed;
            EXPECT_EQ(v[1], c.expected[1]) << c.seed;
            EXPECT_EQ(v[2], c.expected[2]) << c.seed;
            EXPECT_EQ(v[30], c.expected[3]) << c.seed;
            EXPECT_EQ(v[39], c.expected[4]) << c.seed;
        }
    }
}

TEST(Random, IntegerDrawsStayInTheirBoundsInEitherOrder) {
    zq_srand(7);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(zq_rand_int(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = zq_rand_int(7, 3);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 0; i < 100; ++i) {
        const int v = zq_rand_int(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
    }
    // The whole int range: the span wraps to 0 and must not be used as a divisor.
    zq_rand_int(INT_MIN, INT_MAX);
}

TEST(Random, FloatDrawsAreThousandthsWithinTheBounds) {
    zq_srand(99);
    EXPECT_EQ(zq_rand_float(0.5f, 0.5f), 0.5f);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float v = zq_rand_float(1.0f, 0.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const double thousandths = static_cast<double>(v) * 1000.0;
        EXPECT_NEAR(thousandths, std::round(thousandths), 1e-3);
        seen.insert(static_cast<int>(std::round(thousandths)));
    }
    EXPECT_GT(seen.size(), 500u);
    // Bounds far beyond the int range of thousandths stay defined and within the bounds.
    const float huge = zq_rand_float(-1e30f, 1e30f);
    EXPECT_GE(huge, -1e30f);
    EXPECT_LE(huge, 1e30f);
}

// Draws after a fixed seed are part of what replays and the game's rules rely on.
TEST(Random, DrawsAfterSeedOneArePinned) {
    zq_srand(1);
    const int ints[] = {71, 60, 49, 55};
    for (int expected : ints) EXPECT_EQ(zq_rand_int(1, 100), expected);
    const float floats[] = {0.176f, 0.263f, 0.550f, 0.386f};
    for (float expected : floats) EXPECT_FLOAT_EQ(zq_rand_float(0.0f, 1.0f), expected);
}

// The bounds are scaled in single precision: 0.701 is 701 thousandths, so it can be drawn
// (scaled in double it is 700.99..., and the top thousandth would never come).
TEST(Random, FloatBoundsAreScaledInSinglePrecision) {
    zq_srand(3);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(zq_rand_float(0.7f, 0.701f));
    EXPECT_EQ(seen, (std::set<float>{0.7f, 0.701f}));
}

class ClockTest : public testing::Test {
protected:
    void TearDown() override { engine::Clock::useSystemTime(); }
};

TEST_F(ClockTest, NowIsMicrosecondsOfTheEngineClock) {
    engine::Clock::setTime({1393999689, 123456});
    EXPECT_EQ(zq_now(), 1393999689123456ull);
    EXPECT_DOUBLE_EQ(zq_now_sec(), 1393999689.123456);

    zq_srand_now();
    const uint32_t first = zq_rand();
    zq_srand(static_cast<uint32_t>(1393999689123456ull) & 0x7FFFFFFFu);
    EXPECT_EQ(first, zq_rand());
}

TEST_F(ClockTest, DateTimeIsTheLocalTimeOfTheCurrentSecond) {
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    engine::Clock::setTime({1394003289, 999999});  // 2014-03-05 07:08:09 UTC
    const ZQ_DATETIME t;
    EXPECT_EQ(t.toDateString(), "2014-03-05");
    EXPECT_EQ(t.toDateTimeString(), "2014-03-05 07:08:09");
    if (oldTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
