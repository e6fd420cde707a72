// The slot machine's reward draw.
#include "RewardRules.h"

#include <cassert>

Reward drawReward(ZqGenerator& gen, int currentCity, std::span<int, 10> itemRewarded,
                  std::span<int, 10> itemUnlocked, std::span<int, 6> miniGameRewarded,
                  std::span<int, 6> miniGameUnlocked) {
    assert(currentCity >= 1 && currentCity <= REWARD_CITY_COUNT && "city out of range");
    // City 6 reads entry 5, which is 3, so i is 0..3 and the item is one of 1..4.
    const int i = gen.nextInt(0, REWARD_ITEM_MAX[currentCity - 1]);
    if (itemRewarded[i] == 0) {
        itemRewarded[i] = 1;
        itemUnlocked[i] = 1;
        return {Reward::Kind::Item, i + 1};
    }
    // Drawn only after a repeated item: a draw made earlier would advance the generator and change
    // the values that follow.
    const int g = gen.nextInt(0, REWARD_GAME_MAX[currentCity - 1]);
    if (miniGameRewarded[g] != 0) return {Reward::Kind::MiniGameStart, g + 1};
    miniGameRewarded[g] = 1;
    miniGameUnlocked[g] = 1;
    return {Reward::Kind::MiniGameUnlock, g + 1};
}
