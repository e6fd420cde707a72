// Menus on stage, driven through the touch dispatcher: select under the finger, unselect when
// it leaves, activate on release over the item, cancel; disabled items; colour reaching items.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

using engine::Menu;
using engine::MenuItemSprite;
using engine::Sprite;

class MenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        frame();  // the scene is on stage, so the menu registers for touches when added
        item_ = MenuItemSprite::create(Sprite::createWithSpriteFrameName("white.png"),
                                       Sprite::createWithSpriteFrameName("red.png"),
                                       Sprite::createWithSpriteFrameName("trim.png"),
                                       [this](engine::Ref* sender) {
                                           ++clicks_;
                                           EXPECT_EQ(sender, item_);
                                       });
        menu_ = Menu::createWithItem(item_);
        scene_->addChild(menu_);  // at the window's centre: the item spans 60..68 in x and y
    }
    engine::TouchDispatcher& touches() {
        return engine::Director::getInstance()->getTouchDispatcher();
    }
    // What the item shows, read from the frame at its centre.
    Color4B shown() {
        frame();
        return pixel(64, 64);
    }

    MenuItemSprite* item_ = nullptr;
    Menu* menu_ = nullptr;
    int clicks_ = 0;
};

TEST_F(MenuTest, PressShowsTheSelectedPictureAndReleaseOverTheItemActivatesIt) {
    EXPECT_TRUE(near(shown(), kWhite));
    touches().touchBegan(0, {65, 63});
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(near(shown(), kRed));
    touches().touchMoved(0, {66, 62});
    touches().touchEnded(0, {66, 62});
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(near(shown(), kWhite));
}

TEST_F(MenuTest, LeavingUnselectsComingBackReselectsAndReleaseOutsideDoesNothing) {
    touches().touchBegan(0, {64, 64});
    touches().touchMoved(0, {90, 64});
    EXPECT_FALSE(item_->isSelected());
    touches().touchMoved(0, {61, 61});
    EXPECT_TRUE(item_->isSelected());
    touches().touchMoved(0, {10, 10});
    touches().touchEnded(0, {10, 10});
    EXPECT_EQ(clicks_, 0);
    EXPECT_FALSE(menu_->isTrackingTouch());
}

TEST_F(MenuTest, ACancelledTouchUnselectsWithoutActivating) {
    touches().touchBegan(0, {64, 64});
    touches().touchCancelled(0);
    EXPECT_EQ(clicks_, 0);
    EXPECT_FALSE(item_->isSelected());
    touches().touchBegan(1, {64, 64});
    touches().touchEnded(1, {64, 64});
    EXPECT_EQ(clicks_, 1) << "the menu takes the next touch";
}

TEST_F(MenuTest, TouchesThatMissOrFindNothingEnabledAreNotTaken) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        engine::Vec2 at;
    };
    const Case cases[] = {
        {"outside the item", [] {}, {20, 20}},
        {"disabled item", [this] { item_->setEnabled(false); }, {64, 64}},
        {"disabled menu", [this] { menu_->setEnabled(false); }, {64, 64}},
        {"invisible parent", [this] { scene_->setVisible(false); }, {64, 64}},
    };
    for (const Case& c : cases) {
        c.setUp();
        touches().touchBegan(7, c.at);
        EXPECT_TRUE(touches().claimedTouches(menu_).empty()) << c.what;
        touches().touchEnded(7, c.at);
        EXPECT_EQ(clicks_, 0) << c.what;
        item_->setEnabled(true);
        menu_->setEnabled(true);
        scene_->setVisible(true);
    }
}

TEST_F(MenuTest, ADisabledItemShowsItsDisabledPictureAndEnablingRestoresTheNormalOne) {
    item_->setEnabled(false);
    frame();
    // The 16 × 16 box of the trimmed picture starts at the item's corner; blue is its lower right.
    EXPECT_TRUE(near(pixel(72, 64), kBlue));
    EXPECT_TRUE(near(pixel(64, 64), kBlack));
    item_->setEnabled(true);
    EXPECT_TRUE(near(shown(), kWhite));
}

TEST_F(MenuTest, TheMenusColourTintsItsItemsPictures) {
    menu_->setColor({0, 255, 0});
    EXPECT_TRUE(near(shown(), kGreen));
    menu_->setOpacity(128);
    EXPECT_TRUE(near(shown(), {0, 128, 0, 255}, 2));
}

TEST_F(MenuTest, AnItemRemovedByItsOwnCallBackIsSafe) {
    item_->setCallback([this](engine::Ref*) {
        ++clicks_;
        menu_->removeFromParent();
    });
    touches().touchBegan(0, {64, 64});
    touches().touchEnded(0, {64, 64});
    EXPECT_EQ(clicks_, 1);
    frame();
    EXPECT_TRUE(near(pixel(64, 64), kBlack));
}

}  // namespace
}  // namespace render_test
