// The twenty pay lines, the pay table and the evaluation of a grid.
//
// A line wins with a run of equal symbols from reel 1: s1 = s2 (neither the jackpot nor the
// reward symbol), or s2 the wild after a pay symbol; the run goes on through reel 3, 4, 5
// while a symbol is s1, the one before it or the wild. Runs of the three special symbols
// pay nothing (five wilds are a winning line that pays 0). Each evaluated line also raises
// the jackpot (three 1s side by side) and the reward (three 2s anywhere on it).
//
// Amounts are 64-bit: a bet raised after a refused spin is not capped at 3, and the top
// multiplier times such a bet does not fit an int.
#pragma once

#include <cstdint>

#include "SlotSymbols.h"

namespace slot {

constexpr int LINE_COUNT = 20;

// PAY_LINES[L - 1][c - 1]: the row (0 top .. 2 bottom) line L takes on reel c.
constexpr int PAY_LINES[LINE_COUNT][REELS] = {
    {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
    {0, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1},
    {1, 2, 2, 2, 1}, {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1}, {1, 2, 0, 2, 1}, {1, 0, 2, 0, 1},
    {2, 2, 0, 2, 2}, {0, 0, 2, 0, 0}, {2, 0, 0, 0, 2}, {0, 2, 2, 2, 0}, {0, 1, 1, 1, 2}};

// PAY_TABLE[k][symbol]: the multiplier of the line bet for a run of k (2..5) of a symbol;
// zero for runs of 1, 2 and 3 and outside the table.
constexpr int PAY_TABLE[REELS + 1][SYMBOL_COUNT + 1] = {
    {},
    {},
    {0, 0, 0, 0, 1, 2, 3, 3, 5, 7, 8, 10, 15, 20},
    {0, 0, 0, 0, 3, 3, 4, 4, 10, 15, 18, 25, 40, 50},
    {0, 0, 0, 0, 4, 6, 10, 16, 24, 28, 35, 40, 50, 500},
    {0, 0, 0, 0, 10, 15, 25, 30, 40, 70, 100, 200, 500, 5000}};

// One line read from the grid.
struct LineCheck {
    bool jackpot = false;  // three jackpot symbols side by side
    bool reward = false;   // three reward symbols anywhere
    int run = 0;           // length of the winning run from reel 1, 0 = the line does not win
};

// What the active lines of a grid give.
struct LineWin {
    int line;    // 1..20
    int symbol;  // the run's symbol, s1
    int run;     // 2..5: the run covers reels 1..run of the line
};
struct GridEvaluation {
    bool jackpot = false;
    bool reward = false;
    uint32_t jackpotLines = 0;      // the evaluated lines that set the jackpot (bit L - 1)
    uint32_t rewardLines = 0;       // the evaluated lines that set the reward
    int winCount = 0;               // winning lines, in line order
    LineWin wins[LINE_COUNT] = {};  // the first winCount are set
    int64_t multiplier = 0;         // sum of the wins' multipliers: the line wins are this x bet
};

// One line: s[0..4] are its symbols on reels 1..5.
LineCheck pic(const int s[REELS]);
// The pay of one winning run at a line bet: 0 for the special symbols and runs outside 2..5.
int64_t panDuan_DeJinBi(int symbol, int run, int bet);
// Lines 1..n of the grid, in order; n is held to 0..20.
GridEvaluation line0_n_win(const Screen& screen, int n);

}  // namespace slot
