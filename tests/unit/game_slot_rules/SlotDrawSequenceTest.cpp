// The strip build's views of the generator, stepped and read from the seed's table: every draw,
// every skipped run and the generator left behind agree with the generator stepping on its own,
// wherever its ring stands and however often the buffer fills up.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SlotDrawSequence.h"

namespace {

using namespace slot;

void expectSameGenerator(const ZqGenerator& got, const ZqGenerator& want, const char* what) {
    EXPECT_EQ(std::memcmp(got.state, want.state, sizeof got.state), 0) << what;
    EXPECT_EQ(got.front, want.front) << what;
    EXPECT_EQ(got.rear, want.rear) << what;
}

// The table against the generator value by value: every draw a spin can make, for seeds
// across the range, and the generator left behind after any number of draws.
TEST(SlotDrawSequence, SeedTableMatchesSeedingAndStepping) {
    constexpr int kCount = 320;
    static constexpr SeedValues<kCount> values = SeedValues<kCount>::make();
    for (uint32_t seed : {0u, 1u, 12345u, 20140305u, 0x7fffffffu, 0xffffffffu}) {
        ZqGenerator want;
        want.seed(seed);
        ZqGenerator got;
        {
            SeededDraws<kCount> draws(got, seed, values);
            for (int k = 0; k + ZqGenerator::kWords < kCount; ++k)
                ASSERT_EQ(draws.next(), want.next()) << "seed " << seed << " draw " << k;
        }
        expectSameGenerator(got, want, ("after every draw, seed " + std::to_string(seed)).c_str());
    }
    for (int skipped : {0, 1, 2, 3, 10, 30, 31, 32, 62, 210, 283, kCount - ZqGenerator::kWords}) {
        ZqGenerator want;
        want.seed(987654321u);
        for (int i = 0; i < skipped; ++i) want.next();
        ZqGenerator got;
        { SeededDraws<kCount>(got, 987654321u, values).skip(skipped); }
        expectSameGenerator(got, want, ("skipped " + std::to_string(skipped)).c_str());
        EXPECT_EQ(got.next(), want.next());
    }
}

// A script of draws: n > 0 draws n values and checks each, n < 0 skips -n.
template <int Capacity>
void runScript(const std::vector<int>& script, int stepsBefore) {
    ZqGenerator want;
    want.seed(987654321u);
    for (int i = 0; i < stepsBefore; ++i) want.next();
    ZqGenerator got = want;
    {
        DrawSequence<Capacity> sequence(got);
        for (int n : script) {
            if (n < 0) {
                sequence.skip(-n);
                for (int i = 0; i < -n; ++i) want.next();
            }
            for (int i = 0; i < n; ++i) ASSERT_EQ(sequence.next(), want.next()) << Capacity;
        }
    }
    expectSameGenerator(got, want, "after the script");
    EXPECT_EQ(got.next(), want.next());
}

TEST(SlotDrawSequence, DrawsAndSkipsMatchTheGenerator) {
    const std::vector<std::vector<int>> scripts = {
        {},                                 // nothing drawn: the ring goes back unchanged
        {1},                                //
        {-1, 2, -2, 3, -3, 4, -4, 5, -5},   // every remainder of a skip by three
        {-22, 5, -32, 7, -42, 9, -62, 4},   // a spin's pattern
        {-200, 100, -100, 600, -1000, 1},   // far past the buffer, in draws and in skips
        {30, -31, 31, -1, 32, -62, 63, 0},  // around the ring's length
    };
    for (int stepsBefore : {0, 17, 28, 30}) {
        for (const std::vector<int>& script : scripts) {
            runScript<62>(script, stepsBefore);  // the smallest: moves all the time
            runScript<70>(script, stepsBefore);
            runScript<512>(script, stepsBefore);
        }
    }
}

}  // namespace
