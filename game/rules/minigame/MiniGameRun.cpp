// The mini-game frame's rules.
#include "MiniGameRun.h"

MiniGame miniGameOf(int miniGameIndex) {
    if (miniGameIndex < 0 || miniGameIndex > 5) return MiniGame::Chests;
    return static_cast<MiniGame>(miniGameIndex);
}

MiniGameResults miniGameResults(int miniGameWin, std::span<const int, 5> miniGameFlags) {
    MiniGameResults r;
    // Entry 0 of the flags is never read.
    for (int flag = 1; flag <= 4; ++flag)
        if (miniGameFlags[flag] != 0) r.icons[r.iconCount++] = flag;
    r.nothingWon = miniGameWin == 0 && r.iconCount == 0;
    // With no coins but flag 4 set, both booleans stay false and the icon alone makes the win
    // panel.
    r.coinRow = miniGameWin > 0;
    return r;
}
