// The mini-games' select page, frame, pick games and cards.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>
#include <numeric>
#include <string>

#include "ScriptedDraws.h"
#include "ShopPurchase.h"
#include "minigame/MiniGameCards.h"
#include "minigame/MiniGamePick.h"
#include "minigame/MiniGameRun.h"
#include "minigame/MiniGameSelect.h"

namespace {

// Pins the mini-game rules to exact numbers by calling them on plain values, with no page or scene
// involved. The purchase and start calls change the caller's coins, unlock flag and plays in
// place, so their steps build on one another. The draw functions all take the next value from the
// generator they are given, so call order decides which value each one gets. Scripted generators
// fix single results, and seeded ones check that every outcome can come up.
TEST(MiniGameSelect, PricesAndTheirTexts) {
    const int want[MINI_GAME_COUNT] = {290, 290, 290, 410, 315, 310};
    for (int m = 1; m <= MINI_GAME_COUNT; ++m) {
        EXPECT_EQ(miniGamePrice(m).coins, want[m - 1]);
        EXPECT_EQ(std::to_string(miniGamePrice(m).coins), miniGamePrice(m).text);
    }
}

TEST(MiniGameSelect, UnlockBuyAndStart) {
    int coins = 290, unlocked = 0, rewarded = 0, plays = 0;
    // 290 coins would cover the price, so this shows that the lock is checked before the coins.
    // The refusal must also charge nothing, or the unlock below would fall short.
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, plays, miniGamePrice(1).coins), Purchase::Locked);
    // No plays are held either, yet the answer is Locked: the lock outranks the empty count.
    EXPECT_EQ(startMiniGamePlay(unlocked, plays), PlayStart::Locked);
    EXPECT_EQ(unlockWithCoins(coins, unlocked, rewarded, miniGamePrice(1).coins), Purchase::Done);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, plays, miniGamePrice(1).coins),
              Purchase::ShortOfCoins);
    EXPECT_EQ(startMiniGamePlay(unlocked, plays), PlayStart::NoPlays);
    coins = 410;
    EXPECT_EQ(buyOneWithCoins(coins, unlocked, plays, miniGamePrice(1).coins), Purchase::Done);
    EXPECT_EQ(coins, 120);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(startMiniGamePlay(unlocked, plays), PlayStart::Started);
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(startMiniGamePlay(unlocked, plays), PlayStart::NoPlays);
    // A count below zero is refused like zero and left as it is, neither decremented nor reset.
    plays = -3;
    EXPECT_EQ(startMiniGamePlay(unlocked, plays), PlayStart::NoPlays);
    EXPECT_EQ(plays, -3);
}

TEST(MiniGameRun, IndexOutOfRangeRunsTheChests) {
    // Indexes here start at 0, while miniGamePrice counts from 1. So 5 is the last valid index and
    // 6 is already out of range.
    const std::map<int, MiniGame> cases = {{-1, MiniGame::Chests},     {0, MiniGame::Chests},
                                           {1, MiniGame::Cards},       {3, MiniGame::Wheel},
                                           {5, MiniGame::Flying},      {6, MiniGame::Chests},
                                           {INT_MIN, MiniGame::Chests}};
    for (const auto& [index, game] : cases) EXPECT_EQ(miniGameOf(index), game) << index;
}

TEST(MiniGameRun, EndsOnce) {
    MiniGameRun run;
    run.triesTotal = 2;
    run.triesUsed = 2;
    EXPECT_TRUE(run.triesDone());
    EXPECT_EQ(run.triesLeft(), 0);
    // Only the call that ends the run returns true, so a caller can hang one-time work on it;
    // ended() stays true afterwards.
    EXPECT_TRUE(run.end());
    EXPECT_FALSE(run.end());
    EXPECT_TRUE(run.ended());
}

TEST(MiniGameRun, ResultsPanel) {
    struct Case {
        const char* name;
        int win;
        std::array<int, 5> flags;
        bool nothingWon, coinRow;
        std::initializer_list<int> icons;
    };
    const Case cases[] = {
        {"nothing", 0, {0, 0, 0, 0, 0}, true, false, {}},
        {"coins only", 50, {0, 0, 0, 0, 0}, false, true, {}},
        // Entry 0 is never a prize and shows nothing.
        {"flag 0 is no prize", 0, {1, 0, 0, 0, 0}, true, false, {}},
        {"two items, no coins", 0, {0, 1, 0, 1, 0}, false, false, {1, 3}},
        {"everything", 153, {0, 1, 1, 1, 1}, false, true, {1, 2, 3, 4}},
        {"points and coins", 3, {0, 0, 0, 0, 1}, false, true, {4}},
    };
    for (const Case& c : cases) {
        const MiniGameResults r = miniGameResults(c.win, c.flags);
        EXPECT_EQ(r.nothingWon, c.nothingWon) << c.name;
        EXPECT_EQ(r.coinRow, c.coinRow) << c.name;
        // A fatal check, because the loop below reads as many icons as the case expects.
        ASSERT_EQ(r.iconCount, static_cast<int>(c.icons.size())) << c.name;
        int k = 0;
        for (int flag : c.icons) EXPECT_EQ(r.icons[k++], flag) << c.name;
    }
}

TEST(MiniGamePick, TableTotals) {
    // The published expectations: 124 over 13 chests, 131 over 25 tiles, 146 over 12 prizes.
    struct Case {
        PickGame game;
        size_t entries;
        int total;
    };
    const Case cases[] = {
        {PickGame::Chests, 13, 124}, {PickGame::Jigsaw, 25, 131}, {PickGame::Flying, 12, 146}};
    for (const Case& c : cases) {
        // Every entry is equally likely to be picked, so total over entries is the mean of one
        // pick: 124 / 13 is about 9.5 for the chests.
        const auto table = pickPrizes(c.game);
        EXPECT_EQ(table.size(), c.entries);
        EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0), c.total);
    }
}

TEST(MiniGamePick, DrawsAreReducedByTheirOwnRange) {
    // r -> tries or prize; the large r values check the reduction is by the table's size.
    struct Case {
        PickGame game;
        uint32_t r;
        int tries, prize;
    };
    // For the chests, r = 7 gives 7 mod 4 + 1 = 4 tries and table entry 7, which is 27. r = 13
    // gives 13 mod 4 + 1 = 2 tries and wraps to entry 0, the same 25 as r = 0.
    const Case cases[] = {
        {PickGame::Chests, 0, 1, 25},          {PickGame::Chests, 7, 4, 27},
        {PickGame::Chests, 13, 2, 25},         {PickGame::Chests, 2147483647u, 4, 0},
        {PickGame::Jigsaw, 13, 14, 11},        {PickGame::Jigsaw, 15, 1, 17},
        {PickGame::Jigsaw, 2147483647u, 8, 0}, {PickGame::Flying, 9, 2, 35},
        {PickGame::Flying, 12, 1, 5},          {PickGame::Flying, 2147483646u, 3, 6},
    };
    for (const Case& c : cases) {
        // r is scripted twice because each draw uses up one value: the tries take the first, the
        // prize the second.
        ZqGenerator gen = scriptedDraws({c.r, c.r});
        EXPECT_EQ(drawPickTries(c.game, gen), c.tries) << "r " << c.r;
        EXPECT_EQ(drawPickPrize(c.game, gen), c.prize) << "r " << c.r;
    }
}

TEST(MiniGamePick, FixedSeedCoversEveryTryCountAndEntry) {
    for (PickGame game : {PickGame::Chests, PickGame::Jigsaw, PickGame::Flying}) {
        ZqGenerator gen;
        gen.seed(1234u);
        std::map<int, int> tries, prizes;
        for (int i = 0; i < 20000; ++i) {
            tries[drawPickTries(game, gen)]++;
            prizes[drawPickPrize(game, gen)]++;
        }
        EXPECT_EQ(tries.begin()->first, 1);
        EXPECT_EQ(tries.rbegin()->first, pickTriesMax(game));
        // With the lowest at 1 and the highest at the maximum, this size leaves no room for a gap.
        EXPECT_EQ(tries.size(), static_cast<size_t>(pickTriesMax(game)));
        std::map<int, int> distinct;
        for (int v : pickPrizes(game)) distinct[v] = 1;
        // Counted by value, since equal table entries fall under one key. Equal sizes, plus every
        // drawn value being in the table, make the two sets the same.
        EXPECT_EQ(prizes.size(), distinct.size());
        for (const auto& [v, n] : prizes) EXPECT_TRUE(distinct.count(v)) << v;
    }
}

TEST(MiniGamePick, PrizeTexts) {
    // Zero has its own text, one digit is padded to two, and three digits are kept whole.
    const std::map<int, std::string> cases = {{0, "XX"}, {5, "05"}, {25, "25"}, {131, "131"}};
    for (const auto& [prize, text] : cases) EXPECT_EQ(pickPrizeText(prize), text);
}

TEST(MiniGameCards, PilesAndCounts) {
    int onA = 0;
    for (int q = 0; q < CARD_KINDS; ++q) {
        const Card card = cardOf(q);
        EXPECT_EQ(card.prize, card.pileA ? 15 : 11) << q;
        onA += card.pileA ? 1 : 0;
    }
    EXPECT_EQ(onA, 9);
    // These five and the nine counted above make up all 14 kinds.
    for (int q : {1, 2, 3, 10, 13}) EXPECT_FALSE(cardOf(q).pileA) << q;

    struct Case {
        uint32_t r;
        int count, q;
    };
    // The count is r mod 6 + 2, so 2 to 7 cards, and the kind is r mod 14: r = 14 gives 2 + 2 = 4
    // cards and wraps to kind 0.
    const Case cases[] = {{0, 2, 0},   {5, 7, 5},  {6, 2, 6},
                          {13, 3, 13}, {14, 4, 0}, {2147483647u, 3, 1}};
    for (const Case& c : cases) {
        ZqGenerator gen = scriptedDraws({c.r, c.r});
        EXPECT_EQ(drawCardCount(gen), c.count) << "r " << c.r;
        EXPECT_EQ(drawCard(gen).q, c.q) << "r " << c.r;
    }
}

TEST(MiniGameCards, RunBounds) {
    // The least a run pays is two pile-B cards, the most seven pile-A cards.
    ZqGenerator low = scriptedDraws({0, 1, 2});
    const int lowCount = drawCardCount(low);
    int lowSum = 0;
    for (int i = 0; i < lowCount; ++i) lowSum += drawCard(low).prize;
    EXPECT_EQ(lowSum, 22);

    // Draw 5 gives seven cards. The kinds that follow skip 1 to 3, which are in pile B, so the sum
    // is 7 * 15 = 105.
    ZqGenerator high = scriptedDraws({5, 0, 4, 5, 6, 7, 8, 9});
    const int highCount = drawCardCount(high);
    int highSum = 0;
    for (int i = 0; i < highCount; ++i) highSum += drawCard(high).prize;
    EXPECT_EQ(highSum, 105);
}

}  // namespace
