// The game torn down in the middle of a mini-game and booted again on the same settings file:
// the play that was used stays used, the coins of a run are paid once or not at all, the
// wheel's items stay won, and the record loads.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "PageGame.h"

namespace game_test {
namespace {

class RestartTest : public MiniGameTest {
protected:
    // What a kill and a new start do: the engine goes with everything in memory, a new host
    // comes up on the same settings file and the application launches.
    void reboot() {
        host_.reset();
        __zq_scene_stack_clear();
        host_ = std::make_unique<engine::EglHeadlessHost>();
        ASSERT_TRUE(host_->open(options_));
        ASSERT_TRUE(engine::SettingsStore::instance().open(settingsFile()));
        ASSERT_TRUE(launch());
        step();
        EXPECT_EQ(runningName(), "PageBegin");
    }

    // From the select page: one play of game m used, the mini-game page open, its intro closed.
    PageMiniGame* playFromSelect(int m) {
        record()->coins = 1000;
        record()->miniGameUnlocked[m] = 1;
        record()->miniGamePlays[m] = 1;
        PageGame* select = open<PageGame>();
        // The list scrolled so that the game's buttons are mid-screen.
        ZqScrollView* list = select->getListView();
        list->setContentOffset({0, 384 - select->listNode(m + 10)->getPosition().y});
        replay.seed(pageSeed());
        tap(select->listNode(m + 10));
        advance(0.6);
        PageMiniGame* page = running<PageMiniGame>();
        startGame(page);
        return page;
    }
};

TEST_F(RestartTest, MidRunThePlayIsGoneAndNothingIsPaid) {
    chooseSeed([](ZqGenerator& g) { return drawPickTries(PickGame::Chests, g) >= 2; });
    PageMiniGame* page = playFromSelect(1);
    drawPickTries(PickGame::Chests, replay);
    tap(page->item(3));
    advance(1.1);
    ASSERT_FALSE(page->getRun().ended());

    reboot();
    EXPECT_EQ(record()->miniGamePlays[1], 0) << "the play was used when the game opened";
    EXPECT_EQ(record()->coins, 1000) << "a run cut short pays nothing";
    EXPECT_EQ(record()->miniGameUnlocked[1], 1);
}

TEST_F(RestartTest, EndedRunIsPaidOnceBeforeThePanel) {
    PageMiniGame* page = playFromSelect(3);
    const int won = playToEnd(*this, page);
    ASSERT_TRUE(page->getRun().ended());
    ASSERT_EQ(page->getDimLayer(), nullptr) << "torn down before the panel shows";

    reboot();
    EXPECT_EQ(record()->coins, 1000 + won);
    EXPECT_EQ(record()->miniGamePlays[3], 0);
    // The next run starts from its own zero, whatever the record kept of this one.
    record()->miniGameIndex = 2;
    record()->returnPage = 1;
    reopen<PageMiniGame>();
    EXPECT_EQ(record()->miniGameWin, 0);
    EXPECT_EQ(saved().miniGameWin, 0) << "saved as it is cleared";
    EXPECT_EQ(record()->coins, 1000 + won);
}

TEST_F(RestartTest, PagesThatClearTheLastRunsPrizesSaveThat) {
    // A record a finished run left (its win is in the coins already): the next select page or
    // run clears the run's prizes, on disk too, so a kill right after finds them cleared.
    struct Case {
        const char* page;
        ZqScene* (*scene)();
    };
    for (const Case c : {Case{"select page", &PageGame::__scene1},
                         Case{"mini-game page", &PageMiniGame::__scene1}}) {
        SCOPED_TRACE(c.page);
        record()->miniGameWin = 37;
        record()->miniGameFlags[1] = 1;
        PageData::save();
        if (director()->getRunningScene()) {
            director()->replaceScene(buildPageScene(c.scene));
        } else {
            director()->runWithScene(buildPageScene(c.scene));
        }
        step();
        EXPECT_EQ(saved().miniGameWin, 0);
        EXPECT_EQ(saved().miniGameFlags[1], c.scene == &PageGame::__scene1 ? 1 : 0);
    }
}

TEST_F(RestartTest, WheelItemsWonBeforeTheCutStay) {
    chooseSeed(
        [](ZqGenerator& g) { return drawWheelSpinCount(g) == 2 && drawWheelSector(g) == 4; });
    PageMiniGame* page = playFromSelect(4);
    tap(page->getSpinButton());
    advance(9);
    ASSERT_FALSE(page->getRun().ended());

    reboot();
    EXPECT_EQ(record()->itemCount[1], 1);
    EXPECT_EQ(record()->miniGamePlays[4], 0);
    EXPECT_EQ(record()->coins, 1000);
}

}  // namespace
}  // namespace game_test
