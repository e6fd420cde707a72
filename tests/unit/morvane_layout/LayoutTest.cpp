// Design-space layout: content rect, pos rect, the anchor families and the auto scale, on a
// GL view set to a few frame sizes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Ref.h"
#include "engine/core/GLView.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/services/MessageBox.h"
#include "morvane_layout.h"

namespace {

using engine::Size;
using engine::Vec2;

class LayoutTest : public ::testing::Test {
protected:
    // Messages shown are recorded outside the fixture, so they are cleared before each test.
    // Otherwise the checks for an empty list, or for the first message, would see those of an
    // earlier test.
    void SetUp() override {
        engine::Director::getInstance()->setOpenGLView(&view_);
        engine::MessageBox::clearShown();
    }
    void TearDown() override {
        // The view is a member of the fixture and dies with it, so the director has to let go of
        // its pointer here. The drain then frees the nodes that the tests took from Node::create()
        // and never release.
        engine::Director::getInstance()->setOpenGLView(nullptr);
        engine::AutoreleasePool::instance().drain();
    }

    // The game's start-up: a frame, the design resolution, then the library's defaults.
    void start(Size frame, Size design = {1280, 768}) {
        view_.setFrameSize(frame);
        view_.setDesignResolutionSize(design.width, design.height,
                                      engine::ResolutionPolicy::NoBorder);
        // The reset comes first because the init keeps a content rect that is already set. Without
        // it, a second start() in one test would go on with the rect of the first.
        __zq_layout_reset();
        zq_content_size_pos_init();
    }

    engine::GLView view_;
};

// In the landscape design the 1024 wide rect is centred: (1280 - 1024) / 2 = 128. In portrait it
// is (768 - 720) / 2 = 24. Both stand on the bottom edge, and a design of another size is taken
// whole.
TEST_F(LayoutTest, DefaultContentRectDependsOnTheDesign) {
    struct Case {
        Size design;
        engine::Rect expected;
    };
    for (const Case& c :
         {Case{{1280, 768}, {128, 0, 1024, 720}}, Case{{768, 1280}, {24, 0, 720, 1024}},
          Case{{800, 600}, {0, 0, 800, 600}}}) {
        start({c.design.width, c.design.height}, c.design);
        EXPECT_EQ(zq_get_content_rect(), c.expected) << c.design.width << "x" << c.design.height;
    }
}

// The start steps are written out because the switch has to fall between the reset and the init,
// where start() leaves no gap. The rect loses 100 units at its top, 720 to 620, and keeps its
// origin and width.
TEST_F(LayoutTest, OldPosRectShortensTheDefaultContentRect) {
    view_.setFrameSize({1280, 768});
    view_.setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
    __zq_layout_reset();
    zq_use_old_pos_rect();
    zq_content_size_pos_init();
    EXPECT_EQ(zq_get_content_rect(), engine::Rect(128, 0, 1024, 620));
}

// A rect set between the reset and the init wins over the default of (128, 0, 1024, 720).
TEST_F(LayoutTest, GameContentRectIsKept) {
    view_.setFrameSize({1280, 768});
    view_.setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
    __zq_layout_reset();
    zq_set_content_rect(0, 0, 1280, 768);
    zq_content_size_pos_init();
    EXPECT_EQ(zq_get_content_rect(), engine::Rect(0, 0, 1280, 768));
}

// The content rect's corners land on the pos rect's corners on every window shape.
TEST_F(LayoutTest, ContentRectCornersMapOntoPosRectCorners) {
    // NoBorder scales by the larger of the two frame-to-design ratios. For 1136 x 640 that is 1136
    // / 1280 = 0.8875, which leaves a view of 1280 by about 721 units. Such sizes are not whole
    // numbers, hence the float comparisons for the top corner.
    for (Size frame : {Size(1280, 768), Size(1024, 768), Size(1136, 640), Size(2048, 1536)}) {
        start(frame);
        Vec2 o = zq_pos_origin();
        Size s = zq_pos_size();
        // The arguments are design coordinates: (128, 0) is the lower left corner of the default
        // content rect, and (1152, 720) is its upper right one, 128 + 1024 and 0 + 720.
        EXPECT_EQ(zq_pos(128, 0), o) << frame.width << "x" << frame.height;
        Vec2 top = zq_pos(1152, 720);
        EXPECT_FLOAT_EQ(top.x, o.x + s.width);
        EXPECT_FLOAT_EQ(top.y, o.y + s.height);
        EXPECT_EQ(zq_pos_at(1, 1), zq_pos_rt());
    }
}

// The scale is max(1024 / 1280, 768 / 768) = 1, so (1280 - 1024) / 2 = 128 units are cut off on
// each side. For the last check, y is stretched from the content height to the view height: 360 /
// 720 * 768 = 384.
TEST_F(LayoutTest, PosRectFollowsTheVisibleView) {
    // A 4:3 window with the no-border policy shows the middle 1024 x 768 of the design.
    start({1024, 768});
    EXPECT_EQ(zq_view_origin(), Vec2(128, 0));
    EXPECT_EQ(zq_view_size(), Size(1024, 768));
    EXPECT_EQ(zq_pos_origin(), Vec2(128, 0));
    EXPECT_EQ(zq_pos_size(), Size(1024, 768));
    // The middle of the content rect is the middle of the screen.
    EXPECT_EQ(zq_pos(640, 360), Vec2(640, 384));
}

TEST_F(LayoutTest, MaxPosSizeCentresAndClampsThePosRect) {
    start({1280, 768});
    zq_set_max_pos_size(1000, 700);
    EXPECT_EQ(zq_pos_size(), Size(1000, 700));
    // The rest of the view is split evenly: (1280 - 1000) / 2 = 140 and (768 - 700) / 2 = 34.
    EXPECT_EQ(zq_pos_origin(), Vec2(140, 34));
    // A view smaller than the maximum: the pos rect is the view itself.
    zq_set_max_pos_size(2000, 2000);
    EXPECT_EQ(zq_pos_size(), Size(1280, 768));
    EXPECT_EQ(zq_pos_origin(), Vec2(0, 0));
    // Once fixed, the maximum no longer follows the view.
    zq_set_auto_max_pos_size();
    EXPECT_EQ(zq_pos_size(), Size(1280, 768));
}

TEST_F(LayoutTest, AnchorFamiliesUseTheirFractions) {
    start({1280, 768});
    zq_set_max_pos_size(1000, 700);  // pos rect (140, 34, 1000, 700)
    struct Case {
        const char* name;
        // The three families differ in where they start and in their unit. pos counts scaled
        // design units from a point of the pos rect, relate counts plain view units from the same
        // point, and viewRelate counts plain view units from a point of the whole view.
        Vec2 (*pos)(double, double);
        Vec2 (*relate)(double, double);
        Vec2 (*viewRelate)(double, double);
        // Fractions of the width and height at which the anchor stands; y grows upwards, so 1 is
        // the top edge.
        float fx, fy;
    };
    const Case cases[] = {
        {"lt", zq_pos_lt, zq_pos_lt_relate, zq_view_lt_relate, 0, 1},
        {"lm", zq_pos_lm, zq_pos_lm_relate, zq_view_lm_relate, 0, 0.5},
        {"lb", zq_pos_lb, zq_pos_lb_relate, zq_view_lb_relate, 0, 0},
        {"mt", zq_pos_mt, zq_pos_mt_relate, zq_view_mt_relate, 0.5, 1},
        {"mm", zq_pos_mm, zq_pos_mm_relate, zq_view_mm_relate, 0.5, 0.5},
        {"mb", zq_pos_mb, zq_pos_mb_relate, zq_view_mb_relate, 0.5, 0},
        {"rt", zq_pos_rt, zq_pos_rt_relate, zq_view_rt_relate, 1, 1},
        {"rm", zq_pos_rm, zq_pos_rm_relate, zq_view_rm_relate, 1, 0.5},
        {"rb", zq_pos_rb, zq_pos_rb_relate, zq_view_rb_relate, 1, 0},
    };
    for (const Case& c : cases) {
        Vec2 at(140 + 1000 * c.fx, 34 + 700 * c.fy);
        EXPECT_EQ(c.pos(0, 0), at) << c.name;
        // A design unit is a pos unit scaled by pos size over design size.
        Vec2 moved = c.pos(128, 76.8);
        // 128 design units of 1280 become 128 * 1000 / 1280 = 100, and 76.8 of 768 become 76.8 *
        // 700 / 768 = 70.
        EXPECT_FLOAT_EQ(moved.x, at.x + 100) << c.name;
        EXPECT_FLOAT_EQ(moved.y, at.y + 70) << c.name;
        EXPECT_EQ(c.relate(10, -5), at + Vec2(10, -5)) << c.name;
        // The limited pos rect plays no part here. For "rt" the result is (1280 + 10, 768 - 5) =
        // (1290, 763).
        EXPECT_EQ(c.viewRelate(10, -5), Vec2(1280 * c.fx + 10, 768 * c.fy - 5)) << c.name;
    }
    // The corner of the layer, the offset and the last argument add up: 200 + 1 + 10 = 211 and 100
    // + 2 + 20 = 122.
    EXPECT_EQ(zq_layer_rt({200, 100}, 1, 2, {10, 20}), Vec2(211, 122));
    EXPECT_EQ(zq_layer_lb({200, 100}), Vec2(0, 0));
}

// The strip is taken off the top before the rest is centred. Without it y is (768 - 600) / 2 = 84,
// with 100 units it is (768 - 100 - 600) / 2 = 34, and with 150 it is 9.
TEST_F(LayoutTest, KeyHintStripLowersTheVerticalCentring) {
    start({1280, 768});
    zq_set_max_pos_size(1280, 600);
    EXPECT_EQ(zq_pos_origin(), Vec2(0, 84));
    zq_key_tips_set_show();
    // 100 frame pixels of a 768-pixel frame are 100 view units here.
    EXPECT_EQ(zq_pos_origin(), Vec2(0, 34));
    EXPECT_EQ(zq_pos_size(), Size(1280, 600));
    __zq_ad_set_height_in_win_size(150);
    EXPECT_EQ(zq_pos_origin(), Vec2(0, 9));
    // Disabling the ads also switches off the key hints, so the centring goes back to the full
    // height.
    zq_ad_disable();
    EXPECT_FALSE(zq_key_tips_is_showing());
    EXPECT_EQ(zq_pos_origin(), Vec2(0, 84));
}

TEST_F(LayoutTest, AdStripHeightDependsOnTheFrame) {
    start({768, 1024}, {768, 1280});
    EXPECT_EQ(__zq_ad_get_height_in_win_size(), 90.f);
    start({640, 1136}, {768, 1280});
    EXPECT_EQ(__zq_ad_get_height_in_win_size(), 100.f);
}

// Only the two ends are checked: a 4:3 frame gives the second argument and 1136:640 the first.
// Turning the frame on its side or doubling its size changes nothing, so the ratio of long to
// short side decides.
TEST_F(LayoutTest, AutoScaleInterpolatesOnTheAspectRatio) {
    for (Size frame : {Size(1024, 768), Size(768, 1024), Size(2048, 1536)}) {
        start(frame);
        EXPECT_FLOAT_EQ(zq_get_node_auto_scale(0.8f, 1.2f), 1.2f);
    }
    for (Size frame : {Size(1136, 640), Size(640, 1136)}) {
        start(frame);
        EXPECT_FLOAT_EQ(zq_get_node_auto_scale(0.8f, 1.2f), 0.8f);
    }
}

// The view is 1024 x 768 and the content rect 1024 x 720. With false the node gets the width
// ratio, 1, and with true the height ratio, about 1.067; here these are also the smaller and the
// larger of the two.
TEST_F(LayoutTest, NodeAutoScaleFillsTheViewWithTheContentRect) {
    start({1024, 768});
    engine::Node* node = engine::Node::create();
    zq_set_node_auto_scale(node, false);
    EXPECT_FLOAT_EQ(node->getScale(), 1024.f / 1024.f);
    zq_set_node_auto_scale(node, true);
    EXPECT_FLOAT_EQ(node->getScale(), 768.f / 720.f);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

// As the program's first layout call it must see the default content rect, which zq_init
// fills. zq_init runs once a process, so the check runs in a fresh copy of this test binary.
TEST_F(LayoutTest, NodeAutoScaleAsTheFirstLayoutCallSeesTheDefaultContentRect) {
    // In this style the child starts the test binary anew and runs just this test up to the
    // statement, so no earlier test has made a layout call in it. The block leaves out the reset
    // and the init on purpose and reports its result through the exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            view_.setFrameSize({1024, 768});
            view_.setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
            engine::Node* node = engine::Node::create();
            zq_set_node_auto_scale(node, true);
            std::exit(node->getScale() == 768.f / 720.f ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Misuse ends the program through the director after its message.
struct MisuseCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; the fixture's view
    // is handed in instead.
    void (*misuse)(engine::GLView&);
    const char* message;
};

class LayoutMisuseTest : public LayoutTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(LayoutMisuseTest, ShowsTheMessageAndEnds) {
    engine::Director* director = engine::Director::getInstance();
    start({1280, 768});
    GetParam().misuse(view_);
    // The ASSERT stops the test here if nothing was shown, because front() on an empty list is
    // undefined.
    ASSERT_FALSE(engine::MessageBox::shown().empty());
    EXPECT_EQ(engine::MessageBox::shown().front().text, GetParam().message);
    // The end of the program is looked for after one turn of the main loop.
    director->mainLoop(1.f / 60);
    EXPECT_TRUE(director->isEnded());
}

INSTANTIATE_TEST_SUITE_P(
    Misuse, LayoutMisuseTest,
    ::testing::Values(MisuseCase{"anchor",
                                 [](engine::GLView&) {
                                     engine::Node* node = engine::Node::create();
                                     node->setAnchorPoint({0, 0});
                                     zq_set_node_auto_scale(node, false);
                                     // The node is left alone after the message. With a centred
                                     // anchor, the width ratio 1280 / 1024 would have given 1.25.
                                     EXPECT_EQ(node->getScale(), 1.f);
                                 },
                                 "锚点需要居中0.5, 0.5处"},
                      MisuseCase{"design",
                                 [](engine::GLView& view) {
                                     // The design changes after the start, so the layout is set up
                                     // by then and the node call itself has to notice the size.
                                     view.setDesignResolutionSize(
                                         800, 600, engine::ResolutionPolicy::NoBorder);
                                     zq_set_node_auto_scale(engine::Node::create(), false);
                                 },
                                 "只可用于1280*768或768*1280资源，其他资源不通用，请手写缩放比"},
                      MisuseCase{"noView",
                                 [](engine::GLView&) {
                                     engine::Director::getInstance()->setOpenGLView(nullptr);
                                     // The call still returns after its message, with a zero size.
                                     EXPECT_EQ(zq_design_size(), Size());
                                 },
                                 "没有调用下面语句，请先调用。"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
