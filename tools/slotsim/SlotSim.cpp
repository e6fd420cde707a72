// The slot math of one machine state (SlotSim.h).
#include "SlotSim.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

#include "Jackpot.h"
#include "PayLines.h"
#include "SlotDraw.h"
#include "SlotLevels.h"
#include "SlotSpin.h"
#include "SpinLanes.h"

namespace slotsim {

namespace {

constexpr uint64_t kSeeds = uint64_t{1} << 31;
constexpr uint64_t kChunk = uint64_t{1} << 18;
constexpr int kBlock = 256;  // a whole number of LANES

slot::GridEvaluation spinGrid(const Machine& machine, ZqGenerator& gen, uint32_t seed, int lines) {
    slot::Screen screen{};
    slot::number(gen, seed, true, machine.item, screen, nullptr);
    return slot::line0_n_win(screen, lines);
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

SpinCredit settle(bool jackpot, bool reward, int64_t multiplier) {
    SpinCredit c;
    c.jackpot = jackpot;
    c.reward = reward;
    c.jackpotReplaces = jackpot && !reward;
    c.lineMultiplier = c.jackpotReplaces ? 0 : multiplier;
    return c;
}

void Tally::add(const Tally& other) {
    spins += other.spins;
    jackpots += other.jackpots;
    rewards += other.rewards;
    jackpotOnly += other.jackpotOnly;
    paying += other.paying;
    for (size_t i = 0; i < byMultiplier.size(); ++i) byMultiplier[i] += other.byMultiplier[i];
}

uint64_t Tally::lineHits() const {
    uint64_t hits = 0;
    for (size_t m = 1; m < byMultiplier.size(); ++m) hits += byMultiplier[m];
    return hits;
}

uint64_t Tally::multiplierSum() const {
    uint64_t sum = 0;
    for (size_t m = 1; m < byMultiplier.size(); ++m) sum += m * byMultiplier[m];
    return sum;
}

double Tally::multiplierSquares() const {
    long double sum = 0;
    for (size_t m = 1; m < byMultiplier.size(); ++m)
        sum += static_cast<long double>(m * m) * byMultiplier[m];
    return static_cast<double>(sum);
}

namespace {

LineSummary summariseSpin(const Machine& machine, uint32_t seed) {
    thread_local ZqGenerator gen;
    const slot::GridEvaluation e = spinGrid(machine, gen, seed, slot::LINE_COUNT);
    LineSummary summary{e.jackpotLines, e.rewardLines, 0, {}};
    for (int w = 0; w < e.winCount; ++w) {
        const slot::LineWin& win = e.wins[w];
        const int multiplier = slot::PAY_TABLE[win.run][win.symbol];
        if (multiplier == 0) continue;
        summary.winningLines |= 1u << (win.line - 1);
        summary.multiplier[win.line - 1] = static_cast<uint16_t>(multiplier);
    }
    return summary;
}

void countSummary(const LineSummary& s, int lines, Tally& tally) {
    const uint32_t evaluated = (2u << (std::clamp(lines, 1, slot::LINE_COUNT) - 1)) - 1;
    int64_t multiplier = 0;
    for (uint32_t w = s.winningLines & evaluated; w != 0; w &= w - 1)
        multiplier += s.multiplier[std::countr_zero(w)];
    tally.count(
        settle((s.jackpotLines & evaluated) != 0, (s.rewardLines & evaluated) != 0, multiplier));
}

void countSummaryAllLines(const LineSummary& s, std::vector<Tally>& change) {
    // The credit only changes at a line that pays or that first sets a flag.
    uint32_t steps = s.winningLines | (s.jackpotLines & (0u - s.jackpotLines)) |
                     (s.rewardLines & (0u - s.rewardLines));
    // From 0 lines, which credit nothing, to 20 lines.
    SpinCredit before = settle(false, false, 0);
    change[1].count(before);
    int64_t multiplier = 0;
    for (; steps != 0; steps &= steps - 1) {
        const int line = std::countr_zero(steps);
        const uint32_t evaluated = (2u << line) - 1;
        multiplier += s.multiplier[line];
        const SpinCredit now =
            settle((s.jackpotLines & evaluated) != 0, (s.rewardLines & evaluated) != 0, multiplier);
        Tally& at = change[static_cast<size_t>(line + 1)];
        at.count(before, ~uint64_t{0});
        at.count(now);
        before = now;
    }
}

}  // namespace

void countSpin(const Machine& machine, uint32_t seed, Tally& tally) {
    countSummary(summariseSpin(machine, seed), machine.lines, tally);
}

bool vectorLanesAvailable() {
#ifdef SLOTSIM_VECTOR_LANES
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

Path fastestPath() {
    return vectorLanesAvailable() ? Path::Lanes : Path::Rules;
}

void summariseSpins(const Machine& machine, Path path, const uint32_t* seeds, int count,
                    LineSummary* out) {
#ifdef SLOTSIM_VECTOR_LANES
    if (path == Path::Lanes) {
        for (; count >= LANES; count -= LANES, seeds += LANES, out += LANES)
            summariseLanes(seeds, machine.item, out);
    }
#else
    (void)path;
#endif
    for (int i = 0; i < count; ++i) out[i] = summariseSpin(machine, seeds[i]);
}

namespace {

void addInto(Tally& into, const Tally& from) {
    into.add(from);
}

void addInto(std::vector<Tally>& into, const std::vector<Tally>& from) {
    for (size_t i = 0; i < into.size(); ++i) into[i].add(from[i]);
}

// Every seed (samples = 0) or a sample of them, spread over `threads`, each counting into its
// own copy of `empty` with count(summary, counts); the copies are added at the end. The seeds
// are summarised a block at a time, so that the vector path takes them by eights.
template <class Counts, class Count>
Counts overSeeds(const Machine& machine, Path path, uint64_t samples, uint64_t sampleSeed,
                 int threads, std::atomic<uint64_t>& done, const Counts& empty, Count count) {
    const uint64_t total = samples == 0 ? kSeeds : samples;
    std::atomic<uint64_t> nextChunk{0};
    std::vector<Counts> results(static_cast<size_t>(threads));
    auto work = [&](int index) {
        // Counted on the worker's own copy: side by side in `results`, the counts of two
        // threads would share cache lines that both write on every spin.
        Counts counts = empty;
        for (;;) {
            const uint64_t first = nextChunk.fetch_add(kChunk);
            if (first >= total) break;
            const uint64_t last = std::min(total, first + kChunk);
            // Each chunk of a sample has its own stream, so a sample does not depend on the
            // threads.
            SeedStream stream{sampleSeed ^ (first * 0x2545f4914f6cdd1dull)};
            for (uint64_t block = first; block < last; block += kBlock) {
                const int n = static_cast<int>(std::min<uint64_t>(kBlock, last - block));
                uint32_t seeds[kBlock];
                for (int i = 0; i < n; ++i)
                    seeds[i] = samples == 0 ? static_cast<uint32_t>(block + i) : stream.next();
                LineSummary summaries[kBlock];
                summariseSpins(machine, path, seeds, n, summaries);
                for (int i = 0; i < n; ++i) count(summaries[i], counts);
            }
            done.fetch_add(last - first, std::memory_order_relaxed);
        }
        results[static_cast<size_t>(index)] = std::move(counts);
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
    work(0);
    for (std::thread& t : pool) t.join();
    for (int i = 1; i < threads; ++i) addInto(results[0], results[static_cast<size_t>(i)]);
    return std::move(results[0]);
}

}  // namespace

Tally run(const Machine& machine, uint64_t samples, uint64_t sampleSeed, int threads,
          std::atomic<uint64_t>& done, Path path) {
    return overSeeds(
        machine, path, samples, sampleSeed, threads, done, Tally{},
        [&](const LineSummary& s, Tally& tally) { countSummary(s, machine.lines, tally); });
}

std::vector<Tally> runAllLines(const Machine& machine, uint64_t samples, uint64_t sampleSeed,
                               int threads, std::atomic<uint64_t>& done, Path path) {
    std::vector<Tally> tallies =
        overSeeds(machine, path, samples, sampleSeed, threads, done,
                  std::vector<Tally>(slot::LINE_COUNT + 1), countSummaryAllLines);
    for (size_t n = 2; n < tallies.size(); ++n) tallies[n].add(tallies[n - 1]);
    tallies[0] = Tally{};
    return tallies;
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
            const slot::GridEvaluation e = spinGrid(machine, gen, stream.next(), machine.lines);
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
    spinGrid(machine, gen, seed, machine.lines);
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
