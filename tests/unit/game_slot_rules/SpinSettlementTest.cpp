// A spin as a value: its steps in order with the coins each books, and the end of a spin that a
// kill cut off, settled from any record the spin can leave behind.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "SpinSettlement.h"

namespace {

using namespace slot;

using Row = std::array<int, 5>;
// Rows that read as nothing on any line: no two neighbours share a symbol.
constexpr Row kTop = {8, 9, 10, 11, 12};
constexpr Row kBottom = {13, 12, 11, 10, 9};

// `lines` lines (1 the middle row, 2 the top, 3 the bottom) at bet 10.
SpinFields machine(int lines = 1) {
    SpinFields f;
    f.lines = lines;
    f.bet = 10;
    f.jackpotPool = 1234.9f;
    f.lastWin = 7;
    return f;
}

void put(Screen& grid, const Row& top, const Row& middle, const Row& bottom) {
    for (int c = 1; c <= REELS; ++c) {
        const auto i = static_cast<size_t>(c - 1);
        grid[0][c] = top[i];
        grid[1][c] = middle[i];
        grid[2][c] = bottom[i];
    }
}

std::vector<SpinStep> stepsOf(const SpinChanges& spin) {
    std::vector<SpinStep> steps;
    for (const SpinChange& s : spin.all()) steps.push_back(s.step);
    return steps;
}

std::vector<SpinCoins> coinsOf(std::span<const SpinChange> steps) {
    std::vector<SpinCoins> coins;
    for (const SpinChange& s : steps)
        for (const SpinCoins& c : s.entries()) coins.push_back(c);
    return coins;
}

struct Case {
    const char* what;
    int lines;
    Row top, middle, bottom;
    std::vector<SpinStep> steps;  // after Stake, Drawn, Evaluate
    std::vector<SpinCoins> coins;
};

// The pool is 1234.9 and a stake of 10 adds 0.5 to it, one of 30 adds 1.5.
const Case kCases[] = {
    {"no win", 1, kTop, {9, 10, 11, 12, 13}, kBottom, {}, {{-10, CoinReason::SpinCost}}},
    {"a line win and its bonus",
     1,
     kTop,
     {13, 13, 13, 13, 13},
     kBottom,
     {SpinStep::Payout},
     {{-10, CoinReason::SpinCost}, {50000, CoinReason::LineWin}, {50, CoinReason::WinBonus}}},
    {"the jackpot replaces the line wins",
     1,
     kTop,
     {7, 7, 1, 1, 1},
     kBottom,
     {SpinStep::Jackpot},
     {{-10, CoinReason::SpinCost}, {1235, CoinReason::Jackpot}}},
    {"a reward with a line win",
     1,
     kTop,
     {5, 5, 2, 2, 2},
     kBottom,
     {SpinStep::Payout},
     {{-10, CoinReason::SpinCost}, {20, CoinReason::LineWin}, {50, CoinReason::WinBonus}}},
    {"a reward keeps the line wins, and the jackpot follows",
     3,
     {2, 5, 2, 9, 2},
     {6, 1, 1, 1, 6},
     {5, 5, 13, 12, 11},
     {SpinStep::Payout, SpinStep::Jackpot},
     {{-30, CoinReason::SpinCost},
      {20, CoinReason::LineWin},
      {50, CoinReason::WinBonus},
      {1236, CoinReason::Jackpot}}},
    {"a jackpot and a reward without line wins",
     2,
     {2, 5, 2, 9, 2},
     {6, 1, 1, 1, 6},
     kBottom,
     {SpinStep::Jackpot},
     {{-20, CoinReason::SpinCost}, {1235, CoinReason::Jackpot}}},
    {"a winning line that pays nothing has no bonus",
     1,
     kTop,
     {3, 3, 3, 3, 3},
     kBottom,
     {},
     {{-10, CoinReason::SpinCost}}},
};

TEST(SpinSettlement, ASpinsStepsAndTheirCoinsInOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Screen grid{};
        put(grid, c.top, c.middle, c.bottom);
        const SpinChanges spin = settleSpin(machine(c.lines), grid, true);
        std::vector<SpinStep> want = {SpinStep::Stake, SpinStep::Drawn, SpinStep::Evaluate};
        want.insert(want.end(), c.steps.begin(), c.steps.end());
        EXPECT_EQ(stepsOf(spin), want);
        EXPECT_EQ(coinsOf(spin.all()), c.coins);
        // Whatever it paid, nothing is left due, and cost x (1 + 1) points were added.
        const SpinFields end = spin.steps[spin.count - 1].after;
        EXPECT_EQ(end.spinWin, 0);
        EXPECT_FALSE(end.jackpotPending);
        EXPECT_EQ(end.cityPoints, 20 * c.lines);
        EXPECT_EQ(pendingSteps(end, true).count, 0);
    }
}

TEST(SpinSettlement, TheStepsFieldsFollowThePage) {
    Screen grid{};
    put(grid, kTop, {7, 7, 1, 1, 1}, kBottom);  // a run of two 7s (3 x bet) and the jackpot
    const SpinChanges spin = settleSpin(machine(), grid, false);
    const SpinFields& evaluated = spin.steps[2].after;
    EXPECT_TRUE(evaluated.jackpotPending);
    EXPECT_EQ(evaluated.spinWin, 30 + 150) << "the bonus without a purchase service";
    EXPECT_EQ(evaluated.lastWin, 180);
    EXPECT_EQ(evaluated.totalWon, 30) << "line wins only, though the jackpot replaces them";
    const SpinFields& paid = spin.steps[3].after;
    EXPECT_EQ(paid.jackpotPool, 0.f);
    EXPECT_EQ(paid.lastWin, 1235);
    EXPECT_EQ(paid.totalWon, 30);
}

// A kill may leave any record the spin saves on its way; the next start settles what is due.
// Whichever record it finds, what was booked before the kill and what the start books are the
// spin's own entries, in the spin's order: the same reasons as when nothing cut it off.
TEST(SpinSettlement, AKilledSpinIsSettledAsItWouldHaveEnded) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Screen grid{};
        put(grid, c.top, c.middle, c.bottom);
        const SpinChanges spin = settleSpin(machine(c.lines), grid, true);
        const std::vector<SpinCoins> live = coinsOf(spin.all());
        // Killed after the evaluation or later (before it, the spin has nothing due yet): the
        // record after each step, with the number of steps it holds.
        std::vector<std::pair<SpinFields, size_t>> saved;
        for (int k = 2; k < spin.count; ++k) {
            saved.push_back({spin.steps[k].after, static_cast<size_t>(k + 1)});
            // The page clears the reward when its dialog opens, after the win is paid.
            if (spin.steps[k].step == SpinStep::Payout && spin.steps[k].after.rewardPending) {
                SpinFields shown = spin.steps[k].after;
                shown.rewardPending = false;
                saved.push_back({shown, static_cast<size_t>(k + 1)});
            }
        }
        for (const auto& [fields, stepsDone] : saved) {
            SCOPED_TRACE(stepsDone);
            std::vector<SpinCoins> booked = coinsOf(spin.all().first(stepsDone));
            const SpinChanges due = pendingSteps(fields, true);
            const std::vector<SpinCoins> rest = coinsOf(due.all());
            booked.insert(booked.end(), rest.begin(), rest.end());
            EXPECT_EQ(booked, live);
            if (due.count > 0) {
                EXPECT_EQ(due.steps[due.count - 1].after.spinWin, 0);
                EXPECT_FALSE(due.steps[due.count - 1].after.jackpotPending);
            }
        }
    }
}

TEST(SpinSettlement, WhatARecordLeavesDue) {
    struct Due {
        const char* what;
        int spinWin;
        bool jackpot, reward;
        std::vector<SpinCoins> coins;
    };
    const Due cases[] = {
        {"nothing", 0, false, false, {}},
        {"a win and its bonus",
         90,
         false,
         false,
         {{40, CoinReason::LineWin}, {50, CoinReason::WinBonus}}},
        {"a jackpot alone", 0, true, false, {{1234, CoinReason::Jackpot}}},
        {"a jackpot replaces a win", 90, true, false, {{1234, CoinReason::Jackpot}}},
        {"with a reward both are paid",
         90,
         true,
         true,
         {{40, CoinReason::LineWin}, {50, CoinReason::WinBonus}, {1234, CoinReason::Jackpot}}},
        // A record no spin of this game leaves: the whole of it is paid, never more.
        {"a win smaller than a bonus", 20, false, false, {{20, CoinReason::WinBonus}}},
    };
    for (const Due& c : cases) {
        SCOPED_TRACE(c.what);
        SpinFields f = machine();
        f.spinWin = c.spinWin;
        f.jackpotPending = c.jackpot;
        f.rewardPending = c.reward;
        EXPECT_EQ(coinsOf(pendingSteps(f, true).all()), c.coins);
    }
}

}  // namespace
