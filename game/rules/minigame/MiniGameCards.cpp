// The card game's draws.
#include "MiniGameCards.h"

int drawCardCount(ZqGenerator& gen) {
    return static_cast<int>(gen.next() % (CARD_DRAWS_MAX - CARD_DRAWS_MIN + 1)) + CARD_DRAWS_MIN;
}

Card cardOf(int q) {
    // Cards 1, 2, 3, 10 and 13 make pile B.
    const bool pileA = !(q == 1 || q == 2 || q == 3 || q == 10 || q == 13);
    return {q, pileA, pileA ? CARD_PILE_A_PRIZE : CARD_PILE_B_PRIZE};
}

Card drawCard(ZqGenerator& gen) {
    return cardOf(static_cast<int>(gen.next() % CARD_KINDS));
}
