// The slot machine's symbols and its 5 x 3 grid.
//
// Symbols are numbered 1..13; three numbers have roles the rules rely on, the others (4..13)
// are paid by the pay table, 13 most. The grid `screen` is what the win evaluation reads:
// screen[r][c] is row r (0 top, 1 middle, 2 bottom) of reel c (1..5); column 0 is never used,
// so reel numbers index it directly, as everywhere else in the slot rules.
#pragma once

namespace slot {

constexpr int SYMBOL_JACKPOT = 1;  // three in a row on an active line win the pool
constexpr int SYMBOL_REWARD = 2;   // three anywhere on an active line give a reward
constexpr int SYMBOL_WILD = 3;     // stands for the line's symbol from the second reel on
constexpr int SYMBOL_COUNT = 13;

constexpr int REELS = 5;
constexpr int ROWS = 3;

using Screen = int[ROWS][REELS + 1];

}  // namespace slot
