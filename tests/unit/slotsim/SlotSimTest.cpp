// The slot simulator's counts: a spin that pays twice is one hit, and the pass over every line
// count gives each line count what a pass of its own gives.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "SlotDraw.h"
#include "SlotSim.h"
#include "SpinLanes.h"
#include "SpinSettlement.h"

namespace {

using slotsim::Machine;
using slotsim::Tally;

void expectSameTally(const Tally& got, const Tally& want, const std::string& what) {
    EXPECT_EQ(got.spins, want.spins) << what;
    EXPECT_EQ(got.jackpots, want.jackpots) << what;
    EXPECT_EQ(got.rewards, want.rewards) << what;
    EXPECT_EQ(got.jackpotOnly, want.jackpotOnly) << what;
    EXPECT_EQ(got.paying, want.paying) << what;
    EXPECT_EQ(got.byMultiplier, want.byMultiplier) << what;
}

// These spins set the jackpot and the reward and win lines: they pay the lines and the bonus at
// the end of the spin and the pool when the reward closes, two payouts of one spin.
TEST(SlotSim, SpinPayingLinesAndThePoolIsOneHit) {
    const Machine machine;  // city 1, 20 lines, bet 1, no item
    Tally tally;
    for (uint32_t seed : {9316u, 9989u, 12283u}) slotsim::countSpin(machine, seed, tally);
    EXPECT_EQ(tally.spins, 3u);
    EXPECT_EQ(tally.jackpots, 3u);
    EXPECT_EQ(tally.rewards, 3u);
    EXPECT_EQ(tally.lineHits(), 3u);
    EXPECT_EQ(tally.jackpotOnly, 0u);
    EXPECT_EQ(tally.paying, 3u);
}

// A sample of seeds counted once for all line counts and once for each: the same counts, the
// line counts where a jackpot stands without the reward that a later line brings included.
TEST(SlotSim, AllLineCountsInOnePassMatchOnePassEach) {
    constexpr uint64_t kSamples = 60000;
    for (int item : {0, 3}) {
        Machine machine;
        machine.item = item;
        std::atomic<uint64_t> done{0};
        const std::vector<Tally> all = slotsim::runAllLines(machine, kSamples, 7, 2, done);
        ASSERT_EQ(all.size(), 21u);
        uint64_t replacedAtSomeCount = 0;
        for (int lines = 1; lines <= 20; ++lines) {
            Machine one = machine;
            one.lines = lines;
            const Tally want = slotsim::run(one, kSamples, 7, 2, done);
            expectSameTally(
                all[static_cast<size_t>(lines)], want,
                "item " + std::to_string(item) + ", " + std::to_string(lines) + " lines");
            replacedAtSomeCount += want.jackpotOnly;
        }
        EXPECT_GT(replacedAtSomeCount, 0u);
    }
}

// The vector lanes against the game's rules, spin by spin, over seeds spread across the whole
// range: the same lines set the jackpot and the reward, the same lines pay the same. Item 3
// draws once more on reel 4; the others force the wild without a draw.
TEST(SlotSim, VectorLanesSummariseEverySpinAsTheRulesDo) {
    if (!slotsim::vectorLanesAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
    struct Case {
        int item;
        uint32_t seeds;
    };
    const Case cases[] = {{0, 2000000}, {1, 250000}, {2, 250000}, {3, 250000}, {4, 250000}};
    constexpr int kBlock = 64;
    for (const Case& c : cases) {
        Machine machine;
        machine.item = c.item;
        const uint32_t stride = 0x7fffffffu / c.seeds;
        for (uint32_t first = 0; first < c.seeds; first += kBlock) {
            uint32_t seeds[kBlock];
            for (uint32_t i = 0; i < kBlock; ++i) seeds[i] = (first + i) * stride + (i & 7);
            slotsim::LineSummary rules[kBlock], lanes[kBlock];
            slotsim::summariseSpins(machine, slotsim::Path::Rules, seeds, kBlock, rules);
            slotsim::summariseSpins(machine, slotsim::Path::Lanes, seeds, kBlock, lanes);
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ(std::memcmp(&rules[i], &lanes[i], sizeof rules[i]), 0)
                    << "seed " << seeds[i] << " item " << c.item << ": jackpot lines "
                    << rules[i].jackpotLines << " / " << lanes[i].jackpotLines << ", reward lines "
                    << rules[i].rewardLines << " / " << lanes[i].rewardLines << ", paying lines "
                    << rules[i].winningLines << " / " << lanes[i].winningLines;
        }
    }
}

// The simulator counts a spin's credit its own way, for speed; the game books it through the
// settlement (SpinSettlement.h). Over many seeds both agree on every count.
TEST(SlotSim, TalliesEqualTheSettlements) {
    for (int item : {0, 3}) {
        Machine machine;
        machine.item = item;
        Tally tally;
        uint64_t jackpots = 0, rewards = 0, jackpotOnly = 0, lineHits = 0, multipliers = 0,
                 paying = 0;
        for (uint32_t seed = 0; seed < 40000; ++seed) {
            slotsim::countSpin(machine, seed * 53617u, tally);
            ZqGenerator gen;
            slot::Screen grid{};
            slot::number(gen, seed * 53617u, true, machine.item, grid, nullptr);
            slot::SpinFields fields;
            fields.lines = machine.lines;
            fields.bet = machine.bet;
            fields.jackpotPool = 1000;
            const slot::SpinChanges spin = slot::settleSpin(fields, grid, machine.havePurchases);
            const slot::SpinFields& evaluated = spin.steps[2].after;
            jackpots += evaluated.jackpotPending;
            rewards += evaluated.rewardPending;
            jackpotOnly += evaluated.jackpotPending && !evaluated.rewardPending;
            bool credited = false;
            for (const slot::SpinChange& step : spin.all()) {
                for (const slot::SpinCoins& c : step.entries()) {
                    credited |= c.amount > 0;
                    if (c.reason == CoinReason::LineWin) {
                        ++lineHits;
                        multipliers += static_cast<uint64_t>(c.amount / machine.bet);
                    }
                }
            }
            paying += credited;
        }
        SCOPED_TRACE(item);
        EXPECT_EQ(tally.jackpots, jackpots);
        EXPECT_EQ(tally.rewards, rewards);
        EXPECT_EQ(tally.jackpotOnly, jackpotOnly);
        EXPECT_EQ(tally.lineHits(), lineHits);
        EXPECT_EQ(tally.multiplierSum(), multipliers);
        EXPECT_EQ(tally.paying, paying);
        EXPECT_GT(lineHits, 0u);
    }
}

}  // namespace
