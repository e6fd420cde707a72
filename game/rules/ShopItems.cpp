// The item shop's prices, states and item use.
#include "ShopItems.h"

#include <cassert>

const Price& itemPrice(int k) {
    assert(k >= 1 && k <= ITEM_COUNT && "item out of range");
    return ITEM_PRICES[k - 1];
}

int itemPointsBoost(int k) {
    return k >= 5 ? k - 4 : 0;
}

ShopItemState shopItemState(int k, int coins, int unlocked, int count, int selectedItem) {
    if (unlocked == 0)
        return coins >= itemPrice(k).coins ? ShopItemState::Unlockable : ShopItemState::Locked;
    if (selectedItem == k) return ShopItemState::InUse;
    return count > 0 ? ShopItemState::Bought : ShopItemState::Unlocked;
}

ItemUse shopUseItem(int k, int unlocked, int count, int& selectedItem, int& pointsBoost) {
    if (unlocked == 0) return ItemUse::Locked;
    if (count == 0) return ItemUse::NoUses;
    if (count < 0) return ItemUse::NoChange;
    if (selectedItem == k) {
        selectedItem = 0;
        pointsBoost = 0;
        return ItemUse::Unmarked;
    }
    selectedItem = k;
    // A wild item leaves the boost as it was: a multiplier marked before keeps counting.
    if (k >= 5) pointsBoost = itemPointsBoost(k);
    return ItemUse::Marked;
}
