// The paged scroll layer: which page a swipe ends on, the snap back, the pull past the ends,
// the delegate, and the page list.
#include "ZqScrollLayer.h"
#include "support/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::Vec2;

// Keeps the delegate calls of one swipe: how many starts, and the reported page numbers in the
// order they came.
class Recorder : public ZqScrollLayerDelegate {
public:
    void scrollLayerScrollingStarted(ZqScrollLayer*) override { ++started; }
    void scrollLayerScrolledToPageNumber(ZqScrollLayer*, unsigned page) override {
        pages.push_back(page);
    }
    int started = 0;
    std::vector<unsigned> pages;
};

class ScrollLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pager = ZqScrollLayer::create(3, 0);
        pager->setDelegate(&recorder);
        scene->addChild(pager);
        driver.step();
    }

    float x() const { return pager->getPositionX(); }

    ZqScrollLayer* pager = nullptr;
    Recorder recorder;
};

TEST_F(ScrollLayerTest, SwipeTurnsThePageOnlyAfterSeventyPointsMore) {
    struct Case {
        float dx;
        unsigned page;
        int started;
        bool moves;
    };
    // The swipe starts after 30 points and counts again from there.
    const Case cases[] = {
        {-110, 1, 1, true}, {-90, 0, 1, true}, {-20, 0, 0, false}, {110, 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // The cases share one pager, so each goes back to page 0 first. The recorder is replaced
        // after that, which leaves only the swipe's own calls in it.
        pager->selectPage(0);
        recorder = Recorder();
        drag({640, 400}, {c.dx, 0});
        // Dragging -110 leaves 80 after the first 30, enough to turn. Dragging -90 leaves 60, so
        // the page stays but still has to move back, and -20 never starts. At +110 there is no
        // page before the first.
        EXPECT_EQ(pager->getCurrentScreen(), c.page);
        EXPECT_EQ(recorder.started, c.started);
        EXPECT_EQ(pager->getActionByTag(ZqScrollLayer::kMoveToPageActionTag) != nullptr, c.moves);
        driver.advance(0.35);
        EXPECT_FLOAT_EQ(x(), -1280.f * static_cast<float>(c.page));
        EXPECT_EQ(recorder.pages,
                  c.moves ? std::vector<unsigned>{c.page} : std::vector<unsigned>{});
    }
}

TEST_F(ScrollLayerTest, FollowsTheFingerPastTheFirstPage) {
    drag({400, 400}, {200, 0}, 0, false);
    // The finger went 200, and the 30 that started the swipe are not made up: 200 - 30 = 170.
    EXPECT_FLOAT_EQ(x(), 170.f);  // free with the default margin offset
    driver.touchUp(0, {600, 400});
    driver.advance(0.35);
    EXPECT_FLOAT_EQ(x(), 0.f);
    EXPECT_EQ(pager->getCurrentScreen(), 0u);

    // Without a margin offset the first page does not move past its place.
    pager->setMarginOffset(0);
    drag({400, 400}, {200, 0}, 0, false);
    EXPECT_FLOAT_EQ(x(), 0.f);
    driver.touchUp(0, {600, 400});
}

TEST_F(ScrollLayerTest, CancelledTouchJumpsBack) {
    pager->selectPage(1);
    drag({640, 400}, {-60, 0}, 0, false);
    EXPECT_NE(x(), -1280.f);
    driver.touchCancel(0);
    // No frame runs between the cancel and this check, so the layer is put back at once and not by
    // an action.
    EXPECT_FLOAT_EQ(x(), -1280.f);
    EXPECT_EQ(pager->getCurrentScreen(), 1u);
}

TEST_F(ScrollLayerTest, PageListChanges) {
    // The pager has pages 0 to 2, so 5 is out of range: no action starts and the current page
    // stays.
    pager->moveToPage(5);
    EXPECT_EQ(pager->getActionByTag(ZqScrollLayer::kMoveToPageActionTag), nullptr);
    EXPECT_EQ(pager->getCurrentScreen(), 0u);

    pager->selectPage(2);
    // The reference keeps the page alive after removePage, so that its parent can still be read.
    engine::RefPtr<engine::Layer> last = pager->getPage(2);
    pager->removePage(last);
    EXPECT_EQ(pager->getTotalScreens(), 2u);
    EXPECT_EQ(pager->getCurrentScreen(), 1u);
    EXPECT_EQ(last->getParent(), nullptr);

    engine::Layer* added = engine::Layer::create();
    // Inserting at 0 pushes the old first page to index 1, one page width of 1280 to the right.
    pager->addPage(added, 0);
    EXPECT_EQ(pager->getPage(0), added);
    EXPECT_EQ(added->getParent(), pager);
    EXPECT_EQ(pager->getPage(1)->getPosition(), Vec2(1280, 0));
    driver.advance(0.35);
    EXPECT_EQ(recorder.pages.back(), 1u);
}

TEST_F(ScrollLayerTest, NearestPageRoundsHalvesDown) {
    struct Case {
        float x;
        unsigned page;
    };
    // The page is -x / 1280 with an exact half going down, kept within 0 to 2: -640 gives 0.5 and
    // page 0, -641 gives page 1, -2000 gives 1.56 and page 2, and -9000 stops at page 2.
    for (const Case& c : {Case{0, 0}, Case{-639, 0}, Case{-640, 0}, Case{-641, 1}, Case{-2000, 2},
                          Case{-9000, 2}, Case{300, 0}}) {
        pager->setPosition(c.x, 0);
        EXPECT_EQ(pager->pageNumberForPosition({}), c.page) << c.x;
    }
}

TEST_F(ScrollLayerTest, NullPageListIsReported) {
    EXPECT_EQ(ZqScrollLayer::createWithLayers(nullptr, 0), nullptr);
    ASSERT_FALSE(engine::MessageBox::shown().empty());
    EXPECT_EQ(engine::MessageBox::shown().back().title, "Assert error");
}

}  // namespace
}  // namespace widgets_test
