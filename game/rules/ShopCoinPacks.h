// ShopCoinPacks: the six coin packs of the coin store and the coins a purchase credits.
//
// Pack j = 1..6 is the store's button tag and the record's purchasePack. The display price is
// the one the purchase service delivered (the record's productPrice); the default texts here
// stand until it has.
#pragma once

#include <string_view>

struct CoinPack {
    const char* productId;
    int coins;
    const char* amountText;
    const char* defaultPriceText;
};

inline constexpr int COIN_PACK_COUNT = 6;
inline constexpr CoinPack COIN_PACKS[COIN_PACK_COUNT] = {
    {"5318_01", 200, "200", "$0.99"},       {"5318_02", 1500, "1500", "$4.99"},
    {"5318_03", 4000, "4,000", "$9.99"},    {"5318_04", 10000, "10,000", "$19.99"},
    {"5318_05", 30000, "30,000", "$39.99"}, {"5318_06", 100000, "100,000", "$79.99"}};

// Coins of pack j; 0 for any other number, so a stray purchasePack credits nothing.
int coinPackCoins(int pack);

// The pack of a product identifier, 0 when it is none of ours.
int coinPackOf(std::string_view productId);

// The coin label counts up from the old balance to the new one in 20 steps, with the record's
// float fields coinShown, coinStart and coinTarget. A float holds balances above 2^24 only
// approximately, so the last step shows the balance itself rather than coinTarget: the label
// ends on the coins the player has.
struct CoinCountUpStep {
    float shown;   // the new coinShown
    bool done;     // the count-up has reached coinTarget: show the balance
    double delay;  // seconds to the next step while not done
};
CoinCountUpStep coinCountUpStep(float shown, float target, float start);
