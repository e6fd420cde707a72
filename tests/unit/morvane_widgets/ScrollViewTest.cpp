// The scroll view under one and two fingers: the drag limits, the fling and the spring back,
// and which touches it takes.
#include <cmath>

#include "ZqScrollView.h"
#include "support/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::Vec2;

class ScrollViewTest : public WidgetTest {
protected:
    // A 400 x 400 vertical view at (100, 100) onto a container 400 x 1000.
    void SetUp() override {
        WidgetTest::SetUp();
        view = ZqScrollView::create({400, 400}, nullptr);
        view->setDirection(ZqScrollViewDirectionVertical);
        view->setContentSize({400, 1000});
        view->setPosition(100, 100);
        scene->addChild(view);
        driver.step();
    }

    float offsetY() const { return view->getContentOffset().y; }

    ZqScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, DragStopsHalfAViewPastEitherEndThenSpringsBack) {
    struct Case {
        float start, drag, limit, rest;
    };
    // Limits: -600 .. 0 for the content, 200 (half the view) more either way for a drag.
    for (const Case& c : {Case{-600, -370, -800, -600}, Case{0, 370, 200, 0}}) {
        SCOPED_TRACE(c.start);
        view->setContentOffset({0, c.start});
        const float y = c.drag < 0 ? 480.f : 120.f;
        drag({300, y}, {0, c.drag}, 0, false);
        EXPECT_FLOAT_EQ(offsetY(), c.limit);
        EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.f);
        driver.touchUp(0, Vec2(300, y + c.drag));

        // Released at a limit: the deceleration ends at once and the spring back takes 0.15 s.
        driver.step(2);
        driver.advance(0.15);
        EXPECT_FLOAT_EQ(offsetY(), c.rest);
        EXPECT_FALSE(view->isDragging());
    }
}

TEST_F(ScrollViewTest, FlingDeceleratesUntilBelowAPointPerFrame) {
    view->setContentOffset({0, -300});
    drag({300, 200}, {0, 30});  // the last move was 10 points: the fling's first speed
    float before = offsetY();
    std::vector<float> moves;
    for (int frame = 0; frame < 120; ++frame) {
        driver.step();
        const float now = offsetY();
        if (now != before) moves.push_back(now - before);
        before = now;
    }
    ASSERT_GT(moves.size(), 10u);
    EXPECT_NEAR(moves.front(), 10.f, 1e-3);
    for (size_t i = 1; i < moves.size(); ++i)
        EXPECT_NEAR(moves[i], moves[i - 1] * 0.95f, 1e-3) << i;
    // It stopped once the speed fell to one point per frame; inside the limits, no spring back.
    EXPECT_LE(moves.back(), 1.f / 0.95f + 1e-3);
    EXPECT_GE(offsetY(), -600.f);
    EXPECT_LE(offsetY(), 0.f);
}

TEST_F(ScrollViewTest, AnimatedOffsetIsIgnored) {
    view->setContentOffset({0, -100});
    view->setContentOffset({0, -250}, true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotTaken) {
    view->setContentOffset({0, -300});
    drag({50, 300}, {0, 100});   // left of the view
    drag({300, 550}, {0, -40});  // above it
    driver.step(30);
    EXPECT_FLOAT_EQ(offsetY(), -300.f);
}

TEST_F(ScrollViewTest, PinchWithoutZoomRangeMovesWithTheFingersMidpoint) {
    view->setContentOffset({0, -300});
    driver.touchDown(0, {200, 300});
    driver.touchDown(1, {400, 300});
    EXPECT_TRUE(view->isZooming());
    driver.touchMove(0, {200, 320});
    driver.touchMove(1, {400, 320});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.f);
    EXPECT_NEAR(offsetY(), -280.f, 1e-3);
    driver.touchUp(1, {400, 320});
    EXPECT_FALSE(view->isZooming());
    EXPECT_TRUE(view->isDragging());
    // The remaining finger drags on from where it is.
    driver.touchMove(0, {200, 330});
    EXPECT_NEAR(offsetY(), -270.f, 1e-3);
    driver.touchUp(0, {200, 330});
}

TEST_F(ScrollViewTest, PinchZoomsWithinTheRangeAndSpringsBackIntoIt) {
    view->setDirection(ZqScrollViewDirectionBoth);
    view->setZoomRange(2.f, 0.5f);  // swapped into 0.5 .. 2
    EXPECT_FLOAT_EQ(view->getZoomRangeMin(), 0.5f);
    EXPECT_FLOAT_EQ(view->getZoomRangeMax(), 2.f);
    view->setContentOffset({0, -300});
    driver.touchDown(0, {250, 300});
    driver.touchDown(1, {350, 300});
    // Fingers four times as far apart: the scale stops at the range's overshoot, 2 x 1.4.
    driver.touchMove(0, {100, 300});
    driver.touchMove(1, {500, 300});
    EXPECT_NEAR(view->getZoomScale(), 2.8f, 1e-4);
    driver.touchUp(0, {100, 300});
    driver.touchUp(1, {500, 300});
    driver.advance(0.5);
    EXPECT_NEAR(view->getZoomScale(), 2.f, 1e-4);
    const Vec2 offset = view->getContentOffset();
    const Vec2 lowest = view->minContainerOffset();
    EXPECT_GE(offset.x, lowest.x - 1e-3);
    EXPECT_LE(offset.x, 1e-3);
    EXPECT_GE(offset.y, lowest.y - 1e-3);
    EXPECT_LE(offset.y, 1e-3);
}

TEST_F(ScrollViewTest, InsetRatioStaysPositive) {
    view->setInsetRadio(0);
    EXPECT_FLOAT_EQ(view->getInsetRadio(), 0.0001f);
    EXPECT_NEAR(view->getMinInset().y, -600.f, 0.1f);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    engine::Node* child = engine::Node::create();
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getChildByTag(77), child);
    EXPECT_EQ(view->getContentSize(), engine::Size(400, 1000));
    EXPECT_EQ(view->getViewSize(), engine::Size(400, 400));

    child->setContentSize({50, 50});
    child->setPosition(100, 50);  // near the container's bottom: visible at offset 0 only
    EXPECT_TRUE(view->isNodeVisible(child));
    view->setContentOffset({0, -600});
    EXPECT_FALSE(view->isNodeVisible(child));

    // A new container replaces every child; none at all leaves an empty one, not a dangling one.
    engine::Node* other = engine::Node::create();
    other->setContentSize({800, 800});
    view->setContainer(other);
    EXPECT_EQ(view->getContainer(), other);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(other->getAnchorPoint(), Vec2(0, 0));
    view->setContainer(nullptr);
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getParent(), view);
    drag({300, 300}, {0, 20});
    driver.step(30);
}

}  // namespace
}  // namespace widgets_test
