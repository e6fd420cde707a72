// The six mini-games played to their results panel by tapping their real targets: the run's
// coins are the rules' draws replayed from the page's seed, credited once and saved before the
// panel shows; the panel's buttons lead back to the select page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MiniGameFixture.h"
#include "PageGame.h"
#include "engine/scene/Label.h"
#include "minigame/MiniGameQuiz.h"
#include "minigame/Wheel.h"

namespace game_test {
namespace {

struct Game {
    const char* name;
    int index;
};

std::string gameName(const testing::TestParamInfo<Game>& param) {
    return param.param.name;
}

class RunToResults : public MiniGameTest, public testing::WithParamInterface<Game> {};

TEST_P(RunToResults, CreditsTheRunOnceAndSavesBeforeThePanel) {
    record()->coins = 500;
    record()->currentCity = 1;
    PageMiniGame* page = openGame(GetParam().index);
    startGame(page);
    const int won = playToEnd(*this, page);

    ASSERT_TRUE(page->getRun().ended());
    EXPECT_EQ(record()->miniGameWin, won);
    EXPECT_EQ(saved().coins, 500 + won) << "saved when the run ends, before the panel";
    EXPECT_TRUE(waitForResults(page, 2.1));
    EXPECT_EQ(record()->coins, 500 + won);
    EXPECT_EQ(saved().coins, 500 + won);

    // OK leads back to the select page; the flags of the run are cleared on the way.
    const std::vector<ZqMenu*> buttons = buttonsIn(page->getPanel());
    ASSERT_EQ(buttons.size(), 2u);
    advance(0.3);
    const engine::Vec2 ok = onScreen(buttons.front()), close = onScreen(buttons.back());
    tapAt(ok);
    tapAt(close);  // the same frame: the page is left once
    advance(0.6);
    EXPECT_EQ(runningName(), "PageGame");
    for (int flag : record()->miniGameFlags) EXPECT_EQ(flag, 0);
    EXPECT_EQ(record()->coins, 500 + won) << "nothing is credited twice";
    const std::vector<LedgerEntry> entries = ledger();
    const auto wins = std::count_if(entries.begin(), entries.end(), [](const LedgerEntry& e) {
        return e.reason == CoinReason::MiniGameWin;
    });
    EXPECT_EQ(wins, won ? 1 : 0);
    if (won) {
        EXPECT_EQ(entries.back(), (LedgerEntry{entries.back().time, CoinReason::MiniGameWin,
                                               "PageMiniGame", won, 500 + won}));
    }
}

INSTANTIATE_TEST_SUITE_P(Games, RunToResults,
                         testing::Values(Game{"Chests", 0}, Game{"Cards", 1}, Game{"Jigsaw", 2},
                                         Game{"Wheel", 3}, Game{"Quiz", 4}, Game{"Flying", 5}),
                         gameName);

TEST_F(MiniGameTest, QuizTimerRunningOutEndsTheRunWithoutPrize) {
    record()->coins = 500;
    PageMiniGame* page = openGame(4);
    startGame(page);
    // The page replaces the countdown label on each tick, so it is looked up afresh each time;
    // a missing label reads as a text no step expects.
    auto countdown = [&] {
        return dynamic_cast<engine::Label*>(page->getChildByTag(PageMiniGame::kCountdownTag));
    };
    auto countdownText = [&] {
        const engine::Label* label = countdown();
        return label ? label->getString() : std::string("(no countdown)");
    };
    auto countdownColor = [&] {
        const engine::Label* label = countdown();
        return label ? label->getColor() : engine::Color3B{0, 0, 0};
    };
    EXPECT_EQ(countdownText(), "12s");
    // Two right answers, then the player stops.
    for (int k = 0; k < 2; ++k) tap(page->item(present(page->getQuiz())->question().correctSlot));
    advance(6.05);
    EXPECT_EQ(countdownText(), "06s");
    EXPECT_EQ(countdownColor(), engine::Color3B::white());
    advance(1.0);
    EXPECT_EQ(countdownText(), "05s");
    EXPECT_EQ(countdownColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_FALSE(page->getRun().ended());
    advance(5.0);
    EXPECT_EQ(countdownText(), "00s");
    ASSERT_TRUE(page->getRun().ended());
    EXPECT_EQ(present(page->getQuiz())->state(), QuizRun::State::TimedOut);
    // A late answer changes nothing.
    tap(page->item(present(page->getQuiz())->question().correctSlot));
    EXPECT_TRUE(waitForResults(page, 2.1));
    EXPECT_EQ(record()->miniGameWin, 0);
    EXPECT_EQ(record()->coins, 500);
    EXPECT_EQ(saved().coins, 500);
}

TEST_F(MiniGameTest, IntroCloseButtonStartsTheGameLikePlay) {
    PageMiniGame* page = openGame(0);
    EXPECT_FALSE(page->item(1)->isEnabled()) << "the chests wait for the intro";
    advance(0.3);
    const std::vector<ZqMenu*> buttons = buttonsIn(page->getPanel());
    ASSERT_EQ(buttons.size(), 2u);
    const engine::Vec2 play = onScreen(buttons.front()), close = onScreen(buttons.back());
    tapAt(close);
    tapAt(play);  // the same frame: the game starts once
    EXPECT_EQ(page->getDimLayer(), nullptr);
    for (int k = 1; k <= PageMiniGame::kChests; ++k) EXPECT_TRUE(page->item(k)->isEnabled());
}

// A run the slot page opened (a reward, no play used) goes back there, moving in from below.
TEST_F(MiniGameTest, ResultsLeadBackToTheSlotPage) {
    record()->coins = 500;
    PageMiniGame* page = openGame(0);
    record()->returnPage = 2;
    startGame(page);
    const int won = playToEnd(*this, page);
    ASSERT_TRUE(waitForResults(page, 2.1));
    advance(0.3);
    tap(buttonsIn(page->getPanel()).front());
    advance(0.6);
    EXPECT_EQ(runningName(), "PageShow");
    EXPECT_EQ(saved().coins, 500 + won);
}

TEST_F(MiniGameTest, OutOfRangeIndexRunsTheChests) {
    PageMiniGame* page = openGame(9);
    EXPECT_EQ(page->game(), MiniGame::Chests);
    EXPECT_EQ(record()->miniGameIndex, 0);
}

// Stale prizes of an earlier run never show as this run's.
TEST_F(MiniGameTest, OpeningClearsTheLastRunsWinAndFlags) {
    record()->miniGameWin = 77;
    record()->miniGameFlags[2] = 1;
    openGame(2);
    EXPECT_EQ(record()->miniGameWin, 0);
    EXPECT_EQ(record()->miniGameFlags[2], 0);
}

// The texts of the results panel's labels.
std::vector<std::string> panelTexts(const PageMiniGame* page) {
    std::vector<std::string> texts;
    for (const engine::Node* n : page->getPanel()->getChildren()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(n))
            texts.push_back(label->getString());
    }
    return texts;
}

struct WheelCase {
    int sector;
    int item;    // itemCount[item] + 1, or 0
    int points;  // onto cityPoints[12]
    int flag;
    const char* shown;  // the amount the results panel shows beside the icon
};

class WheelPrizes : public MiniGameTest, public testing::WithParamInterface<WheelCase> {};

// One spin that lands on an item or points sector: written and saved at once, shown as an
// icon on a panel without coin row; points go to the city chosen last on the map.
TEST_P(WheelPrizes, ItemsAndPointsAreWrittenAtOnce) {
    const WheelCase c = GetParam();
    chooseSeed([&](ZqGenerator& g) {
        return drawWheelSpinCount(g) == 1 && drawWheelSector(g) == c.sector;
    });
    record()->currentCity = 12;
    record()->coins = 100;
    PageMiniGame* page = openGame(3);
    startGame(page);
    tap(page->getSpinButton());
    advance(9);
    EXPECT_EQ(page->getLastSector(), c.sector);
    const GameStateRecord s = saved();
    if (c.item) {
        EXPECT_EQ(s.itemCount[c.item], 1);
    }
    EXPECT_EQ(s.cityPoints[12], c.points);
    EXPECT_EQ(record()->miniGameFlags[c.flag], 1);
    ASSERT_TRUE(waitForResults(page, 2.1));
    EXPECT_EQ(record()->coins, 100);
    EXPECT_EQ(panelTexts(page), std::vector<std::string>{c.shown});
}

INSTANTIATE_TEST_SUITE_P(Sectors, WheelPrizes,
                         testing::Values(WheelCase{3, 0, 200, 4, "+200"},
                                         WheelCase{4, 1, 0, 1, "x1"}, WheelCase{8, 2, 0, 2, "x1"},
                                         WheelCase{9, 0, 300, 4, "+300"},
                                         WheelCase{11, 4, 0, 3, "x1"}));

// Two point prizes in one run set one flag: the panel shows their sum, not the last one.
TEST_F(MiniGameTest, WheelResultsShowThePointsOfTheWholeRun) {
    int points = 0, spins = 0;
    chooseSeed([&](ZqGenerator& g) {
        int tries = drawWheelSpinCount(g), hits = 0;
        points = 0;
        for (spins = 0; spins < tries; ++spins) {
            const WheelPrize& prize = WHEEL_PRIZES[drawWheelSector(g)];
            tries += prize.extraSpins;
            if (prize.cityPoints != 0) ++hits;
            points += prize.cityPoints;
        }
        return hits >= 2;
    });
    PageMiniGame* page = openGame(3);
    startGame(page);
    for (int spin = 0; spin < spins; ++spin) {
        tap(page->getSpinButton());
        advance(9);
    }
    ASSERT_TRUE(waitForResults(page, 2.1));
    const std::vector<std::string> texts = panelTexts(page);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+" + std::to_string(points)), texts.end());
}

TEST_F(MiniGameTest, WheelSectorOfThreeMoreSpinsRaisesTheTries) {
    chooseSeed(
        [](ZqGenerator& g) { return drawWheelSpinCount(g) == 1 && drawWheelSector(g) == 5; });
    PageMiniGame* page = openGame(3);
    startGame(page);
    tap(page->getSpinButton());
    advance(9);
    auto* tries = dynamic_cast<engine::Label*>(page->getChildByTag(PageMiniGame::kTriesLabelTag));
    ASSERT_NE(tries, nullptr);
    EXPECT_EQ(tries->getString(), "03");
    EXPECT_TRUE(page->getSpinButton()->isEnabled());
    EXPECT_FALSE(page->getRun().ended());
}

}  // namespace
}  // namespace game_test
