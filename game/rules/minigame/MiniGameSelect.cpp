// Mini-game prices and plays.
#include "MiniGameSelect.h"

#include <cassert>

const Price& miniGamePrice(int m) {
    assert(m >= 1 && m <= MINI_GAME_COUNT && "mini-game out of range");
    return MINI_GAME_PRICES[m - 1];
}

PlayStart startMiniGamePlay(int unlocked, int& plays) {
    if (unlocked == 0) return PlayStart::Locked;
    // A negative count (never written by the game) holds no play either.
    if (plays <= 0) return PlayStart::NoPlays;
    plays -= 1;
    return PlayStart::Started;
}
