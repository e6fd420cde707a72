// The item shop: buying uses, unlocking, putting an item to use, the list offset and every way
// back, with taps on the real buttons.
#include <gtest/gtest.h>

#include "PageRoutes.h"
#include "ShopFixture.h"

namespace game_test {
namespace {

class ShopTest : public ShopFixture {};

// One purchase attempt: the balance and lock state set before the shop opens, then what must hold
// afterwards in the live record and in the save. pageAfter also picks which further checks run.
struct BuyCase {
    const char* what;
    int k;
    int coins;
    bool unlocked;
    int coinsAfter;
    int countAfter;
    const char* pageAfter;
};

// The table brackets the prices. Item 1 costs 310, so 1000 coins leave 690 and 309 are refused;
// item 10 is bought with exactly 4650, which leaves 0. A refusal for lack of coins leads to the
// store, while a locked item stays in the shop even with 5000 coins.
TEST_F(ShopTest, BuyingAUse) {
    const BuyCase cases[] = {
        {"a wild item", 1, 1000, true, 690, 1, "PageShop"},
        {"a multiplier with exactly its price", 10, 4650, true, 0, 1, "PageShop"},
        {"a wild item short of coins", 1, 309, true, 309, 0, "PageBuy"},
        {"a multiplier short of coins", 8, 1334, true, 1334, 0, "PageBuy"},
        {"a locked item", 3, 5000, false, 5000, 0, "PageShop"},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row runs on the game SetUp has just booted; later rows need a fresh one, or
        // coins and counts would carry over. The address comparison works because c is a reference
        // into the array, not a copy.
        if (&c != cases) nextCase();
        record()->coins = c.coins;
        record()->itemUnlocked[c.k] = c.unlocked ? 1 : 0;
        PageShop* shop = openShop();
        tapItem(shop, c.k, false);
        step(2);
        EXPECT_EQ(runningName(), c.pageAfter);
        EXPECT_EQ(record()->coins, c.coinsAfter);
        EXPECT_EQ(record()->itemCount[c.k], c.countAfter);
        EXPECT_EQ(saved().coins, c.coinsAfter);
        EXPECT_EQ(saved().itemCount[c.k], c.countAfter);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        if (c.pageAfter == std::string("PageBuy")) {
            // The shop was opened from the main page, so its own way back, 1, moves to
            // shopReturnPage while returnPage becomes 2, the shop. The store can then lead here
            // without the shop losing its way to the main page.
            EXPECT_EQ(saved().returnPage, 2);
            EXPECT_EQ(saved().shopReturnPage, 1);
            EXPECT_EQ(saved().storeOverDialog, 1);
        } else if (c.countAfter == 1) {
            EXPECT_EQ(labelText(listNode(shop, c.k + PageShop::kCountTag)), "1");
            EXPECT_EQ(labelText(shop->getContentLayer()->getChildByTag(PageShop::kCoinLabelTag)),
                      std::to_string(c.coinsAfter));
        } else {
            EXPECT_NE(shop->getDialog(), nullptr) << "a locked item opens the unlock dialog";
        }
    }
}

TEST_F(ShopTest, UnlockingInTheDialog) {
    // Exactly the unlock price of item 1, so the balance must end at 0.
    record()->coins = 310;
    PageShop* shop = openShop();
    // The use button of a locked item opens the unlock dialog, as the buy button does in the other
    // tests.
    tapItem(shop, 1, true);
    ASSERT_NE(shop->getDialog(), nullptr);
    EXPECT_FALSE(shop->getBackButton()->isEnabled());
    advance(0.4);
    // The dialog's unlock button carries the item's number as its tag: 1 here, 2 for item 2.
    tap(shop->getDialog()->getChildByTag(1));
    EXPECT_EQ(record()->coins, 0);
    EXPECT_EQ(saved().itemUnlocked[1], 1);
    EXPECT_EQ(saved().itemRewarded[1], 1);
    EXPECT_FALSE(listNode(shop, 1 + PageShop::kLockTag)->isVisible());
    advance(0.6);
    EXPECT_EQ(shop->getDialog(), nullptr);
    EXPECT_TRUE(shop->getBackButton()->isEnabled());

    // With nothing left, one use of the item leads to the coin store.
    tapItem(shop, 1, false);
    step(2);
    EXPECT_EQ(runningName(), "PageBuy");
    // Unlocking gives no use of the item, and the refused purchase adds none.
    EXPECT_EQ(record()->itemCount[1], 0);
}

TEST_F(ShopTest, CancellingOrLackingCoinsInTheDialog) {
    record()->coins = 200;
    PageShop* shop = openShop();
    tapItem(shop, 2, false);
    advance(0.4);
    tap(shop->getDialog()->getChildByTag(PageShop::kCancelTag));
    advance(0.6);
    EXPECT_EQ(shop->getDialog(), nullptr);
    EXPECT_EQ(record()->itemUnlocked[2], 0);
    EXPECT_EQ(record()->coins, 200);

    tapItem(shop, 2, false);
    advance(0.4);
    // The cancelled dialog can be opened again. Confirming with too few coins goes to the store
    // with the item still locked and the 200 coins untouched.
    tap(shop->getDialog()->getChildByTag(2));
    step(2);
    EXPECT_EQ(runningName(), "PageBuy");
    EXPECT_EQ(saved().itemUnlocked[2], 0);
    EXPECT_EQ(saved().coins, 200);
    EXPECT_EQ(saved().returnPage, 2);
}

// A tap on another locked item while the first dialog shrinks must leave the shop usable: the
// list comes back with the dialog gone, not before, so a second dialog cannot open meanwhile
// and be taken down by the first one's close.
TEST_F(ShopTest, ALockedItemTappedWhileTheDialogClosesLeavesTheListLive) {
    PageShop* shop = openShop();
    tapItem(shop, 2, false);
    ASSERT_NE(shop->getDialog(), nullptr);
    tap(shop->getDialog()->getChildByTag(PageShop::kCancelTag));
    tapItem(shop, 3, false);  // 0.4 s of the 0.5 s close
    advance(0.6);
    EXPECT_EQ(shop->getDialog(), nullptr);
    // Buy buttons have tag k and use buttons k + kUseTag, so one run up to twice kUseTag covers
    // both sets; a gap in the tags fails the assertion below.
    for (int tag = 1; tag <= 2 * PageShop::kUseTag; ++tag) {
        auto* button = dynamic_cast<ZqMenu*>(listNode(shop, tag));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled()) << "list button " << tag;
    }
    EXPECT_TRUE(shop->getBackButton()->isEnabled());
    EXPECT_TRUE(shop->getListView()->isTouchEnabled());

    tapItem(shop, 3, false);
    ASSERT_NE(shop->getDialog(), nullptr) << "the next locked item opens its dialog";
    // A dialog under a hidden parent would exist without being drawn, so the pointer check alone
    // is not enough.
    EXPECT_TRUE(shop->getDialog()->getParent()->isVisible());
}

TEST_F(ShopTest, PuttingItemsToUse) {
    for (int k = 1; k <= 10; ++k) {
        record()->itemUnlocked[k] = 1;
        record()->itemCount[k] = 2;
    }
    // Item 4 is unlocked but has no uses left, for the refusal at the end.
    record()->itemCount[4] = 0;
    record()->pointsBoost = 0;
    PageShop* shop = openShop();

    tapItem(shop, 7, true);
    EXPECT_EQ(saved().selectedItem, 7);
    EXPECT_EQ(saved().pointsBoost, 3);
    EXPECT_TRUE(shop->getMarker()->isVisible());
    tapItem(shop, 2, true);
    EXPECT_EQ(saved().selectedItem, 2);
    EXPECT_EQ(saved().pointsBoost, 3) << "a wild item keeps the boost";
    EXPECT_EQ(shop->getMarker()->getPosition(),
              listNode(shop, 2 + PageShop::kUseTag)->getPosition() + engine::Vec2(-550, 50));

    // Tapping item 6 selects it and sets the boost to 2. Tapping it again deselects it and clears
    // the boost, unlike the switch to item 2 above, which left the boost at 3.
    tapItem(shop, 6, true);
    EXPECT_EQ(saved().selectedItem, 6);
    EXPECT_EQ(saved().pointsBoost, 2);
    tapItem(shop, 6, true);
    EXPECT_EQ(saved().selectedItem, 0);
    EXPECT_EQ(saved().pointsBoost, 0);
    EXPECT_FALSE(shop->getMarker()->isVisible());

    tapItem(shop, 4, true);
    EXPECT_EQ(lastMessage(), "Please purchase.");
    EXPECT_EQ(saved().selectedItem, 0);
}

TEST_F(ShopTest, TheListOpensWhereItWasLeft) {
    PageShop* shop = openShop();
    ZqScrollView* list = shop->getListView();
    const float top = list->getContentOffset().y;
    // With the container's origin at its bottom, this offset puts the first row at the top of the
    // view.
    EXPECT_EQ(top, list->getViewSize().height - list->getContentSize().height);
    tapItem(shop, 7, false);  // locked: the dialog, and the offset kept
    const float kept = saved().shopListOffsetY;
    EXPECT_NE(kept, top);
    EXPECT_EQ(reopen<PageShop>()->getListView()->getContentOffset().y, kept);

    // Zero counts as no kept offset, so the list opens at its top, although as a scroll position
    // zero would show the end of the list.
    record()->shopListOffsetY = 0;
    EXPECT_EQ(reopen<PageShop>()->getListView()->getContentOffset().y, top);
}

struct BackCase {
    int returnPage;
    PageClone target;
    const char* pageAfter;
};

TEST_F(ShopTest, BackByReturnPage) {
    const BackCase cases[] = {
        {1, backPage(BackTo::Main), "PageMain"},
        {2, backPage(BackTo::Shop), "PageShop"},
        {3, backPage(BackTo::Slot), "PageShow"},
        {0, backPage(BackTo::Shop), "PageShop"},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.returnPage);
        if (!c.target) continue;  // a page this build does not have
        if (&c != cases) nextCase();
        PageShop* shop = openShop();
        // Set after the shop is open, so that the value under test replaces whatever the way in
        // through the main page stored.
        record()->returnPage = c.returnPage;
        record()->storeOverDialog = 1;
        tap(shop->getBackButton());
        step(3);
        EXPECT_EQ(runningName(), c.pageAfter);
        EXPECT_EQ(saved().storeOverDialog, 0);
        if (c.returnPage == 0) {
            // The name alone cannot tell staying from reopening, since returnPage 2 also ends on
            // PageShop; the same pointer shows that the page was not replaced.
            EXPECT_EQ(page<PageShop>(), shop) << "nothing happens";
        }
    }
}

TEST_F(ShopTest, RoundTripThroughTheStore) {
    // Item 1 costs 310: 100 coins fall short, and the 200 bought below make 300, still 10 short,
    // which forces the second trip.
    record()->coins = 100;
    record()->itemUnlocked[1] = 1;
    PageShop* shop = openShop();
    tapItem(shop, 1, false);
    step(2);
    PageBuy* store = running<PageBuy>();
    tap(store->getPageLayer()->getChildByTag(1));  // 200 coins
    step();
    EXPECT_EQ(record()->coins, 300);
    advance(2.5);
    tap(store->getBackButton());
    step(3);
    advance(0.5);
    // The first shop page was replaced on the way to the store, so the pointer must be fetched
    // again.
    shop = running<PageShop>();
    // The store's back button moved the 1 from shopReturnPage back to returnPage and cleared the
    // former, so the second trip can set both aside in the same way.
    EXPECT_EQ(saved().returnPage, 1);
    EXPECT_EQ(saved().shopReturnPage, 0);
    // Still short: the store again, and its way back is the shop again.
    tapItem(shop, 1, false);
    step(2);
    EXPECT_EQ(runningName(), "PageBuy");
    EXPECT_EQ(saved().shopReturnPage, 1);
    EXPECT_EQ(saved().returnPage, 2);
}

}  // namespace
}  // namespace game_test
