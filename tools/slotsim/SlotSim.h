// The slot machine's math, from the rules the slot page runs.
//
// A spin's grid is a function of its seed (the low 31 bits of the clock) and the selected
// item, so a machine state has exactly 2^31 equally likely spins: `run` either goes through
// all of them or samples them, one generator per thread. What a spin credits follows the end
// of a spin (settle):
//   - line wins (the pay table x bet) plus the win bonus when they are above 0;
//   - a jackpot without a reward replaces that spin's line wins and bonus by the pool;
//   - a jackpot with a reward pays the line wins and bonus at the end of the spin and the
//     pool when the reward dialog closes.
// The hit rate is the share of spins that credit anything, each spin counted once.
// The pool a jackpot pays is not a function of the seed: it is what the spins since the last
// jackpot put in. Its expectation follows from the chance of a jackpot, with the pool's own
// float steps (jackpotWhenWon).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "LineSummary.h"

namespace slotsim {

struct Machine {
    int city = 1;
    int lines = 20;
    int bet = 1;
    int item = 0;  // 0 none, 1..4 wilds, 5..10 point boosts
    bool havePurchases = true;

    int pointsBoost() const { return item >= 5 ? item - 4 : 0; }
    int64_t stake() const { return static_cast<int64_t>(lines) * bet; }
};

// The largest line multiplier of one spin: every line a run of five 13s.
constexpr int MAX_MULTIPLIER = 20 * 5000;

// What one spin credits at one line count, from what its evaluated lines set. This is the one
// place that knows how a spin settles: everything the simulator counts goes through it.
struct SpinCredit {
    bool jackpot = false;          // the lines set the jackpot
    bool reward = false;           // the lines set the reward
    bool jackpotReplaces = false;  // a jackpot without a reward: the pool instead of the lines
    int64_t lineMultiplier = 0;    // line wins paid, in line bets (0 when the pool replaces them)

    // A spin pays when it credits line wins (and so the bonus), the pool, or both; a spin that
    // pays both is still one spin that pays.
    bool pays() const { return lineMultiplier > 0 || jackpot; }
};
SpinCredit settle(bool jackpot, bool reward, int64_t multiplier);

// Counts over a set of spins. The line multiplier is the sum of the pay-table entries of the
// winning lines, so the line wins of a spin are multiplier x bet. The counts are unsigned and
// may be added with a weight of -1 (wrapping), which the all-line-counts pass relies on.
struct Tally {
    uint64_t spins = 0;
    uint64_t jackpots = 0;               // spins that set the jackpot
    uint64_t rewards = 0;                // spins that set the reward
    uint64_t jackpotOnly = 0;            // jackpot without a reward: line wins and bonus replaced
    uint64_t paying = 0;                 // spins that credit anything
    std::vector<uint64_t> byMultiplier;  // spins paid line wins, by multiplier

    Tally() : byMultiplier(MAX_MULTIPLIER + 1) {}
    void add(const Tally& other);
    // One spin's credit, `weight` times (1, or -1 to take it back out). Inline: it runs once a
    // spin, and a call costs as much as the counting.
    void count(const SpinCredit& c, uint64_t weight = 1) {
        spins += weight;
        jackpots += c.jackpot ? weight : 0;
        rewards += c.reward ? weight : 0;
        jackpotOnly += c.jackpotReplaces ? weight : 0;
        paying += c.pays() ? weight : 0;
        if (c.lineMultiplier > 0) byMultiplier[static_cast<size_t>(c.lineMultiplier)] += weight;
    }

    // Spins paid line wins (and so the bonus), the sum of their multipliers and of its squares.
    uint64_t lineHits() const;
    uint64_t multiplierSum() const;
    double multiplierSquares() const;
};

// One spin of the machine with the given seed, counted into `tally`.
void countSpin(const Machine& machine, uint32_t seed, Tally& tally);

// How spins are summarised: the game's own rules one spin at a time, or eight spins side by
// side in vector lanes (SpinLanes.h), where the processor has them. Both give the same
// summaries, so every count is the same on either.
enum class Path { Rules, Lanes };
Path fastestPath();
void summariseSpins(const Machine& machine, Path path, const uint32_t* seeds, int count,
                    LineSummary* out);

// Every seed (samples = 0) or `samples` seeds drawn from `sampleSeed`, on `threads` threads.
// `done` counts the spins made so far, for a progress display.
Tally run(const Machine& machine, uint64_t samples, uint64_t sampleSeed, int threads,
          std::atomic<uint64_t>& done, Path path = fastestPath());

// The same for every line count at once: a spin's grid does not depend on the line count,
// which only selects the lines that are evaluated, so one pass over the seeds evaluates all
// twenty lines and counts each line count's credit. Entry n (1..20) is the tally of
// `machine` at n lines; entry 0 is empty. The bet does not enter the counts.
std::vector<Tally> runAllLines(const Machine& machine, uint64_t samples, uint64_t sampleSeed,
                               int threads, std::atomic<uint64_t>& done, Path path = fastestPath());

// The expected pool a jackpot pays when each spin hits it with chance p, the pool starting
// from 0 after the last payout and growing by the machine's spins in float.
double jackpotWhenWon(const Machine& machine, double p);

// Spins from level 0 to the spin that completes the city (it is not evaluated), walking the
// level step as often as the slot page rebuilds its labels: after the stake, at the end of the
// spin, at each of the ten coins that land when a spin pays, and when a jackpot opens.
struct LevelWalk {
    double mean = 0;
    int fewest = 0;
    int most = 0;
};
LevelWalk spinsToComplete(const Machine& machine, int walks, uint64_t seed);

// The number of generator steps of one spin's strip build, found by replaying the generator.
int generatorSteps(const Machine& machine, uint32_t seed);

}  // namespace slotsim
