// The slot math of one machine state (SlotSim.h).
#include "SlotSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "Jackpot.h"
#include "PayLines.h"
#include "SlotDraw.h"
#include "SlotLevels.h"
#include "SlotSpin.h"

namespace slotsim {

namespace {

constexpr uint64_t kSeeds = uint64_t{1} << 31;
constexpr uint64_t kChunk = uint64_t{1} << 18;

slot::GridEvaluation spinGrid(const Machine& machine, ZqGenerator& gen, uint32_t seed) {
    slot::Screen screen{};
    slot::number(gen, seed, true, machine.item, screen, nullptr);
    return slot::line0_n_win(screen, machine.lines);
}

// A seed stream for sampling: splitmix64, cut to the 31 bits of a spin's seed.
struct SeedStream {
    uint64_t state;
    uint32_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return static_cast<uint32_t>(z ^ (z >> 31)) & 0x7fffffffu;
    }
};

}  // namespace

void Tally::add(const Tally& other) {
    spins += other.spins;
    jackpots += other.jackpots;
    rewards += other.rewards;
    jackpotOnly += other.jackpotOnly;
    lineHits += other.lineHits;
    multiplierSum += other.multiplierSum;
    multiplierSquares += other.multiplierSquares;
    for (size_t i = 0; i < byMultiplier.size(); ++i) byMultiplier[i] += other.byMultiplier[i];
}

void countSpin(const Machine& machine, uint32_t seed, Tally& tally) {
    thread_local ZqGenerator gen;
    const slot::GridEvaluation e = spinGrid(machine, gen, seed);
    ++tally.spins;
    tally.jackpots += e.jackpot;
    tally.rewards += e.reward;
    const bool replaced = e.jackpot && !e.reward;
    tally.jackpotOnly += replaced;
    if (e.multiplier > 0 && !replaced) {
        ++tally.lineHits;
        tally.multiplierSum += static_cast<uint64_t>(e.multiplier);
        tally.multiplierSquares += static_cast<double>(e.multiplier) * e.multiplier;
        ++tally.byMultiplier[static_cast<size_t>(e.multiplier)];
    }
}

Tally run(const Machine& machine, uint64_t samples, uint64_t sampleSeed, int threads,
          std::atomic<uint64_t>& done) {
    const uint64_t total = samples == 0 ? kSeeds : samples;
    std::atomic<uint64_t> nextChunk{0};
    std::vector<Tally> tallies(static_cast<size_t>(threads));
    auto work = [&](int index) {
        // Counted on the worker's own stack: side by side in `tallies`, the counts of two
        // threads would share cache lines that both write on every spin.
        Tally tally;
        for (;;) {
            const uint64_t first = nextChunk.fetch_add(kChunk);
            if (first >= total) break;
            const uint64_t last = std::min(total, first + kChunk);
            if (samples == 0) {
                for (uint64_t seed = first; seed < last; ++seed)
                    countSpin(machine, static_cast<uint32_t>(seed), tally);
            } else {
                // Each chunk has its own stream, so a sample does not depend on the threads.
                SeedStream stream{sampleSeed ^ (first * 0x2545f4914f6cdd1dull)};
                for (uint64_t i = first; i < last; ++i) countSpin(machine, stream.next(), tally);
            }
            done.fetch_add(last - first, std::memory_order_relaxed);
        }
        tallies[static_cast<size_t>(index)] = std::move(tally);
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
    work(0);
    for (std::thread& t : pool) t.join();
    for (int i = 1; i < threads; ++i) tallies[0].add(tallies[static_cast<size_t>(i)]);
    return std::move(tallies[0]);
}

double jackpotWhenWon(const Machine& machine, double p) {
    if (p <= 0) return 0;
    // The pool of a jackpot won on the k-th spin after the last is that of k spins of growth;
    // k is geometric. The tail is cut once its weight is below 1e-12 of the whole.
    const double miss = 1.0 - p;
    double weight = p;  // chance that the k-th spin is the first to hit
    double expected = 0;
    float pool = 0;
    for (uint64_t k = 1; weight > 1e-12 * p || k < 2; ++k) {
        pool = slot::jackpotAfterSpin(pool, machine.stake(), machine.pointsBoost());
        expected += weight * slot::jackpotPayout(pool);
        weight *= miss;
        if (k > (uint64_t{1} << 40)) break;
    }
    return expected;
}

LevelWalk spinsToComplete(const Machine& machine, int walks, uint64_t seed) {
    LevelWalk result{0, 0, 0};
    if (walks <= 0) return result;
    SeedStream stream{seed};
    ZqGenerator gen;
    const int64_t cost = machine.stake();
    const int64_t points = slot::spinPoints(cost, machine.pointsBoost());
    uint64_t sum = 0;
    result.fewest = INT32_MAX;
    for (int walk = 0; walk < walks; ++walk) {
        int cityPoints = 0, level = 0, spins = 0;
        auto step = [&] { slot::levelStep(machine.city, cityPoints, level); };
        for (;;) {
            ++spins;
            cityPoints = slot::addClamped(cityPoints, points);
            step();
            const slot::Completion c = slot::cityCompletion(machine.city, level, false);
            if (c == slot::Completion::Celebrate) break;
            step();
            const slot::GridEvaluation e = spinGrid(machine, gen, stream.next());
            if (e.jackpot) step();
            if (e.jackpot || e.multiplier > 0)
                for (int coin = 0; coin < 10; ++coin) step();
            // The last city is never celebrated: it counts the spins to level 3.
            if (c == slot::Completion::LastCity) break;
        }
        sum += static_cast<uint64_t>(spins);
        result.fewest = std::min(result.fewest, spins);
        result.most = std::max(result.most, spins);
    }
    result.mean = static_cast<double>(sum) / walks;
    return result;
}

int generatorSteps(const Machine& machine, uint32_t seed) {
    ZqGenerator gen;
    spinGrid(machine, gen, seed);
    ZqGenerator replay;
    replay.seed(seed);
    for (int steps = 0; steps < 1000; ++steps) {
        if (replay.front == gen.front && replay.rear == gen.rear &&
            std::memcmp(replay.state, gen.state, sizeof gen.state) == 0)
            return steps;
        replay.next();
    }
    return -1;
}

}  // namespace slotsim
