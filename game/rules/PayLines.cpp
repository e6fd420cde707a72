// Evaluation of the pay lines (rules in PayLines.h).
#include "PayLines.h"

namespace slot {

namespace {

// One line, with the flags computed without branches: a grid is evaluated on every spin of
// the simulator, and most lines neither win nor carry a flag.
inline LineCheck checkLine(const int s[REELS]) {
    const bool j0 = s[0] == SYMBOL_JACKPOT, j1 = s[1] == SYMBOL_JACKPOT,
               j2 = s[2] == SYMBOL_JACKPOT, j3 = s[3] == SYMBOL_JACKPOT,
               j4 = s[4] == SYMBOL_JACKPOT;
    const int rewards = (s[0] == SYMBOL_REWARD) + (s[1] == SYMBOL_REWARD) +
                        (s[2] == SYMBOL_REWARD) + (s[3] == SYMBOL_REWARD) + (s[4] == SYMBOL_REWARD);
    LineCheck check;
    check.jackpot = (j0 & j1 & j2) | (j1 & j2 & j3) | (j2 & j3 & j4);
    check.reward = rewards >= 3;
    const bool special = s[0] == SYMBOL_JACKPOT || s[0] == SYMBOL_REWARD;
    if (special || (s[1] != s[0] && s[1] != SYMBOL_WILD)) return check;
    int run = 2;
    while (run < REELS && (s[run] == s[0] || s[run] == s[run - 1] || s[run] == SYMBOL_WILD)) ++run;
    check.run = run;
    return check;
}

}  // namespace

LineCheck pic(const int s[REELS]) {
    return checkLine(s);
}

int64_t panDuan_DeJinBi(int symbol, int run, int bet) {
    if (symbol < 1 || symbol > SYMBOL_COUNT || run < 2 || run > REELS) return 0;
    return static_cast<int64_t>(PAY_TABLE[run][symbol]) * bet;
}

GridEvaluation line0_n_win(const Screen& screen, int n) {
    GridEvaluation result;
    bool jackpot = false, reward = false;
    // Unrolled, the rows of PAY_LINES become fixed offsets into the grid.
#pragma GCC unroll 20
    for (int line = 1; line <= LINE_COUNT; ++line) {
        if (line > n) break;
        int s[REELS];
        for (int reel = 1; reel <= REELS; ++reel)
            s[reel - 1] = screen[PAY_LINES[line - 1][reel - 1]][reel];
        const LineCheck check = checkLine(s);
        jackpot |= check.jackpot;
        reward |= check.reward;
        if (check.run == 0) continue;
        result.wins[result.winCount++] = {line, s[0], check.run};
        result.multiplier += PAY_TABLE[check.run][s[0]];
    }
    result.jackpot = jackpot;
    result.reward = reward;
    return result;
}

}  // namespace slot
