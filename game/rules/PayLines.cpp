// Evaluation of the pay lines (rules in PayLines.h).
#include "PayLines.h"

#include <algorithm>

namespace slot {

LineCheck pic(const int s[REELS]) {
    LineCheck check;
    for (int first = 0; first + 2 < REELS; ++first)
        if (s[first] == SYMBOL_JACKPOT && s[first + 1] == SYMBOL_JACKPOT &&
            s[first + 2] == SYMBOL_JACKPOT)
            check.jackpot = true;
    check.reward = std::count(s, s + REELS, SYMBOL_REWARD) >= 3;

    const bool special = s[0] == SYMBOL_JACKPOT || s[0] == SYMBOL_REWARD;
    const bool wins = !special && (s[1] == s[0] || s[1] == SYMBOL_WILD);
    if (!wins) return check;
    int run = 2;
    while (run < REELS && (s[run] == s[0] || s[run] == s[run - 1] || s[run] == SYMBOL_WILD)) ++run;
    check.run = run;
    return check;
}

int64_t panDuan_DeJinBi(int symbol, int run, int bet) {
    if (symbol < 1 || symbol > SYMBOL_COUNT || run < 2 || run > REELS) return 0;
    return static_cast<int64_t>(PAY_TABLE[run][symbol]) * bet;
}

GridEvaluation line0_n_win(const Screen& screen, int n) {
    GridEvaluation result;
    n = std::clamp(n, 0, LINE_COUNT);
    for (int line = 1; line <= n; ++line) {
        int s[REELS];
        for (int reel = 1; reel <= REELS; ++reel)
            s[reel - 1] = screen[PAY_LINES[line - 1][reel - 1]][reel];
        const LineCheck check = pic(s);
        result.jackpot |= check.jackpot;
        result.reward |= check.reward;
        if (check.run == 0) continue;
        result.wins[result.winCount++] = {line, s[0], check.run};
        result.multiplier += panDuan_DeJinBi(s[0], check.run, 1);
    }
    return result;
}

}  // namespace slot
