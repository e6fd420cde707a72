// The strip build's view of the generator: every draw, every skipped run and the generator
// left behind agree with the generator stepping on its own, wherever its ring stands and
// however often the buffer fills up.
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

TEST(SlotDrawSequence, SeedingAheadMatchesSeedingAndStepping) {
    for (int steps : {0, 1, 10, 30, 31, 47, 200}) {
        const SeededAhead ahead = SeededAhead::after(steps);
        for (uint32_t seed : {0u, 1u, 20140305u, 0x7fffffffu, 0xffffffffu}) {
            ZqGenerator want;
            want.seed(seed);
            for (int i = 0; i < steps; ++i) want.next();
            ZqGenerator got;
            { DrawSequence<> sequence(got, seed, ahead); }
            expectSameGenerator(got, want, ("steps " + std::to_string(steps)).c_str());
        }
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
