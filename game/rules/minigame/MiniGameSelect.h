// MiniGameSelect: the prices of the six mini-games and the use of a bought play.
//
// A mini-game m = 1..6 is unlocked once for its price and each play costs that price again
// (unlockWithCoins and buyOneWithCoins in ShopPurchase.h). The price table carries two more
// entries that no game uses; the page shows the fixed price texts.
#pragma once

#include "ShopPurchase.h"

inline constexpr int MINI_GAME_COUNT = 6;
inline constexpr Price MINI_GAME_PRICES[8] = {{290, "290"}, {290, "290"}, {290, "290"},
                                              {410, "410"}, {315, "315"}, {310, "310"},
                                              {320, "320"}, {260, "260"}};

// Price of mini-game m (1..6).
const Price& miniGamePrice(int m);

enum class PlayStart {
    Started,  // one play used: the page sets miniGameIndex = m - 1 and opens the game
    Locked,   // not unlocked: the page opens the unlock dialog
    NoPlays,  // nothing bought: "Please purchase."
};

// A tap on a play button: uses one bought play.
PlayStart startMiniGamePlay(int unlocked, int& plays);
