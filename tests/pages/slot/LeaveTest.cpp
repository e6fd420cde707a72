// The slot page's ways to the coin store and the item shop: each saves that it is the page to
// come back to before it leaves, and the other page's back button leads here again.
#include <gtest/gtest.h>

#include "PageBuy.h"
#include "PageShop.h"
#include "SlotFixture.h"
#include "engine/services/MessageBox.h"

namespace game_test {
namespace {

class LeaveTest : public SlotTest {};

TEST_F(LeaveTest, StoreAndShopLeadBackToTheSlotPage) {
    struct Case {
        const char* name;
        ZqMenu* (PageShow::*button)() const;
        int coins;
        const char* opens;
    };
    const Case cases[] = {
        {"store button", &PageShow::getBuyButton, 500, "PageBuy"},
        {"shop button", &PageShow::getShopButton, 500, "PageShop"},
        // A spin refused on an empty balance opens the store, free coins waiting or not.
        {"spin without coins", &PageShow::getSpinButton, 0, "PageBuy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MessageBox::clearShown();
        record()->currentCity = 5;
        record()->coins = c.coins;
        record()->bonusCoins = 30;
        record()->returnPage = 1;
        PageShow* p = page<PageShow>() ? reopen<PageShow>() : enter();
        step();
        tap((p->*c.button)());
        const GameStateRecord s = saved();
        EXPECT_EQ(s.returnPage, 3) << "saved before the page changes";
        EXPECT_EQ(s.coins, c.coins) << "leaving costs nothing";
        EXPECT_EQ(s.bonusCoins, 30) << "the free coins wait for the player";
        EXPECT_TRUE(engine::MessageBox::shown().empty());
        step(2);
        ASSERT_EQ(runningName(), c.opens);
        advance(0.5);  // past the pop-in

        ZqMenu* back = runningName() == "PageBuy" ? running<PageBuy>()->getBackButton()
                                                  : running<PageShop>()->getBackButton();
        tap(back);
        step(2);
        ASSERT_EQ(runningName(), "PageShow");
        EXPECT_EQ(saved().returnPage, 3);
    }
}

}  // namespace
}  // namespace game_test
