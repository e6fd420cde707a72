// Coin purchases shared by the item shop and the mini-game select page.
#include "ShopPurchase.h"

Purchase unlockWithCoins(int& coins, int& unlocked, int& rewarded, int price) {
    // Tested before the price, so an unlocked thing gives Done even when coins are below it.
    if (unlocked != 0) return Purchase::Done;
    if (coins < price) return Purchase::ShortOfCoins;
    unlocked = 1;
    rewarded = 1;
    coins -= price;
    return Purchase::Done;
}

Purchase buyOneWithCoins(int& coins, int unlocked, int& count, int price) {
    if (unlocked == 0) return Purchase::Locked;
    if (coins < price) return Purchase::ShortOfCoins;
    count += 1;
    coins -= price;
    return Purchase::Done;
}
