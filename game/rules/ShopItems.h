// ShopItems: the ten items of the item shop, their prices, their states and what using one
// sets on the slot machine.
//
// Items are numbered k = 1..10. Items 1..4 force a wild onto a reel cell; items 5..10
// multiply the city points by 2, 4, ... 64 (pointsBoost 1..6). One price serves both the
// unlock and each use bought; the page shows the fixed price texts.
#pragma once

#include "ShopPurchase.h"

inline constexpr int ITEM_COUNT = 10;
inline constexpr Price ITEM_PRICES[ITEM_COUNT] = {
    {310, "310"}, {265, "265"}, {213, "213"},   {158, "158"},   {275, "275"},
    {456, "456"}, {735, "735"}, {1335, "1335"}, {2510, "2510"}, {4650, "4650"}};

// Price of item k (1..10).
const Price& itemPrice(int k);

// The pointsBoost that item k sets while it is in use: k - 4 for the multipliers, 0 for the
// wild items.
int itemPointsBoost(int k);

enum class ShopItemState {
    Locked,      // not unlocked, and coins do not cover the unlock
    Unlockable,  // not unlocked, and coins cover the unlock
    Unlocked,    // unlocked, no use owned
    Bought,      // uses owned, not in use
    InUse,       // the item the slot machine uses
};

ShopItemState shopItemState(int k, int coins, int unlocked, int count, int selectedItem);

enum class ItemUse {
    Locked,    // not unlocked: the page opens the unlock dialog
    NoUses,    // nothing owned: "Please purchase."
    NoChange,  // a negative count: nothing to use (the page hides the marker if none is in use)
    Marked,    // now in use: selectedItem = k
    Unmarked,  // was in use, now none is: selectedItem = 0, pointsBoost = 0
};

// A tap on item k's use button. Marking a multiplier sets its boost; marking a wild item
// leaves pointsBoost as it was.
ItemUse shopUseItem(int k, int unlocked, int count, int& selectedItem, int& pointsBoost);
