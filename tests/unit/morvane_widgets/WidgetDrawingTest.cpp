// What the widgets draw: the scroll view's clip and the paged layer's dots, on real frames.
// The frames are left in the test output folder (scroll_view_clip.png, scroll_layer_dots.png).
#include <gtest/gtest.h>

#include "ZqMenu.h"
#include "ZqScrollLayer.h"
#include "ZqScrollView.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "morvane_layout.h"
#include "morvane_plist.h"
#include "support/TestPaths.h"

namespace widgets_test {
namespace {

using engine::Color4B;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kGrey{150, 150, 150, 255};

class WidgetDrawingTest : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT macros, because they return from the function. The result of
    // opening the host is therefore kept in a field and checked in SetUp.
    WidgetDrawingTest() {
        engine::HostOptions options;
        options.frameSize = {320, 192};
        opened = host.open(options);
        host.getView().setDesignResolutionSize(320, 192, engine::ResolutionPolicy::NoBorder);
    }

    void SetUp() override {
        ASSERT_TRUE(opened) << "no GL ES 2.0 context";
        // The list of shown messages is shared by the whole process, so what an earlier test
        // reported must go before a test can expect it to be empty.
        engine::MessageBox::clearShown();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // Reads a single pixel back from the renderer as four bytes in the order red, green, blue,
    // alpha.
    Color4B pixel(int x, int y) {
        const auto px = host.renderer()->readPixels(x, y, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    void save(const char* name) {
        host.saveScreenshot((testing_support::outputDir() / name).string());
    }

    engine::EglHeadlessHost host;
    bool opened = false;
    engine::Scene* scene = nullptr;
};

TEST_F(WidgetDrawingTest, ScrollViewShowsItsContentOnlyInsideTheView) {
    auto* content = engine::LayerColor::create(kRed, 300, 300);
    content->ignoreAnchorPointForPosition(false);
    content->setAnchorPoint({0, 0});
    ZqScrollView* view = ZqScrollView::create({100, 80}, content);
    view->setPosition(50, 40);
    // On screen the content now spans x from -50 to 250 and y from -60 to 240. It reaches past the
    // view on all four sides, so only the clip can keep it from showing there.
    view->setContentOffset({-100, -100});
    scene->addChild(view);
    host.step(2);
    save("scroll_view_clip.png");

    // The view covers x from 50 to 150 and y from 40 to 120. These two pixels lie just inside
    // opposite corners.
    EXPECT_EQ(pixel(51, 41), kRed);
    EXPECT_EQ(pixel(148, 118), kRed);
    // The first four points are just past the left, right, bottom and top edges, where the content
    // would be red without the clip.
    for (auto [x, y] : {std::pair{49, 60}, {151, 60}, {100, 39}, {100, 121}, {250, 150}}) {
        EXPECT_EQ(pixel(x, y), kBlack) << x << ", " << y;
    }
}

TEST_F(WidgetDrawingTest, DotsShowTheCurrentPageAndStayPutWhileTheLayerMoves) {
    ZqScrollLayer* pager = ZqScrollLayer::create(3, 0);
    scene->addChild(pager);
    // Page 1 moves the layer one page width to the left. The dots are still expected around x =
    // 160, so they have to make up for that movement.
    pager->selectPage(1);
    host.step(2);
    save("scroll_layer_dots.png");

    // Three dots 32 apart around the centre, at ceil(192 / 8) = 24, 12 points wide.
    const int y = 24;
    EXPECT_EQ(pixel(160 - 32, y), kGrey);
    EXPECT_EQ(pixel(160, y), kWhite);
    EXPECT_EQ(pixel(160 + 32, y), kGrey);
    // The dots end 6 points from their centres, at 134 and 154 here, so 144 is in the gap. The
    // next two checks are 7 points from the middle dot's centre, just beyond its edge.
    EXPECT_EQ(pixel(160 - 16, y), kBlack);
    EXPECT_EQ(pixel(160 + 7, y), kBlack);
    EXPECT_EQ(pixel(160, y + 7), kBlack);
}

TEST_F(WidgetDrawingTest, TextButtonIsOneRenderedTextInThreeTints) {
    // The layout mapping has to be set up before the button is created, because create already
    // gives the button its position.
    zq_content_size_pos_init();
    ZqMenu* b = ZqMenu::create("OK", "Arial", 24, nullptr, nullptr, {0, 255, 0});
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->getMenuItemSprite(), nullptr);
    engine::Sprite* pictures[] = {b->getNormalSprite(), b->getSelectedSprite(),
                                  b->getDisabledSprite()};
    for (engine::Sprite* picture : pictures) {
        ASSERT_NE(picture, nullptr);
        // The three pictures share one texture, so the text is rendered once and only sprite
        // settings can differ.
        EXPECT_EQ(picture->getTexture(), pictures[0]->getTexture());
        EXPECT_EQ(picture->getColor(), engine::Color3B(0, 255, 0));
    }
    EXPECT_EQ(pictures[1]->getPosition() - pictures[0]->getPosition(), engine::Vec2(4, -4));
    EXPECT_EQ(b->getPosition(), zq_pos_mm(0, 0));
    EXPECT_GT(b->getContentSize().width, 0.f);

    scene->addChild(b);
    host.step(2);
    save("text_button.png");
    // Some of the text's pixels are green, none of them another colour.
    const engine::Rect box = b->getBoundingBox();
    // Scans the middle row of the button's box. Soft text edges over black are darker greens, so
    // red and blue must stay 0 while only strong pixels, above 128, are counted.
    int green = 0;
    for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
        const Color4B p = pixel(x, static_cast<int>(box.midY()));
        if (p.g > 128) ++green;
        EXPECT_EQ(p.r, 0) << x;
        EXPECT_EQ(p.b, 0) << x;
    }
    EXPECT_GT(green, 0);
}

TEST_F(WidgetDrawingTest, SheetButtonStandsAtItsFramesDesignPosition) {
    engine::FileUtils::instance().addSearchPath(testing_support::resourceDir().string() + "/");
    zq_content_size_pos_init();
    // "png1" frames carry their design position; ordinary frames stand at the centre.
    ZqMenu* placed = ZqMenu::create("kuang.plist", "p9-01.png1", nullptr, nullptr);
    ZqMenu* centred = ZqMenu::create("kuang.plist", "p9-01.png", nullptr, nullptr);
    // The search path is shared by the process. It is cleared before the assertions, since a
    // failed ASSERT leaves the test at once and would skip a later clean-up.
    engine::FileUtils::instance().clearSearchPaths();
    ASSERT_NE(placed->getMenuItemSprite(), nullptr);
    ASSERT_NE(centred->getMenuItemSprite(), nullptr);
    EXPECT_NE(zq_point_of("p9-01.png1"), engine::Vec2(0, 0));
    EXPECT_EQ(placed->getPosition(), zq_pos(zq_point_of("p9-01.png1")));
    EXPECT_EQ(placed->getContentSize(), zq_size_of("p9-01.png1"));
    EXPECT_EQ(centred->getPosition(), zq_pos_mm(0, 0));
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

}  // namespace
}  // namespace widgets_test
