// MiniGameCards: red or black cards. A run draws its number of cards when it is built; each
// draw takes one of 14 card pictures, which goes to pile A (15 coins) or pile B (11 coins).
// The player's red or black choice does not enter the draw: which pictures are red is not
// something the prize depends on.
#pragma once

#include "ZqGenerator.h"

inline constexpr int CARD_KINDS = 14;
inline constexpr int CARD_PILE_A_PRIZE = 15;
inline constexpr int CARD_PILE_B_PRIZE = 11;
inline constexpr int CARD_DRAWS_MIN = 2;
inline constexpr int CARD_DRAWS_MAX = 7;

struct Card {
    int q;       // 0..13; the picture is frame q + 6
    bool pileA;  // else pile B
    int prize;
};

// Cards of a run: 2..7.
int drawCardCount(ZqGenerator& gen);
Card drawCard(ZqGenerator& gen);
Card cardOf(int q);
