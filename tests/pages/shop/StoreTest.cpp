// The coin store with both purchase services: credit, count-up, cancel, the ways back, a
// purchase answered after the page was left, and a restart right after a purchase.
#include <gtest/gtest.h>

#include <vector>

#include "PageRoutes.h"
#include "ShopFixture.h"
#include "engine/services/SaveSync.h"

namespace game_test {
namespace {

// Buys coin packs by tapping the store's buttons and follows the coins in the live record, in the
// saved one and in the label, which lags behind both while it counts up. The plain tests use the
// service that answers at once; DelayedStoreTest switches to the one that first asks a question
// and answers later. The last suite runs with both and boots the game again after the credit, to
// show that the coins were already saved.
class StoreTest : public ShopFixture {
protected:
    PageBuy* openStoreWith(int coins) {
        record()->coins = coins;
        return openStore();
    }
    void tapPack(PageBuy* store, int pack) {
        tap(store->getPageLayer()->getChildByTag(pack));
        // One frame has to pass before the tests look at what the tap led to.
        step();
    }
    static std::string coinLabel(PageBuy* store) {
        return labelText(store->getPageLayer()->getChildByTag(PageBuy::kCoinLabelTag));
    }
    // What the coin label shows at the end of each of the next frames, changes only.
    std::vector<int> countUp(PageBuy* store, double seconds) {
        std::vector<int> shown;
        // Counts frames at 60 a second, so 2.5 seconds are 150 frames. Repeated values are
        // dropped, which leaves the separate steps of the count.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            step();
            const int now = std::stoi(coinLabel(store));
            if (shown.empty() || shown.back() != now) shown.push_back(now);
        }
        return shown;
    }
};

TEST_F(StoreTest, PricesAreThoseTheServiceDelivered) {
    PageBuy* store = openStoreWith(0);
    int free = 0;
    // The comparison adds 1 for a match and 0 otherwise, so free counts the labels that read FREE.
    for (engine::Node* n : store->getPageLayer()->getChildren()) free += labelText(n) == "FREE";
    EXPECT_EQ(free, 6);
}

struct CountUpCase {
    int pack;
    int coins;
    // What the label shows a frame after the tap: the old balance plus a twentieth of the pack.
    // Pack 3 adds 4000, so 1000 + 4000/20 = 1200; pack 6 adds 100000, so 5 + 5000 = 5005.
    int firstStep;
    int finalCoins;
};

TEST_F(StoreTest, APurchaseCreditsAtOnceAndCountsUp) {
    const CountUpCase cases[] = {{3, 1000, 1200, 5000}, {1, 0, 10, 200}, {6, 5, 5005, 100005}};
    for (const CountUpCase& c : cases) {
        SCOPED_TRACE(c.pack);
        if (&c != cases) nextCase();
        PageBuy* store = openStoreWith(c.coins);
        advance(0.5);
        tapPack(store, c.pack);
        EXPECT_EQ(lastMessage(), "Thank you.");
        // The full amount is in the record at once, and saved, while the label is only at its
        // first step. Closing the game during the count-up therefore loses no coins.
        EXPECT_EQ(record()->coins, c.finalCoins);
        EXPECT_EQ(saved().coins, c.finalCoins);
        EXPECT_EQ(saved().purchasePack, c.pack);
        EXPECT_EQ(coinLabel(store), std::to_string(c.firstStep));
        const std::vector<int> shown = countUp(store, 2.5);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.size(), 20u) << "20 steps, the first shown at the tap";
        EXPECT_EQ(shown.back(), c.finalCoins);
    }
}

// In a browser a save reaches IndexedDB a moment after it is written; a tab closed in between
// loses it, so the player is not thanked, nor shown the coins, before storage has them.
TEST_F(StoreTest, ThanksAndCountUpWaitForStorage) {
    std::vector<uint64_t> pushes;
    engine::SaveSync& sync = engine::SaveSync::instance();
    sync.setBackend({nullptr, [&](uint64_t generation) { pushes.push_back(generation); }});
    struct Restore {
        ~Restore() { engine::SaveSync::instance().setBackend({}); }
    } restore;
    PageBuy* store = openStoreWith(1000);
    advance(0.5);
    // The saves of opening the page are in storage.
    if (!pushes.empty()) sync.pushed(pushes.back(), true);
    pushes.clear();
    tapPack(store, 3);
    EXPECT_EQ(saved().coins, 5000) << "the credit is saved at once";
    EXPECT_NE(lastMessage(), "Thank you.");
    step();
    ASSERT_FALSE(pushes.empty());
    EXPECT_NE(lastMessage(), "Thank you.");
    EXPECT_EQ(coinLabel(store), "1000");
    sync.pushed(pushes.back(), true);
    step();
    EXPECT_EQ(lastMessage(), "Thank you.");
    EXPECT_EQ(countUp(store, 2.5).back(), 5000);
}

TEST_F(StoreTest, ACancelChangesNothing) {
    PageBuy* store = openStoreWith(700);
    // Makes the service refuse the purchase. The fixture sets 5 again before and after a test, so
    // the refusal does not carry over.
    zq_iap_debug_purchase(20);
    tapPack(store, 2);
    EXPECT_EQ(lastMessage(), "Purchase failed, Please try later.");
    EXPECT_EQ(saved().coins, 700);
    EXPECT_EQ(coinLabel(store), "700");
    EXPECT_FALSE(store->isPurchasing());
}

struct StoreBackCase {
    int returnPage;
    int shopReturnPage;
    PageClone target;
    const char* pageAfter;
    int returnPageAfter;
};

TEST_F(StoreTest, BackByReturnPage) {
    const StoreBackCase cases[] = {
        {1, 0, backPage(BackTo::Main), "PageMain", 1},
        {2, 3, backPage(BackTo::Shop), "PageShop", 3},
        {2, 0, backPage(BackTo::Shop), "PageShop", 2},
        {3, 0, backPage(BackTo::Slot), "PageShow", 3},
        {4, 0, backPage(BackTo::Select), "PageGame", 4},
        {7, 0, backPage(BackTo::Main), "PageBuy", 7},
    };
    for (const StoreBackCase& c : cases) {
        SCOPED_TRACE(c.returnPage);
        if (!c.target) continue;  // a page this build does not have
        if (&c != cases) nextCase();
        PageBuy* store = openStoreWith(0);
        record()->returnPage = c.returnPage;
        record()->shopReturnPage = c.shopReturnPage;
        record()->storeOverDialog = 1;
        tap(store->getBackButton());
        step(3);
        EXPECT_EQ(runningName(), c.pageAfter);
        EXPECT_EQ(record()->returnPage, c.returnPageAfter);
        if (c.shopReturnPage != 0) {
            EXPECT_EQ(saved().returnPage, c.returnPageAfter) << "saved before the page changes";
        }
        EXPECT_EQ(record()->shopReturnPage, 0);
        if (c.returnPage == 4) {
            EXPECT_EQ(saved().storeOverDialog, 0);
        }
    }
}

TEST_F(StoreTest, LeavingByAnyWayGivesTheShopItsReturnPageBack) {
    openStoreWith(0);
    record()->returnPage = 2;
    record()->shopReturnPage = 3;
    // The store is replaced here without a tap on its back button, so giving the return page back
    // cannot depend on that button alone.
    reopen<PageMain>();
    EXPECT_EQ(saved().returnPage, 3);
    EXPECT_EQ(saved().shopReturnPage, 0);
}

class DelayedStoreTest : public StoreTest {
protected:
    void SetUp() override {
        // The base SetUp switches the delayed service off, so it has to run before the line that
        // switches it on.
        StoreTest::SetUp();
        zq_iap_use_delayed_store(true);
    }
    // The player answers the store's question; its answer reaches the game at the next frame.
    void confirm(bool yes) {
        // Exactly one question may be open. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_EQ(engine::MessageBox::pending().size(), 1u);
        ASSERT_TRUE(engine::MessageBox::answerPending(yes));
        step();
    }
};

TEST_F(DelayedStoreTest, CreditsOnceWhenTheStoreAnswers) {
    PageBuy* store = openStoreWith(1000);
    tapPack(store, 2);
    tapPack(store, 2);  // a second tap while the first is open
    tapPack(store, 5);
    EXPECT_EQ(engine::MessageBox::pending().size(), 1u) << "one question, one purchase";
    EXPECT_EQ(engine::MessageBox::pending()[0].text, "Buy 1,500 coins (FREE)?")
        << "the question names the pack and its price as the page shows them";
    EXPECT_EQ(record()->coins, 1000);
    confirm(true);
    EXPECT_EQ(record()->coins, 1000) << "the store has not answered yet";
    advance(ZQ_IAP_DELAYED_ANSWER_SECONDS + 0.1);
    EXPECT_EQ(lastMessage(), "Thank you.");
    EXPECT_EQ(saved().coins, 2500);
    advance(3);
    EXPECT_EQ(coinLabel(store), "2500");
    EXPECT_EQ(saved().coins, 2500);

    // The next purchase is taken again.
    tapPack(store, 1);
    confirm(true);
    advance(ZQ_IAP_DELAYED_ANSWER_SECONDS + 0.1);
    EXPECT_EQ(saved().coins, 2700);
}

TEST_F(DelayedStoreTest, ACancelChangesNothing) {
    PageBuy* store = openStoreWith(40);
    tapPack(store, 4);
    confirm(false);
    advance(ZQ_IAP_DELAYED_ANSWER_SECONDS + 0.1);
    EXPECT_EQ(lastMessage(), "Purchase failed, Please try later.");
    EXPECT_EQ(saved().coins, 40);
    EXPECT_EQ(coinLabel(store), "40");
    EXPECT_FALSE(store->isPurchasing());
}

// The credit must not need the store page: the answer arrives while the main page runs, and 10 +
// 4000 = 4010 is saved. The store pointer is not used after the back tap.
TEST_F(DelayedStoreTest, AnAnswerAfterThePageWasLeftIsCreditedOnce) {
    PageBuy* store = openStoreWith(10);
    record()->returnPage = 1;
    tapPack(store, 3);
    confirm(true);
    tap(store->getBackButton());
    step(3);
    ASSERT_EQ(runningName(), "PageMain");
    advance(ZQ_IAP_DELAYED_ANSWER_SECONDS + 0.5);
    EXPECT_EQ(saved().coins, 4010);
    advance(3);
    EXPECT_EQ(saved().coins, 4010);
    // The next page shows the balance.
    PageMain* main = reopen<PageMain>();
    EXPECT_EQ(labelText(main->getChildByTag(PageMain::kCoinLabelTag)), "4010");
}

TEST_F(DelayedStoreTest, AQuestionOpenAtExitIsACancel) {
    PageBuy* store = openStoreWith(10);
    tapPack(store, 6);
    // Shuts the game down with the question unanswered. After the boot no coins have been added
    // and the question is gone.
    restart();
    EXPECT_EQ(record()->coins, 10);
    EXPECT_TRUE(engine::MessageBox::pending().empty());
}

// Both services: the game torn down right after the purchase call-back, booted again on the
// same settings file, has the coins in its record.
class RestartAfterPurchase : public StoreTest, public testing::WithParamInterface<bool> {};

TEST_P(RestartAfterPurchase, TheCoinsAreInTheRecord) {
    // Chosen before the store opens, so that the whole purchase runs through one service.
    zq_iap_use_delayed_store(GetParam());
    PageBuy* store = openStoreWith(100);
    tapPack(store, 2);
    if (GetParam()) {
        ASSERT_TRUE(engine::MessageBox::answerPending(true));
        step();
        // Up to the frame of the answer, and not one further.
        for (int i = 0; i < 120 && record()->coins == 100; ++i) step();
    }
    // 100 + 1500. The loop above gives up after 120 frames, so an answer that never comes fails
    // here and does not hang the test.
    ASSERT_EQ(record()->coins, 1600);
    restart();
    EXPECT_EQ(record()->coins, 1600);
}

INSTANTIATE_TEST_SUITE_P(Services, RestartAfterPurchase, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& service) {
                             // Names the runs by service, so a failure reads Delayed or Immediate
                             // and not a bare index.
                             return service.param ? "Delayed" : "Immediate";
                         });

}  // namespace
}  // namespace game_test
