// The main page's share and more-apps buttons, tapped where they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PageMain.h"
#include "ZqDesktopPlatform.h"
#include "morvane_layout.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

class ButtonsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // No pictures folder configured: the shared picture lands in the writable folder.
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
        ZqDesktopPlatform::instance().clearCalls();
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        GameTest::TearDown();
    }

    // The page's button whose picture is `frame`, found by its design position.
    static engine::Node* buttonAt(PageMain* page, const char* frame) {
        const engine::Vec2 at = zq_pos(zq_point_of(frame));
        for (engine::Node* child : page->getChildren())
            if (dynamic_cast<ZqMenu*>(child) && child->getPosition() == at) return child;
        return nullptr;
    }
};

TEST_F(ButtonsTest, ShareSavesTheScreenAndOpensTheShareSheet) {
    PageMain* page = open<PageMain>();
    step();
    engine::Node* share = buttonAt(page, "p5-04.png1");
    ASSERT_NE(share, nullptr);
    tap(share);
    ASSERT_FALSE(engine::MessageBox::shown().empty());
    EXPECT_NE(engine::MessageBox::shown().back().text.find("share.png"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "share.png"));
    EXPECT_EQ(record()->keepCurrentCity, 0) << "sharing does not leave the page";
}

TEST_F(ButtonsTest, MoreAppsOpensTheOffer) {
    PageMain* page = open<PageMain>();
    engine::Node* more = buttonAt(page, "p5-08.png1");
    ASSERT_NE(more, nullptr);
    tap(more);
    const auto& calls = ZqDesktopPlatform::instance().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showMoreApps"), calls.end());
}

}  // namespace
}  // namespace game_test
