// The coin store's packs.
#include "ShopCoinPacks.h"

int coinPackCoins(int pack) {
    return pack >= 1 && pack <= COIN_PACK_COUNT ? COIN_PACKS[pack - 1].coins : 0;
}

int coinPackOf(std::string_view productId) {
    for (int j = 0; j < COIN_PACK_COUNT; ++j)
        if (productId == COIN_PACKS[j].productId) return j + 1;
    return 0;
}

CoinCountUpStep coinCountUpStep(float shown, float target, float start) {
    const double span = static_cast<double>(target) - static_cast<double>(start);
    CoinCountUpStep step;
    step.shown = static_cast<float>(static_cast<double>(shown) + span / 20.0);
    if (step.shown >= target) step.shown = target;
    step.done = !(step.shown < target);
    // Small amounts count up faster, so that every step still shows a change.
    step.delay = span < 20.0 ? 0.03 : 0.1;
    return step;
}
