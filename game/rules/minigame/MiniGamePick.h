// MiniGamePick: the pick games (treasure chests, jigsaw, flying prizes): their tries and
// their prize tables.
//
// A run draws its number of tries when the game is built; each pick then draws one entry of
// the game's table, whichever item the player picked. The order of the draws is the order of
// these calls, which is what replays a run from its seed.
#pragma once

#include <span>
#include <string>

#include "ZqGenerator.h"

inline constexpr int CHEST_PRIZES[13] = {25, 0, 9, 5, 0, 25, 0, 27, 0, 7, 0, 20, 6};
inline constexpr int JIGSAW_PRIZES[25] = {10, 20, 0,  15, 4, 0, 9, 0, 0, 0, 0, 5, 15,
                                          11, 0,  17, 15, 6, 0, 1, 0, 3, 0, 0, 0};
inline constexpr int FLYING_PRIZES[12] = {5, 10, 10, 5, 25, 10, 6, 8, 9, 35, 11, 12};

enum class PickGame { Chests, Jigsaw, Flying };

std::span<const int> pickPrizes(PickGame game);
// The most tries a run can draw: 4 chests, 15 tiles, 4 flying prizes.
int pickTriesMax(PickGame game);

// Tries of a run: 1..4 for the chests and the flying prizes, 1..15 for the jigsaw.
int drawPickTries(PickGame game, ZqGenerator& gen);
// The prize of one pick.
int drawPickPrize(PickGame game, ZqGenerator& gen);

// The revealed prize of a chest or a tile: two digits, or "XX" for nothing.
std::string pickPrizeText(int prize);
