// The item shop and the coin store: prices, item states, buying, unlocking, using an item,
// and the coins a pack credits.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ShopCoinPacks.h"
#include "ShopItems.h"
#include "ShopPurchase.h"

namespace {

TEST(ShopItems, PriceTextsMatchThePrices) {
    // The page shows fixed texts: a price changed in one table and not the other would show
    // one price and charge another.
    for (int k = 1; k <= ITEM_COUNT; ++k)
        EXPECT_EQ(std::to_string(itemPrice(k).coins), itemPrice(k).text) << "item " << k;
    EXPECT_EQ(itemPrice(1).coins, 310);
    EXPECT_EQ(itemPrice(10).coins, 4650);
}

TEST(ShopItems, States) {
    struct Case {
        int k, coins, unlocked, count, selected;
        ShopItemState want;
    };
    const Case cases[] = {
        {1, 309, 0, 0, 0, ShopItemState::Locked},   {1, 310, 0, 0, 0, ShopItemState::Unlockable},
        {10, 4649, 0, 3, 0, ShopItemState::Locked}, {4, 0, 1, 0, 0, ShopItemState::Unlocked},
        {4, 0, 1, 2, 0, ShopItemState::Bought},     {4, 0, 1, 2, 3, ShopItemState::Bought},
        {4, 0, 1, 2, 4, ShopItemState::InUse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shopItemState(c.k, c.coins, c.unlocked, c.count, c.selected), c.want)
            << "item " << c.k << " coins " << c.coins;
}

TEST(ShopPurchase, UnlockThenBuy) {
    // Exactly the price unlocks and leaves nothing, so the first use is then refused.
    int coins = 310, unlocked = 0, rewarded = 0, count = 0;
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, count, itemPrice(1).coins), Purchase::Locked);
    EXPECT_EQ(unlockWithCoins(coins, unlocked, rewarded, itemPrice(1).coins), Purchase::Done);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, count, itemPrice(1).coins), Purchase::ShortOfCoins);
    EXPECT_EQ(count, 0);
    coins = 620;
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, count, itemPrice(1).coins), Purchase::Done);
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, count, itemPrice(1).coins), Purchase::Done);
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, count, itemPrice(1).coins), Purchase::ShortOfCoins);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(count, 2);
}

TEST(ShopPurchase, Unlocks) {
    struct Case {
        const char* name;
        int coins, unlocked;
        Purchase want;
        int coinsAfter;
    };
    const Case cases[] = {
        {"short by one", 157, 0, Purchase::ShortOfCoins, 157},
        {"exactly the price", 158, 0, Purchase::Done, 0},
        // A reward can unlock an item while its unlock is on offer: no second charge.
        {"already unlocked", 1000, 1, Purchase::Done, 1000},
    };
    for (const Case& c : cases) {
        int coins = c.coins, unlocked = c.unlocked, rewarded = c.unlocked;
        EXPECT_EQ(unlockWithCoins(coins, unlocked, rewarded, itemPrice(4).coins), c.want) << c.name;
        EXPECT_EQ(coins, c.coinsAfter) << c.name;
        const int nowUnlocked = c.want == Purchase::Done ? 1 : 0;
        EXPECT_EQ(unlocked, nowUnlocked) << c.name;
        EXPECT_EQ(rewarded, nowUnlocked) << c.name;
    }
}

TEST(ShopItems, UseTaps) {
    // Each case is a sequence of use taps from no item in use, with every item unlocked and
    // owned once.
    struct Case {
        const char* name;
        std::initializer_list<int> taps;
        int selected, boost;
    };
    const Case cases[] = {
        {"multiplier", {6}, 6, 2},
        {"the same item twice unmarks it", {6, 6}, 0, 0},
        {"wild item", {3}, 3, 0},
        {"largest multiplier", {10}, 10, 6},
        {"multiplier then another", {7, 9}, 9, 5},
        // A wild item keeps whatever boost a multiplier marked before it set.
        {"multiplier then wild item", {7, 2}, 2, 3},
        {"wild item then multiplier", {2, 8}, 8, 4},
    };
    for (const Case& c : cases) {
        int selected = 0, boost = 0;
        for (int k : c.taps) shopUseItem(k, 1, 1, selected, boost);
        EXPECT_EQ(selected, c.selected) << c.name;
        EXPECT_EQ(boost, c.boost) << c.name;
    }
}

TEST(ShopItems, UseRefusals) {
    struct Case {
        int unlocked, count;
        ItemUse want;
    };
    const Case cases[] = {
        {0, 5, ItemUse::Locked},
        {1, 0, ItemUse::NoUses},
        {1, -1, ItemUse::NoChange},
    };
    for (const Case& c : cases) {
        int selected = 6, boost = 2;
        EXPECT_EQ(shopUseItem(5, c.unlocked, c.count, selected, boost), c.want);
        EXPECT_EQ(selected, 6);
        EXPECT_EQ(boost, 2);
    }
}

TEST(ShopCoinPacks, Packs) {
    struct Case {
        int pack;
        const char* id;
        int coins;
    };
    const Case cases[] = {{1, "5318_01", 200},   {2, "5318_02", 1500},  {3, "5318_03", 4000},
                          {4, "5318_04", 10000}, {5, "5318_05", 30000}, {6, "5318_06", 100000}};
    for (const Case& c : cases) {
        EXPECT_EQ(coinPackCoins(c.pack), c.coins);
        EXPECT_EQ(coinPackOf(c.id), c.pack);
    }
    for (int stray : {0, 7, -1, INT_MIN}) EXPECT_EQ(coinPackCoins(stray), 0);
    EXPECT_EQ(coinPackOf("5318_07"), 0);
    EXPECT_EQ(coinPackOf(""), 0);
}

TEST(ShopCoinPacks, CountUp) {
    // From 1000 coins, pack 3: 1200, 1400, ... 5000 in 20 steps of 0.1 s; from 0, pack 1:
    // 10, 20, ... 200 (200 is not below 20, so 0.1 s apart too).
    struct Case {
        int coins, pack, firstShown, stepBy;
        double delay;
    };
    const Case cases[] = {{1000, 3, 1200, 200, 0.1}, {0, 1, 10, 10, 0.1}, {0, 7, 0, 0, 0.03}};
    for (const Case& c : cases) {
        const float start = static_cast<float>(c.coins);
        const float target = static_cast<float>(c.coins + coinPackCoins(c.pack));
        float shown = start;
        std::vector<int> labels;
        CoinCountUpStep step{};
        do {
            step = coinCountUpStep(shown, target, start);
            shown = step.shown;
            labels.push_back(static_cast<int>(shown));
            if (!step.done) {
                EXPECT_DOUBLE_EQ(step.delay, c.delay);
            }
        } while (!step.done && labels.size() < 100);
        if (c.stepBy == 0) {
            EXPECT_EQ(labels, std::vector<int>{c.coins}) << "nothing to count";
            continue;
        }
        ASSERT_EQ(labels.size(), 20u) << "pack " << c.pack;
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i], c.firstShown + static_cast<int>(i) * c.stepBy);
    }
}

TEST(ShopCoinPacks, CountUpEndsOnTheTarget) {
    // A balance a float cannot hold: the steps still end, and say so.
    const int coins = 50'000'001;
    const float start = static_cast<float>(coins);
    const float target = static_cast<float>(coins + coinPackCoins(6));
    float shown = start;
    int steps = 0;
    for (CoinCountUpStep step{}; !step.done && steps < 100; ++steps) {
        step = coinCountUpStep(shown, target, start);
        shown = step.shown;
    }
    EXPECT_LE(steps, 21);
    EXPECT_EQ(shown, target);
}

}  // namespace
