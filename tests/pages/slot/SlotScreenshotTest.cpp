// Frames of the slot page compared with their golden images (tests/golden), on a 5:3, a 4:3 and a
// 16:9 screen: mid-spin, a winning line with its frames, and each dialog.
#include <gtest/gtest.h>

#include <string>

#include "SlotFixture.h"
#include "support/Golden.h"

namespace game_test {
namespace {

class SlotScreenshotTest : public SlotTest, public testing::WithParamInterface<engine::Size> {
protected:
    SlotScreenshotTest() : SlotTest(GetParam()) {}

    void shoot(const std::string& what) { EXPECT_FRAME_MATCHES_GOLDEN(host(), "slot-" + what); }

    // A spin with three rewards on line 3 and nothing else, shot once the dialog has popped in.
    void shootReward(const std::string& what) {
        PageShow* p = enter();
        spinOnto(Grid::rows({{8, 9, 10, 11, 12}, {4, 5, 6, 7, 8}, {2, 2, 2, 5, 7}}));
        advance(0.6);
        ASSERT_NE(p->getRewardDialog(), nullptr);
        shoot(what);
    }
};

TEST_P(SlotScreenshotTest, MidSpin) {
    record()->coins = 12345;
    enter();
    spin();
    advance(2.2);
    shoot("spin");
}

TEST_P(SlotScreenshotTest, WinningLineWithItsFrames) {
    record()->selectedItem = 1;
    record()->itemCount[1] = 5;
    enter();
    clockForSpin(
        [](const Grid& g) {
            const slot::GridEvaluation e = slot::line0_n_win(g.cell, 12);
            return e.winCount == 1 && e.wins[0].run >= 3 && !e.jackpot && !e.reward;
        },
        1);
    spin();
    advance(5.0 + 2.3);  // the cycle's first step: the line and its cells
    shoot("winline");
}

TEST_P(SlotScreenshotTest, JackpotDialog) {
    record()->jackpotPending = 1;
    record()->jackpotPool = 4321;
    enter();
    advance(0.7);
    shoot("jackpot");
}

// The reward dialog on an item, and on a mini-game once the city's two items were rewarded.
TEST_P(SlotScreenshotTest, RewardDialogItem) {
    shootReward("reward-item");
}

TEST_P(SlotScreenshotTest, RewardDialogMiniGame) {
    for (int k = 1; k <= 2; ++k) record()->itemRewarded[k] = 1;
    shootReward("reward-game");
}

TEST_P(SlotScreenshotTest, NewLinesDialog) {
    record()->currentCity = 3;
    record()->cityOpen[3] = 1;
    record()->cityLevel[3] = 2;
    enter();
    advance(0.6);
    shoot("lines");
}

TEST_P(SlotScreenshotTest, CityComplete) {
    record()->currentCity = 2;
    record()->cityOpen[2] = 1;
    record()->cityLevel[2] = 3;
    record()->groupMaxLines[0] = 16;  // no new lines to announce first
    enter();
    spin();
    advance(5.6);
    shoot("complete");
}

INSTANTIATE_TEST_SUITE_P(Screens, SlotScreenshotTest,
                         testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                         engine::Size(1136, 640)));

}  // namespace
}  // namespace game_test
