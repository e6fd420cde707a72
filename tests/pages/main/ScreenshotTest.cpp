// Frames of the title and the main page, each compared with its golden image (tests/golden):
// the title mid-animation, the main page (a new player's and a travelled one's) on a 5:3, a
// 4:3 and a 16:9 screen, the car mid-drive.
#include <gtest/gtest.h>

#include <string>

#include "PageBegin.h"
#include "PageMain.h"
#include "support/GameFixture.h"
#include "support/Golden.h"

namespace game_test {
namespace {

class ScreenshotTest : public GameTest, public testing::WithParamInterface<engine::Size> {
protected:
    ScreenshotTest() : GameTest(GetParam()) {}

    void shoot(const std::string& what) { EXPECT_FRAME_MATCHES_GOLDEN(host(), what); }
};

TEST_P(ScreenshotTest, TitleMidAnimation) {
    open<PageBegin>();
    advance(1.4);
    shoot("title");
}

TEST_P(ScreenshotTest, MainPage) {
    for (int k = 1; k <= 11; ++k) {
        record()->cityOpen[k] = 1;
        record()->cityLevel[k] = k < 11 ? 3 : 1;
    }
    record()->carMovePending = 0;
    record()->coins = 12345;
    record()->bonusStartTime = kStart - 35;
    open<PageMain>();
    advance(1.0);
    shoot("main");
}

// A new player's map: one row open, the fog over the rest and its call to open more cities.
TEST_P(ScreenshotTest, MainPageOfANewPlayer) {
    open<PageMain>();
    advance(1.0);
    shoot("main-new");
}

TEST_P(ScreenshotTest, CarMidDrive) {
    for (int k = 1; k <= 5; ++k) record()->cityOpen[k] = 1;
    record()->cityLevel[5] = 3;
    record()->carMovePending = 1;
    open<PageMain>();
    advance(1.0);
    shoot("car");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                         engine::Size(1136, 640)));

}  // namespace
}  // namespace game_test
