// Evaluation of the pay lines (rules in PayLines.h).
#include "PayLines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace slot {

namespace {

// LINES_THROUGH[c][r]: the lines (bit L - 1) that take row r on reel c. The grid is read
// cell by cell into such sets, so that one bit operation tests all twenty lines: most lines
// of a grid neither win nor carry a flag, and a branch per line would guess wrong on each
// one that does.
constexpr auto LINES_THROUGH = [] {
    std::array<std::array<uint32_t, ROWS>, REELS + 1> lines{};
    for (int i = 0; i < LINE_COUNT; ++i)
        for (int reel = 1; reel <= REELS; ++reel) lines[reel][PAY_LINES[i][reel - 1]] |= 1u << i;
    return lines;
}();

constexpr uint32_t linesIf(bool condition, uint32_t lines) {
    return -static_cast<uint32_t>(condition) & lines;
}

// The lines in at least three of the five sets, counted bit by bit.
constexpr uint32_t inThreeOf(const uint32_t (&sets)[REELS + 1]) {
    uint32_t ones = 0, twos = 0, fours = 0;
    for (int reel = 1; reel <= REELS; ++reel) {
        const uint32_t carry = ones & sets[reel];
        ones ^= sets[reel];
        fours |= twos & carry;
        twos ^= carry;
    }
    return fours | (twos & ones);
}

// The run of a line that wins (s[0], s[1] start it): it goes on through reel 3, 4, 5 while a
// symbol is s[0], the one before it or the wild.
int runOf(const int s[REELS]) {
    int run = 2;
    while (run < REELS && (s[run] == s[0] || s[run] == s[run - 1] || s[run] == SYMBOL_WILD)) ++run;
    return run;
}

}  // namespace

LineCheck pic(const int s[REELS]) {
    // Line 1 is the middle row: the line alone on a grid of its own.
    Screen screen{};
    for (int reel = 1; reel <= REELS; ++reel) screen[1][reel] = s[reel - 1];
    const GridEvaluation e = line0_n_win(screen, 1);
    return {e.jackpot, e.reward, e.winCount > 0 ? e.wins[0].run : 0};
}

int64_t panDuan_DeJinBi(int symbol, int run, int bet) {
    if (symbol < 1 || symbol > SYMBOL_COUNT || run < 2 || run > REELS) return 0;
    return static_cast<int64_t>(PAY_TABLE[run][symbol]) * bet;
}

GridEvaluation line0_n_win(const Screen& screen, int n) {
    const uint32_t active = (1u << std::clamp(n, 0, LINE_COUNT)) - 1;

    // The lines whose cells on reel c hold the jackpot or the reward symbol.
    uint32_t jackpotOn[REELS + 1] = {}, rewardOn[REELS + 1] = {};
#pragma GCC unroll 5
    for (int reel = 1; reel <= REELS; ++reel)
#pragma GCC unroll 3
        for (int row = 0; row < ROWS; ++row) {
            const int symbol = screen[row][reel];
            jackpotOn[reel] |= linesIf(symbol == SYMBOL_JACKPOT, LINES_THROUGH[reel][row]);
            rewardOn[reel] |= linesIf(symbol == SYMBOL_REWARD, LINES_THROUGH[reel][row]);
        }
    const uint32_t jackpotLines =
        jackpotOn[3] & ((jackpotOn[1] & jackpotOn[2]) | (jackpotOn[2] & jackpotOn[4]) |
                        (jackpotOn[4] & jackpotOn[5]));

    // A line wins with s1 = s2 or s2 the wild, s1 being neither the jackpot nor the reward
    // symbol: one test for each pair of cells on reels 1 and 2, for all lines through both.
    uint32_t winning = 0;
#pragma GCC unroll 3
    for (int row1 = 0; row1 < ROWS; ++row1) {
        const int s1 = screen[row1][1];
        const bool special = s1 == SYMBOL_JACKPOT || s1 == SYMBOL_REWARD;
#pragma GCC unroll 3
        for (int row2 = 0; row2 < ROWS; ++row2) {
            const int s2 = screen[row2][2];
            winning |= linesIf(!special && (s2 == s1 || s2 == SYMBOL_WILD),
                               LINES_THROUGH[1][row1] & LINES_THROUGH[2][row2]);
        }
    }

    GridEvaluation result;
    result.jackpotLines = jackpotLines & active;
    result.rewardLines = inThreeOf(rewardOn) & active;
    result.jackpot = result.jackpotLines != 0;
    result.reward = result.rewardLines != 0;
    for (winning &= active; winning != 0; winning &= winning - 1) {
        const int i = std::countr_zero(winning);
        int s[REELS];
        for (int reel = 1; reel <= REELS; ++reel)
            s[reel - 1] = screen[PAY_LINES[i][reel - 1]][reel];
        const int run = runOf(s);
        result.wins[result.winCount++] = {i + 1, s[0], run};
        result.multiplier += PAY_TABLE[run][s[0]];
    }
    return result;
}

}  // namespace slot
