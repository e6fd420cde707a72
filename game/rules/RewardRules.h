// RewardRules: what a reward on the slot machine gives, by how far the player is on the map.
//
// Three reward symbols on a line give one reward after the spin. The current city bounds the
// draws: an item 1..REWARD_ITEM_MAX[c-1]+1 first; when that item was rewarded before, a
// mini-game 1..REWARD_GAME_MAX[c-1]+1 instead. The first time an item or a mini-game comes up
// it is unlocked for good; a mini-game that came up before is started at once, without
// using a bought play.
//
// The record's per-item and per-mini-game flags are passed as their plain arrays (index 0 is
// item or mini-game 1); the function sets the flags it unlocks and the page saves.
#pragma once

#include <span>

#include "ZqGenerator.h"

inline constexpr int REWARD_CITY_COUNT = 35;
// Indexed by currentCity - 1; the draw is 0 .. entry, both included.
inline constexpr int REWARD_ITEM_MAX[REWARD_CITY_COUNT] = {1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 5, 5,
                                                           5, 5, 5, 7, 7, 7, 7, 7, 8, 8, 8, 8,
                                                           8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
inline constexpr int REWARD_GAME_MAX[REWARD_CITY_COUNT] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3,
                                                           3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                           4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

struct Reward {
    enum class Kind {
        Item,            // item `number` (1..10) unlocked for the first time
        MiniGameUnlock,  // mini-game `number` (1..6) unlocked for the first time
        MiniGameStart,   // mini-game `number` came up before: start it now
    };
    Kind kind;
    int number;
};

// The reward of a spin in city currentCity (1..35). Draws one value, or two when the item
// drawn was rewarded before.
Reward drawReward(ZqGenerator& gen, int currentCity, std::span<int, 10> itemRewarded,
                  std::span<int, 10> itemUnlocked, std::span<int, 6> miniGameRewarded,
                  std::span<int, 6> miniGameUnlocked);
