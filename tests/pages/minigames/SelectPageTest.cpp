// The select page: unlocking a game, buying plays, starting a game, the messages when coins or
// plays are short, the dialog that holds the list, the saved list offset and the way back.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "PageGame.h"
#include "PageMain.h"
#include "engine/scene/Label.h"

namespace game_test {
namespace {

// Compared with the newest message box when play is tapped on an unlocked game that has no plays
// left.
constexpr const char* kPleasePurchase = "Please purchase.";

// Finds the select page's nodes by tag. Game m has its unlock or buy button at tag m, its play
// button at m + 10, its lock at m + 20 and its count of plays at m + 100, so game 4 uses 4, 14, 24
// and 104. The button at tag m opens the unlock dialog while the game is locked and buys a play
// once it is unlocked.
class SelectPageTest : public MiniGameTest {
protected:
    // Coins are set before the page is built, so the page starts from them; other record fields a
    // test needs are set before this call too.
    PageGame* openSelect(int coins) {
        record()->coins = coins;
        return open<PageGame>();
    }
    // A missing node or one of another type throws through present(), so the test fails here
    // instead of tapping null.
    static ZqMenu* button(PageGame* page, int tag) {
        return present(dynamic_cast<ZqMenu*>(page->listNode(tag)));
    }
    // Null and nodes that are not labels both read as an empty text, so a missing label fails the
    // comparison without a crash.
    static std::string labelText(const engine::Node* node) {
        auto* l = dynamic_cast<const engine::Label*>(node);
        return l ? l->getString() : "";
    }
    // The coin label sits one level down, inside a child of the page, so each child is asked for
    // the tag and the first hit is read.
    static std::string coinsShown(PageGame* page) {
        for (engine::Node* child : page->getChildren())
            if (engine::Node* l = child->getChildByTag(PageGame::kCoinLabelTag))
                return labelText(l);
        return "";
    }
    // Empty when no box was shown, which is what a case without a message expects.
    static std::string lastMessage() {
        const auto& shown = engine::MessageBox::shown();
        return shown.empty() ? std::string() : shown.back().text;
    }
    // The dialog's OK (tag m) or cancel button.
    static ZqMenu* dialogButton(PageGame* page, int tag) {
        return present(dynamic_cast<ZqMenu*>(present(page->getDialog())->getChildByTag(tag)));
    }
    // Leaves time for the dialog to close, so callers can check right away that it is gone. A
    // failed ASSERT returns from this helper only, not from the calling test.
    void unlock(PageGame* page, int m) {
        tap(button(page, m));
        ASSERT_NE(page->getDialog(), nullptr);
        advance(0.4);
        tap(dialogButton(page, m));
        advance(0.6);
    }
};

TEST_F(SelectPageTest, UnlockBuyAndStartAGame) {
    // The list as it was left, scrolled to the second panel where game 4 is.
    record()->gameListOffsetY = -373;
    PageGame* page = openSelect(1000);
    EXPECT_EQ(coinsShown(page), "1000");
    unlock(page, 4);
    EXPECT_EQ(page->getDialog(), nullptr);
    EXPECT_EQ(saved().miniGameUnlocked[4], 1);
    EXPECT_EQ(saved().miniGameRewarded[4], 1);
    // Unlocking game 4 costs 410: 1000 - 410 = 590. The play bought below costs the same and
    // leaves 180.
    EXPECT_EQ(saved().coins, 590);
    EXPECT_FALSE(page->listNode(24)->isVisible()) << "the lock goes";
    EXPECT_EQ(coinsShown(page), "590");

    tap(button(page, 4));
    EXPECT_EQ(saved().miniGamePlays[4], 1);
    EXPECT_EQ(saved().coins, 180);
    EXPECT_EQ(labelText(page->listNode(104)), "1");
    EXPECT_EQ(coinsShown(page), "180");

    tap(button(page, 14));
    tap(button(page, 14));  // the same frame: one play is used, not two
    const GameStateRecord s = saved();
    EXPECT_EQ(s.miniGamePlays[4], 0);
    // The index counts from 0 while the tags count from 1, so game 4 is stored as 3, the wheel.
    EXPECT_EQ(s.miniGameIndex, 3);
    EXPECT_EQ(s.returnPage, 1);
    // The first tap used the only play, so a second tap that was still handled would have brought
    // up the purchase message.
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    advance(0.6);
    ASSERT_EQ(runningName(), "PageMiniGame");
    EXPECT_EQ(running<PageMiniGame>()->game(), MiniGame::Wheel);
}

struct ShortCase {
    const char* name;
    int coins;
    bool unlocked;
    int plays;
    int tapTag;           // the list button tapped
    bool thenOk;          // and the dialog's OK after it
    const char* message;  // or null
    int coinsAfter;
    int playsAfter;
    bool dialogOpenAfter;
};

std::string caseName(const testing::TestParamInfo<ShortCase>& param) {
    return param.param.name;
}

class SelectRefusals : public SelectPageTest, public testing::WithParamInterface<ShortCase> {};

TEST_P(SelectRefusals, RefusesAndLosesNothing) {
    const ShortCase c = GetParam();
    record()->miniGameUnlocked[1] = c.unlocked;
    record()->miniGamePlays[1] = c.plays;
    PageGame* page = openSelect(c.coins);
    tap(button(page, c.tapTag));
    if (c.thenOk) {
        ASSERT_NE(page->getDialog(), nullptr);
        advance(0.4);
        tap(dialogButton(page, 1));
    }
    // Longer than the 0.6 seconds other tests give a page change, so a game started by mistake
    // would show in the running page's name.
    advance(0.7);
    EXPECT_EQ(lastMessage(), c.message ? c.message : "");
    EXPECT_EQ(record()->coins, c.coinsAfter);
    EXPECT_EQ(record()->miniGamePlays[1], c.playsAfter);
    EXPECT_EQ(page->getDialog() != nullptr, c.dialogOpenAfter);
    EXPECT_EQ(runningName(), "PageGame");
}

// The first case pays all 290 coins and closes the dialog; the second gets the message and no
// dialog; the third gets the unlock dialog instead of a message, because the game is still locked.
INSTANTIATE_TEST_SUITE_P(Cases, SelectRefusals,
                         testing::Values(ShortCase{"UnlockWithExactCoinsThenBuyRefused", 290, false,
                                                   0, 1, true, nullptr, 0, 0, false},
                                         ShortCase{"PlayWithoutPlays", 1000, true, 0, 11, false,
                                                   kPleasePurchase, 1000, 0, false},
                                         ShortCase{"PlayOfALockedGame", 1000, false, 0, 11, false,
                                                   nullptr, 1000, 0, true}),
                         caseName);

TEST_F(SelectPageTest, ExactCoinsUnlockLeavesNothingForAPlay) {
    PageGame* page = openSelect(290);
    unlock(page, 1);
    EXPECT_EQ(saved().coins, 0);
    // The same button now buys a play; with 0 coins it must neither add one nor take the balance
    // below zero.
    tap(button(page, 1));
    EXPECT_EQ(record()->miniGamePlays[1], 0);
    EXPECT_EQ(record()->coins, 0);
}

TEST_F(SelectPageTest, OpenDialogHoldsTheListAndCancelPaysNothing) {
    // Game 1 is unlocked with a play left, so its buttons would work if the dialog let the taps
    // through.
    record()->miniGameUnlocked[1] = 1;
    record()->miniGamePlays[1] = 1;
    PageGame* page = openSelect(1000);
    tap(button(page, 2));
    ASSERT_NE(page->getDialog(), nullptr);
    advance(0.4);
    // Under the dialog: a play of an unlocked game, a buy and the back button do nothing.
    tap(button(page, 11));
    tap(button(page, 1));
    tap(page->getBackButton());
    advance(0.7);
    EXPECT_EQ(runningName(), "PageGame");
    EXPECT_EQ(record()->miniGamePlays[1], 1);
    EXPECT_EQ(record()->coins, 1000);

    tap(dialogButton(page, PageGame::kCancelTag));
    advance(0.6);
    EXPECT_EQ(page->getDialog(), nullptr);
    EXPECT_EQ(record()->miniGameUnlocked[2], 0);
    EXPECT_EQ(record()->coins, 1000);
    tap(button(page, 1));
    EXPECT_EQ(record()->miniGamePlays[1], 2) << "the list reacts again";
}

TEST_F(SelectPageTest, ListOpensAtItsStartOrWhereItWasLeft) {
    struct Case {
        float stored;
        float opens;
    };
    open<PageGame>();
    // A stored 0 stands for no saved position and opens the list at its start, the 768 view height
    // less the list height; -600 is used as it is.
    for (const Case c : {Case{0, 768 - PageGame::kListHeight}, Case{-600, -600}}) {
        record()->gameListOffsetY = c.stored;
        PageGame* page = reopen<PageGame>();
        EXPECT_FLOAT_EQ(page->getListView()->getContentOffset().y, c.opens);
    }
}

TEST_F(SelectPageTest, LeavingKeepsTheListOffset) {
    PageGame* page = openSelect(1000);
    drag({640, 200}, {0, 300});
    advance(1.0);
    const float offset = page->getListView()->getContentOffset().y;
    // Had the drag not moved the list, the reopened page would show the same offset even with
    // nothing stored.
    EXPECT_NE(offset, 768 - PageGame::kListHeight);
    // Set to 1 so that the 0 read back below can only come from leaving the page.
    record()->storeOverDialog = 1;
    tap(page->getBackButton());
    // Checked before time is advanced: the offset must be on disk from the tap itself, not from
    // the later page change.
    EXPECT_FLOAT_EQ(saved().gameListOffsetY, offset);
    EXPECT_EQ(saved().storeOverDialog, 0);
    advance(0.6);
    EXPECT_EQ(runningName(), "PageMain");
    PageGame* again = reopen<PageGame>();
    EXPECT_FLOAT_EQ(again->getListView()->getContentOffset().y, offset);
}

TEST_F(SelectPageTest, MainPagesMiniGamesButtonOpensTheSelectPage) {
    // A leftover win, so the zeros at the end show that opening the select page cleared it.
    record()->miniGameWin = 40;
    record()->carMovePending = 0;
    PageMain* main = open<PageMain>();
    tap(main->getMiniGamesButton());
    EXPECT_EQ(saved().keepCurrentCity, 1);
    advance(0.6);
    EXPECT_EQ(runningName(), "PageGame");
    EXPECT_EQ(record()->miniGameWin, 0) << "the select page clears the last run's win";
    EXPECT_EQ(saved().miniGameWin, 0) << "and saves it, like every change";
}

}  // namespace
}  // namespace game_test
