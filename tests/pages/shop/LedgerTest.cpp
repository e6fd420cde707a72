// Coins spent in the item shop and bought in the coin store, in the ledger: one entry each,
// none for a purchase refused.
#include <gtest/gtest.h>

#include "ShopFixture.h"

namespace game_test {
namespace {

using LedgerTest = ShopFixture;

TEST_F(LedgerTest, ShopPurchasesAreEntriesAndRefusalsAreNot) {
    record()->coins = 1000;
    record()->itemUnlocked[1] = 1;
    PageShop* shop = openShop();
    PageData::save();
    const size_t seen = ledger().size();
    tapItem(shop, 1, false);  // one use: 310
    std::vector<LedgerEntry> added = ledger(seen);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], (LedgerEntry{kStart, CoinReason::ShopPurchase, "PageShop", -310, 690}));

    // Two more uses, then one the coins no longer cover.
    tapItem(shop, 1, false);
    tapItem(shop, 1, false);
    ASSERT_EQ(record()->coins, 70);
    tapItem(shop, 1, false);  // short of coins: to the store, nothing paid
    step(2);
    added = ledger(seen);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added.back().balance, 70);
    EXPECT_EQ(added.back().balance, saved().coins);
}

TEST_F(LedgerTest, AnUnlockInTheDialogIsAnEntry) {
    record()->coins = 310;
    PageShop* shop = openShop();
    PageData::save();
    const size_t seen = ledger().size();
    tapItem(shop, 1, true);
    advance(0.4);
    tap(shop->getDialog()->getChildByTag(1));
    const std::vector<LedgerEntry> added = ledger(seen);
    // The coins the test set without an entry are reconciled before the price.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], (LedgerEntry{kStart, CoinReason::Reconcile, "PageShop", -690, 310}));
    EXPECT_EQ(added[1], (LedgerEntry{kStart, CoinReason::ShopPurchase, "PageShop", -310, 0}));
}

TEST_F(LedgerTest, ACoinPackIsOneEntry) {
    record()->coins = 1000;
    PageBuy* store = openStore();
    PageData::save();
    const size_t seen = ledger().size();
    advance(0.5);
    tap(store->getPageLayer()->getChildByTag(3));
    step();
    advance(2);  // the count-up saves nothing more
    const std::vector<LedgerEntry> added = ledger(seen);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], (LedgerEntry{kStart, CoinReason::CoinPack, "PageBuy", 4000, 5000}));
    EXPECT_EQ(saved().coins, 5000);
}

}  // namespace
}  // namespace game_test
