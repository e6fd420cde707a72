// Buttons under real touches: pressed and released on their own, inside a scroll view (the
// 30-point rule, the visible rectangle, a second finger) and on a paged layer that swipes.
#include "ZqScrollLayer.h"
#include "ZqScrollView.h"
#include "morvane_layout.h"
#include "morvane_plist.h"
#include "support/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::Vec2;

class MenuTest : public WidgetTest {};

TEST_F(MenuTest, TapCallsThePageWithTheButton) {
    ZqMenu* b = button({300, 300});
    scene->addChild(b);
    driver.step();
    // This point is 30 right of and 10 above the button's position, within its size of 100 x 50.
    // The tap at x = 400 further down is 100 points away and must not add a press.
    driver.tap({330, 310});
    EXPECT_EQ(page.presses, 1);
    EXPECT_EQ(page.lastSender, b);
    driver.tap({400, 300});  // beside it
    EXPECT_EQ(page.presses, 1);
}

TEST_F(MenuTest, PictureButtonLayout) {
    ZqMenu* b = button({0, 0});
    EXPECT_EQ(b->getContentSize(), engine::Size(100, 50));
    EXPECT_FALSE(b->isIgnoreAnchorPointForPosition());
    // The picture stands in the middle of the button: half of 100 x 50 is (50, 25).
    EXPECT_EQ(b->getMenuItemSprite()->getPosition(), Vec2(50, 25));
    // Pressed, the picture sits 4 points to the lower right.
    EXPECT_EQ(b->getSelectedSprite()->getPosition() - b->getNormalSprite()->getPosition(),
              Vec2(4, -4));

    // The same base name is added with both endings, so the ending alone decides between the
    // design centre and the frame's own design point.
    addFrame("plain.png");
    addFrame("plain.png1");
    ZqMenu* centred = ZqMenu::create("", "plain.png", &page,
                                     menu_new_selector(nullptr, 0, nullptr, &Page::onPress));
    EXPECT_EQ(centred->getPosition(), zq_pos_mm(0, 0));
    ZqMenu* placed = ZqMenu::create("", "plain.png1", &page,
                                    menu_new_selector(nullptr, 0, nullptr, &Page::onPress));
    EXPECT_EQ(placed->getPosition(), zq_pos(zq_point_of("plain.png1")));
}

TEST_F(MenuTest, MissingPictureEndsTheProgram) {
    // Only the first picture exists, so the report must name the second one.
    addFrame("here.png");
    ZqMenu* b = ZqMenu::create("", "here.png", "gone.png", nullptr, &page,
                               menu_new_selector(nullptr, 0, nullptr, &Page::onPress));
    ASSERT_NE(b, nullptr);  // an inert button: the caller goes on until the frame ends
    EXPECT_EQ(b->getMenuItemSprite(), nullptr);
    ASSERT_FALSE(engine::MessageBox::shown().empty());
    EXPECT_EQ(engine::MessageBox::shown().back().text,
              "按钮初始化时出错，normal图像找不到: gone.png。");
    // The program is not stopped inside create. The end shows once a frame has run, which is why
    // the director is asked only after this step.
    driver.step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(MenuTest, RemembersTheSelectorAndWhereItWasWritten) {
    addFrame("b.png");
    SEL_ZqMenuHandler sel = menu_new_selector("page.cpp", 42, "onPress", &Page::onPress);
    ZqMenu* b = ZqMenu::create("", "b.png", &page, sel);
    EXPECT_STREQ(b->getSourceFile(), "page.cpp");
    EXPECT_EQ(b->getSourceLine(), 42);
    EXPECT_STREQ(b->getSelectorName(), "onPress");
    // Calls the handler directly, without a touch or a scene, to show that the stored target and
    // selector are the ones that were passed in.
    b->onClick(nullptr);
    EXPECT_EQ(page.presses, 1);
}

TEST_F(MenuTest, SecondFingerOnAPressedButtonIsRefused) {
    scene->addChild(button({300, 300}));
    driver.step();
    driver.touchDown(0, {300, 300});
    driver.touchDown(1, {310, 300});
    // The refused finger's release does not press, and it does not disturb the first finger
    // either, whose own release still counts as one press.
    driver.touchUp(1, {310, 300});
    EXPECT_EQ(page.presses, 0);
    driver.touchUp(0, {300, 300});
    EXPECT_EQ(page.presses, 1);
}

TEST_F(MenuTest, PriorityChangeOfARunningButtonCountsForTheNextTouch) {
    Page other;
    // Both buttons stand at the same point with separate pages as targets, so the two counters
    // tell which button took a tap.
    ZqMenu* first = button({300, 300});
    addFrame("b2.png");
    ZqMenu* second = ZqMenu::create("", "b2.png", &other,
                                    menu_new_selector(nullptr, 0, nullptr, &Page::onPress));
    second->setPosition(300, 300);
    scene->addChild(first);
    scene->addChild(second);
    driver.step();
    driver.tap({300, 300});
    EXPECT_EQ(page.presses, 1);  // equal priorities: the first registered swallows it

    // A lower number is asked first. The change reaches a button that is already registered, so
    // the next tap goes to the second button and the first one's count stays at 1.
    second->setZqMenuPriority(-129);
    driver.tap({300, 300});
    EXPECT_EQ(other.presses, 1);
    EXPECT_EQ(page.presses, 1);
}

class MenuInScrollViewTest : public WidgetTest {
protected:
    // A 400 x 400 view at (100, 100) onto a 1000 x 1000 container; the button is at the
    // container's (200, 200), that is (300, 300) on screen.
    void SetUp() override {
        WidgetTest::SetUp();
        view = ZqScrollView::create({400, 400}, nullptr);
        view->setContentSize({1000, 1000});
        view->setPosition(100, 100);
        inside = button({200, 200});
        view->addChild(inside);
        scene->addChild(view);
        driver.step();
    }

    ZqScrollView* view = nullptr;
    ZqMenu* inside = nullptr;
};

TEST_F(MenuInScrollViewTest, DragOfMoreThanThirtyPointsLetsGo) {
    struct Case {
        Vec2 by;
        int presses;
    };
    // The limit holds for each axis by itself, and 30 is still allowed. The last case moves about
    // 42 points in a straight line, yet neither axis passes 30, so it presses.
    const Case cases[] = {{{30, 0}, 1}, {{31, 0}, 0}, {{0, -30}, 1}, {{0, -31}, 0}, {{-30, 30}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.by.x << ", " << c.by.y);
        page.presses = 0;
        view->setContentOffset({0, 0});
        driver.step(30);  // any fling of the previous case is over
        // The fling may have moved the content during those frames, so the offset is set a second
        // time to bring the button back to (300, 300).
        view->setContentOffset({0, 0});
        // The content follows the finger, so the button stays under it.
        drag({300, 300}, c.by);
        EXPECT_EQ(page.presses, c.presses);
        EXPECT_TRUE(inside->isInScrollView());
    }
}

TEST_F(MenuInScrollViewTest, ButtonScrolledOutOfTheViewIsNotPressed) {
    // The container moves the button to (300, 650) on screen, above the view's top at 500.
    view->setContentOffset({0, 350});
    // The tap lands on the button itself, so only the check against the view's visible rectangle
    // can turn it down.
    driver.tap({300, 650});
    EXPECT_EQ(page.presses, 0);
    view->setContentOffset({0, 0});
    driver.tap({300, 300});
    EXPECT_EQ(page.presses, 1);
}

TEST_F(MenuInScrollViewTest, ButtonsOutsideTheViewKeepWorking) {
    Page outsidePage;
    addFrame("outside.png");
    ZqMenu* outside = ZqMenu::create("", "outside.png", &outsidePage,
                                     menu_new_selector(nullptr, 0, nullptr, &Page::onPress));
    outside->setPosition(800, 300);
    scene->addChild(outside);
    driver.step();
    // The drag starts at x = 800, right of the view's edge at 500. The button outside is pressed
    // as usual and the view must not scroll.
    drag({800, 300}, {0, 20});
    EXPECT_EQ(outsidePage.presses, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(MenuInScrollViewTest, SecondFingerCancelsTheFirstFingersButton) {
    driver.touchDown(0, {300, 300});
    EXPECT_TRUE(inside->getMenuItemSprite()->isSelected());
    // The second finger lands inside the view, which ends at 500, but away from the button. The
    // button lets go at once, before any finger is lifted, and neither release presses it.
    driver.touchDown(1, {450, 450});
    EXPECT_FALSE(inside->getMenuItemSprite()->isSelected());
    driver.touchUp(1, {450, 450});
    driver.touchUp(0, {300, 300});
    EXPECT_EQ(page.presses, 0);
}

class MenuOnPagedLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pager = ZqScrollLayer::create(3, 0);
        // The button sits on page 0 where the swipes below begin, so the button and the pager
        // compete for the same touch.
        pager->getPage(0)->addChild(button({640, 400}));
        scene->addChild(pager);
        driver.step();
    }
    ZqScrollLayer* pager = nullptr;
};

TEST_F(MenuOnPagedLayerTest, SwipeStartingOnAButtonPressesNothing) {
    // The first 30 points start the swipe and take the touch from the button. The other 80 are
    // enough to turn the page.
    drag({640, 400}, {-110, 0});
    EXPECT_EQ(page.presses, 0);
    EXPECT_EQ(pager->getCurrentScreen(), 1u);
    // Lets the move to page 1 finish, so that it cannot still be running when page 0 is selected.
    driver.advance(0.35);

    pager->selectPage(0);
    drag({640, 400}, {-20, 0});  // too short for a swipe: a press
    EXPECT_EQ(page.presses, 1);
    EXPECT_EQ(pager->getCurrentScreen(), 0u);
}

}  // namespace
}  // namespace widgets_test
