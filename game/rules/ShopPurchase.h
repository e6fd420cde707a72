// ShopPurchase: paying coins for an unlock, or for one more play or use.
//
// The item shop and the mini-game select page sell the same way: a thing is unlocked once
// for its price, and after that each play or use costs that price again. These functions
// change only the record fields they are handed; the page saves the record afterwards and
// decides what a refusal shows (the unlock dialog, the coin store or a message).
#pragma once

// A price and the fixed text the page shows for it.
struct Price {
    int coins;
    const char* text;
};

enum class Purchase {
    Done,          // paid; the fields are changed
    Locked,        // the thing is not unlocked yet: the page opens its unlock dialog
    ShortOfCoins,  // coins do not cover the price; nothing changed
};

// Unlocks for price coins: unlocked = 1, rewarded = 1, coins -= price. Something already
// unlocked is not charged again.
Purchase unlockWithCoins(int& coins, int& unlocked, int& rewarded, int price);

// One more play or use for price coins: count += 1, coins -= price.
Purchase buyOneWithCoins(int& coins, int unlocked, int& count, int price);
