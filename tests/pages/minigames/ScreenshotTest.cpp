// Frames of the mini-game pages, each compared with its golden image (tests/golden): the select
// page with and without its unlock dialog, and every game mid-play and on its results panel, on a
// 5:3, a 4:3 and a 16:9 screen.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "MiniGameFixture.h"
#include "PageGame.h"
#include "support/Golden.h"

namespace game_test {
namespace {

constexpr const char* kGameNames[6] = {"chests", "cards", "jigsaw", "wheel", "quiz", "flying"};

const auto kScreens =
    testing::Values(engine::Size(1280, 768), engine::Size(1024, 768), engine::Size(1136, 640));

class GameShots : public MiniGameTest,
                  public testing::WithParamInterface<std::tuple<int, engine::Size>> {
protected:
    GameShots() : MiniGameTest(std::get<1>(GetParam())) {}
    void shoot(const std::string& what) { EXPECT_FRAME_MATCHES_GOLDEN(host(), what); }
};

class PageShots : public MiniGameTest, public testing::WithParamInterface<engine::Size> {
protected:
    PageShots() : MiniGameTest(GetParam()) {}
    void shoot(const std::string& what) { EXPECT_FRAME_MATCHES_GOLDEN(host(), what); }
};

// Mid-play: a pick revealed, a card on its way, the wheel stopped on its first sector, a
// question shown.
void midPlay(MiniGameTest& t, PageMiniGame* page) {
    switch (page->game()) {
        case MiniGame::Chests:
            t.tap(page->item(2));
            t.advance(2.6);
            break;
        case MiniGame::Cards:
            t.tap(page->getRedButton());
            t.advance(0.5);
            break;
        case MiniGame::Jigsaw:
            t.tap(page->item(7));
            t.advance(1.5);
            break;
        case MiniGame::Wheel:
            t.tap(page->getSpinButton());
            t.advance(9.0);
            break;
        case MiniGame::Quiz:
            t.advance(0.5);
            break;
        case MiniGame::Flying:
            t.tap(page->item(3));
            t.advance(3.2);
            break;
    }
}

TEST_P(GameShots, MidPlayAndResults) {
    const int index = std::get<0>(GetParam());
    record()->coins = 12345;
    PageMiniGame* page = openGame(index);
    advance(0.3);
    shoot(std::string(kGameNames[index]) + "-intro");
    startGame(page);
    midPlay(*this, page);
    shoot(std::string(kGameNames[index]) + "-play");
    // A fresh run from the same seed, played to its end.
    replay.seed(pageSeed());
    page = reopen<PageMiniGame>();
    startGame(page);
    playToEnd(*this, page);
    ASSERT_TRUE(waitForResults(page, 14));
    advance(1.0);
    shoot(std::string(kGameNames[index]) + "-results");
}

// The win panel with items and no coins, and the nothing-won panel.
TEST_P(PageShots, OtherPanels) {
    // Two spins, each on an item or points sector of another icon.
    chooseSeed([](ZqGenerator& g) {
        if (drawWheelSpinCount(g) != 2) return false;
        const WheelPrize& a = WHEEL_PRIZES[drawWheelSector(g)];
        const WheelPrize& b = WHEEL_PRIZES[drawWheelSector(g)];
        return a.flag && b.flag && a.flag != b.flag;
    });
    PageMiniGame* page = openGame(3);
    startGame(page);
    for (int spin = 0; spin < 2; ++spin) {
        tap(page->getSpinButton());
        advance(9);
    }
    ASSERT_TRUE(waitForResults(page, 2.1));
    advance(1.0);
    shoot("wheel-items-results");

    record()->miniGameIndex = 4;
    page = reopen<PageMiniGame>();
    startGame(page);
    advance(12.5);
    ASSERT_TRUE(waitForResults(page, 2.1));
    advance(1.0);
    shoot("quiz-nothing-results");
}

TEST_P(PageShots, SelectPage) {
    record()->coins = 12345;
    record()->miniGameUnlocked[1] = 1;
    record()->miniGamePlays[1] = 3;
    PageGame* page = open<PageGame>();
    advance(0.5);
    shoot("select");
    tap(page->listNode(2));
    advance(0.5);
    shoot("select-unlock");
}

INSTANTIATE_TEST_SUITE_P(Screens, GameShots, testing::Combine(testing::Range(0, 6), kScreens));
INSTANTIATE_TEST_SUITE_P(Screens, PageShots, kScreens);

}  // namespace
}  // namespace game_test
