// The coin store's packs.
#include "ShopCoinPacks.h"

#include "ShopPurchase.h"

int coinPackCoins(int pack) {
    return pack >= 1 && pack <= COIN_PACK_COUNT ? COIN_PACKS[pack - 1].coins : 0;
}

int coinPackOf(std::string_view productId) {
    for (int j = 0; j < COIN_PACK_COUNT; ++j)
        if (productId == COIN_PACKS[j].productId) return j + 1;
    return 0;
}

int coinsAfterPurchase(int coins, int pack) {
    return creditCoins(coins, coinPackCoins(pack));
}
