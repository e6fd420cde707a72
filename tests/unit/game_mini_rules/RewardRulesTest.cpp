// The slot machine's reward: the bounds by city and what the first and later rewards give.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "RewardRules.h"
#include "ScriptedDraws.h"

namespace {

struct Flags {
    std::array<int, 10> itemRewarded{}, itemUnlocked{};
    std::array<int, 6> gameRewarded{}, gameUnlocked{};

    Reward draw(ZqGenerator& gen, int city) {
        return drawReward(gen, city, itemRewarded, itemUnlocked, gameRewarded, gameUnlocked);
    }
};

TEST(Reward, BoundsByCity) {
    // Items and mini-games that can come up, by city: the highest number each draw reaches.
    struct Case {
        int firstCity, lastCity, topItem, topGame;
    };
    const Case cases[] = {{1, 5, 2, 2},   {6, 10, 4, 3},   {11, 15, 6, 4}, {16, 20, 8, 5},
                          {21, 25, 9, 5}, {26, 30, 10, 6}, {31, 35, 10, 6}};
    for (const Case& c : cases) {
        for (int city = c.firstCity; city <= c.lastCity; ++city) {
            EXPECT_EQ(REWARD_ITEM_MAX[city - 1] + 1, c.topItem) << "city " << city;
            EXPECT_EQ(REWARD_GAME_MAX[city - 1] + 1, c.topGame) << "city " << city;
        }
        // With a fixed seed, fresh records in the group's first city: the first reward is
        // always an item, every item up to the bound comes up, none beyond it.
        ZqGenerator gen;
        gen.seed(20140305u + static_cast<uint32_t>(c.firstCity));
        std::set<int> seen;
        for (int run = 0; run < 2000; ++run) {
            Flags f;
            const Reward r = f.draw(gen, c.firstCity);
            ASSERT_EQ(r.kind, Reward::Kind::Item);
            seen.insert(r.number);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.topItem)) << "city " << c.firstCity;
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), c.topItem);
    }
}

TEST(Reward, FirstTimeUnlocksThenStarts) {
    Flags f;
    // Item 2 is new.
    ZqGenerator gen = scriptedDraws({1});
    Reward r = f.draw(gen, 3);
    EXPECT_EQ(r.kind, Reward::Kind::Item);
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(f.itemRewarded[1], 1);
    EXPECT_EQ(f.itemUnlocked[1], 1);

    // Item 2 again: the mini-game draw follows, and mini-game 2 is new.
    gen = scriptedDraws({1, 1});
    r = f.draw(gen, 3);
    EXPECT_EQ(r.kind, Reward::Kind::MiniGameUnlock);
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(f.gameRewarded[1], 1);
    EXPECT_EQ(f.gameUnlocked[1], 1);

    // Both came up before: the mini-game starts, and nothing else changes.
    const Flags before = f;
    gen = scriptedDraws({1, 1});
    r = f.draw(gen, 3);
    EXPECT_EQ(r.kind, Reward::Kind::MiniGameStart);
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(f.itemRewarded, before.itemRewarded);
    EXPECT_EQ(f.gameRewarded, before.gameRewarded);
    EXPECT_EQ(f.gameUnlocked, before.gameUnlocked);
}

TEST(Reward, DrawsByCity) {
    // The scripted draw is reduced to the city's range: r = 9 is item 10 in city 26 but
    // item 2 in city 1 (9 mod 2 = 1), and the mini-game draw likewise.
    struct Case {
        int city;
        uint32_t itemDraw;
        int item;
    };
    const Case cases[] = {{1, 9, 2},  {5, 8, 1},   {6, 9, 2},   {11, 5, 6},
                          {21, 8, 9}, {26, 9, 10}, {35, 19, 10}};
    for (const Case& c : cases) {
        Flags f;
        ZqGenerator gen = scriptedDraws({c.itemDraw});
        EXPECT_EQ(f.draw(gen, c.city).number, c.item) << "city " << c.city;
    }
}

TEST(Reward, ASmallCityTurnsToMiniGamesOnceItsItemsAreRewarded) {
    Flags f;
    f.itemRewarded[0] = f.itemRewarded[1] = 1;
    ZqGenerator gen;
    gen.seed(7);
    for (int spin = 0; spin < 200; ++spin) {
        const Reward r = f.draw(gen, 1);
        EXPECT_NE(r.kind, Reward::Kind::Item);
        EXPECT_GE(r.number, 1);
        EXPECT_LE(r.number, 2);
    }
    EXPECT_EQ(f.gameUnlocked[0] + f.gameUnlocked[1], 2);
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(f.gameUnlocked[k - 1], 0);
}

}  // namespace
