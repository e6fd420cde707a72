// The select page's ways to the coin store: the coin button, and a play or an unlock the coins
// fall short of. Each saves that the store comes back here before it leaves, and the store's
// back button leads here again with nothing bought or lost.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "PageBuy.h"
#include "PageGame.h"
#include "engine/services/MessageBox.h"

namespace game_test {
namespace {

class StoreWayTest : public MiniGameTest {};

TEST_F(StoreWayTest, StoreLeadsBackToTheSelectPage) {
    struct Case {
        const char* name;
        bool unlocked;
        bool coinButton;  // else game 1's buy-play button
        bool thenOk;      // and the unlock dialog's OK
        int overDialog;   // storeOverDialog as the store finds it
    };
    const Case cases[] = {
        {"coin button", true, true, false, 0},
        {"play short of coins", true, false, false, 1},
        {"unlock short of coins", false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MessageBox::clearShown();
        record()->miniGameUnlocked[1] = c.unlocked;
        record()->miniGamePlays[1] = c.unlocked ? 1 : 0;
        record()->coins = 289;  // one short of game 1
        record()->returnPage = 1;
        record()->storeOverDialog = 0;
        PageGame* select = page<PageGame>() ? reopen<PageGame>() : open<PageGame>();
        step();
        if (c.coinButton) {
            tap(select->getBuyCoinsButton());
        } else {
            tap(select->listNode(1));
            if (c.thenOk) {
                ASSERT_NE(select->getDialog(), nullptr);
                advance(0.4);
                tap(present(select->getDialog()->getChildByTag(1)));
            }
        }
        // A start tapped before the page changes neither uses a play nor leads elsewhere.
        tap(select->listNode(11));
        GameStateRecord s = saved();
        EXPECT_EQ(s.returnPage, 4) << "saved before the page changes";
        EXPECT_EQ(s.storeOverDialog, c.overDialog);
        EXPECT_EQ(s.coins, 289);
        EXPECT_EQ(s.miniGameUnlocked[1], c.unlocked);
        EXPECT_EQ(s.miniGamePlays[1], c.unlocked ? 1 : 0);
        EXPECT_TRUE(engine::MessageBox::shown().empty());
        step(2);
        ASSERT_EQ(runningName(), "PageBuy");
        advance(0.5);  // past the pop-in

        tap(running<PageBuy>()->getBackButton());
        step(2);
        ASSERT_EQ(runningName(), "PageGame");
        s = saved();
        EXPECT_EQ(s.returnPage, 4);
        EXPECT_EQ(s.storeOverDialog, 0) << "the next store dims its picture again";
        EXPECT_EQ(s.coins, 289);
    }
}

}  // namespace
}  // namespace game_test
