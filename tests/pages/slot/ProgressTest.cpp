// Progress on the slot page: items used spin by spin, levels, the pay lines a level unlocks,
// a completed city returning to the map, and the free coins of the bonus panel.
#include <gtest/gtest.h>

#include "PageMain.h"
#include "SlotFixture.h"
#include "SlotLevels.h"

namespace game_test {
namespace {

using ProgressTest = SlotTest;

// Rows that read as nothing on any line.
const Grid kNothing = Grid::rows({{8, 9, 10, 11, 12}, {4, 5, 6, 7, 8}, {13, 12, 11, 10, 9}});

TEST_F(ProgressTest, ItemsUsedSpinBySpin) {
    struct Case {
        int item, boost, count;
        int points, countAfter;
        float poolGrowth;
        bool retired;
    };
    const Case cases[] = {
        {0, 0, 0, 40, 0, 1.0f, false},  // 20 lines at bet 1
        {5, 1, 3, 60, 2, 2.0f, false},  // the x2 item
        {1, 0, 1, 40, 0, 1.0f, true},   // the last use: the icon goes, the item retires
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        record()->currentCity = 5;
        record()->cityPoints[5] = 0;
        record()->selectedItem = c.item;
        record()->pointsBoost = c.boost;
        if (c.item) record()->itemCount[c.item] = c.count;
        record()->jackpotPool = 1000;
        PageShow* p = page<PageShow>() ? reopen<PageShow>() : enter();
        advance(3);              // the entry's item bounce is over
        tap(p->getBetButton());  // 3 -> 1
        ASSERT_EQ(record()->cityBet[5], 1);
        spin();
        EXPECT_EQ(saved().cityPoints[5], c.points);
        EXPECT_FLOAT_EQ(saved().jackpotPool, 1000 + c.poolGrowth);
        if (c.item) {
            EXPECT_EQ(saved().itemCount[c.item], c.countAfter);
        }
        if (c.item == 1) {
            EXPECT_EQ(p->screen[1][3], slot::SYMBOL_WILD) << "the item's wild";
        }
        advance(3);
        EXPECT_EQ(saved().selectedItem, c.retired ? 0 : c.item);
        EXPECT_EQ(saved().pointsBoost, c.retired ? 0 : c.boost);
        EXPECT_EQ(p->getChildByTag(PageShow::kItemIconTag) != nullptr, c.item != 0 && !c.retired);
        advance(3);
    }
}

TEST_F(ProgressTest, LevelRisesOneStepPerLabelRebuild) {
    struct Case {
        int level, points;
        int levelAfter, pointsAfter;
    };
    for (const Case c : {Case{0, 300, 1, 12}, Case{1, 442, 2, 10}, Case{5, 9000, 5, 9000}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.points << " points");
        record()->cityLevel[1] = c.level;
        record()->cityPoints[1] = c.points;
        record()->groupMaxLines[0] = 20;  // nothing to unlock
        PageShow* p = page<PageShow>() ? reopen<PageShow>() : enter();
        EXPECT_EQ(saved().cityLevel[1], c.levelAfter);
        EXPECT_EQ(saved().cityPoints[1], c.pointsAfter);
        EXPECT_NE(p->getChildByTag(PageShow::kLevelBadgeTag), nullptr);
    }
}

// A spin lifts the city to level 2, which unlocks two more lines with their dialog; the
// dialog closes by itself and gives the buttons back.
TEST_F(ProgressTest, LevelUpUnlocksLinesWithADialog) {
    record()->cityLevel[1] = 1;
    record()->cityPoints[1] = 400;  // 432 to level 2: one spin of 36 gives 72
    PageShow* p = enter();
    ASSERT_EQ(p->getLineDialog(), nullptr);
    spin();
    EXPECT_EQ(saved().cityLevel[1], 2);
    EXPECT_EQ(saved().cityPoints[1], 40);
    advance(4.9);
    setScreen(kNothing);
    advance(0.1);
    ASSERT_NE(p->getLineDialog(), nullptr);
    EXPECT_EQ(p->getLineDialogLabel()->getString(), "12 -- 14");
    EXPECT_EQ(saved().groupMaxLines[0], 14);
    EXPECT_FALSE(p->getSpinButton()->isEnabled());
    advance(2.0);
    EXPECT_EQ(p->getLineDialogLabel(), nullptr) << "closing after two seconds";
    advance(0.4);
    EXPECT_EQ(p->getLineDialog(), nullptr);
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
    EXPECT_EQ(saved().groupMaxLines[0], 14) << "one step: the next waits for the next city";
    tap(p->getMaxBetButton());
    EXPECT_EQ(saved().cityLines[1], 14);
}

TEST_F(ProgressTest, EntryUnlocksTheCitysLines) {
    struct Case {
        int city, level, groupLines;
        int linesAfter;
        const char* dialog;  // the new-lines dialog's label, or null
    };
    const Case cases[] = {
        {3, 0, 12, 16, nullptr},     // the third city of a group starts at 16 lines
        {3, 2, 12, 18, "16 -- 18"},  // and at level 2 unlocks two more
        {5, 2, 0, 20, nullptr},      // the fifth never shows the dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "city " << c.city << " level " << c.level);
        record()->currentCity = c.city;
        record()->cityOpen[c.city] = 1;
        record()->cityLevel[c.city] = c.level;
        record()->groupMaxLines[0] = c.groupLines;
        PageShow* p = page<PageShow>() ? reopen<PageShow>() : enter();
        EXPECT_EQ(saved().groupMaxLines[0], c.linesAfter);
        if (c.dialog) {
            ASSERT_NE(p->getLineDialogLabel(), nullptr);
            EXPECT_EQ(p->getLineDialogLabel()->getString(), c.dialog);
        } else {
            EXPECT_EQ(p->getLineDialog(), nullptr);
        }
        advance(3);
    }
}

// The spin that lifts a city to level 3 pays nothing and leads back to the map, which opens
// the next city and drives the car there.
TEST_F(ProgressTest, CompletedCityReturnsToTheMap) {
    record()->currentCity = 2;
    record()->cityOpen[2] = 1;
    record()->cityLevel[2] = 2;
    record()->cityPoints[2] = slot::levelThreshold(2, 2) - 1;
    record()->groupMaxLines[0] = 16;
    record()->carMovePending = 0;
    enter();
    spinOnto(Grid::rows({{13, 13, 13, 13, 13}, {4, 5, 6, 7, 8}, {9, 10, 11, 12, 13}}));
    EXPECT_EQ(saved().cityLevel[2], 3);
    EXPECT_EQ(saved().cityCleared[2], 1);
    EXPECT_EQ(saved().carMovePending, 1);
    EXPECT_EQ(saved().coins, 1000 - 48) << "the spin's lines are not paid";
    EXPECT_EQ(runningName(), "PageShow");
    advance(1.4);
    EXPECT_EQ(runningName(), "PageShow");
    advance(0.8);
    EXPECT_EQ(runningName(), "PageMain") << "1.5 s later, after the 0.5 s slide";
    EXPECT_EQ(record()->cityOpen[3], 1);
    PageMain* map = page<PageMain>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLightCityTag(), 3);
    advance(2.5);
    ASSERT_NE(map->cityButton(3), nullptr);
    EXPECT_TRUE(map->cityButton(3)->isEnabled()) << "lit when the car arrives";
}

TEST_F(ProgressTest, LastCityIsMarkedAndPaysAsUsual) {
    record()->currentCity = 35;
    record()->cityOpen[35] = 1;
    record()->cityLevel[35] = 3;
    PageShow* p = enter();
    advance(3);
    const int before = record()->coins;
    const Grid g = Grid::rows({{13, 13, 13, 12, 11}, {4, 5, 6, 7, 8}, {9, 10, 11, 12, 13}});
    const int64_t lineWins = slot::line0_n_win(g.cell, 20).multiplier * 3;
    ASSERT_GT(lineWins, 0);
    spinOnto(g);
    EXPECT_EQ(saved().cityCleared[35], 1);
    EXPECT_EQ(saved().coins, before - 60 + lineWins + 50);
    EXPECT_EQ(runningName(), "PageShow");
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
}

TEST_F(ProgressTest, FreeCoinsOnTheBonusPanel) {
    record()->bonusStartTime = kStart - 600;  // ten minutes of bonus waiting
    record()->bonusCoins = 6;
    PageShow* p = enter();
    EXPECT_TRUE(p->panelShowsJackpot == false && !p->getPanelButton()->isEnabled());
    advance(4.0);  // the first step shows the jackpot face
    EXPECT_TRUE(p->panelShowsJackpot);
    advance(4.0);  // the next the free coins
    EXPECT_FALSE(p->panelShowsJackpot);
    ASSERT_TRUE(p->getPanelButton()->isEnabled());
    EXPECT_EQ(saved().bonusCoins, 66);
    tap(p->getPanelButton());
    EXPECT_EQ(saved().coins, 1066);
    EXPECT_EQ(saved().bonusCoins, 0);
    EXPECT_EQ(saved().bonusStartTime, kStart);
    EXPECT_TRUE(p->panelShowsJackpot);
    EXPECT_FALSE(p->getPanelButton()->isEnabled());
    advance(10);
    EXPECT_EQ(saved().coins, 1066) << "the coin rain adds nothing";
    EXPECT_TRUE(p->panelShowsJackpot) << "not due for another two minutes";
}

}  // namespace
}  // namespace game_test
