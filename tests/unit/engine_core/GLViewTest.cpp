// Design resolution policies and the window-to-design mapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GLView.h"

namespace {

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

// One row of the policy table. The design is 1280x768 in each row, so the frame, the policy and
// the minimum visible size are what decide the results. Scales are frame pixels per design point;
// visible and origin are in design points.
struct PolicyCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Size visible;
    Vec2 origin;
    // Left empty, it sets no minimum. Otherwise a NoBorder view that would show less than this in
    // either direction is scaled down until it fits, and bars fill the rest.
    Size minVisible = {};
    engine::Rect shown = {};  // the frame pixels the design shows in; empty: the whole frame
};

// Holds no state: each row builds its own GLView, so nothing carries over between cases.
class GLViewPolicy : public testing::TestWithParam<PolicyCase> {};

// Sets the design first and the minimum second, then reads everything back, so the results must
// reflect a minimum that arrives after the policy was applied.
TEST_P(GLViewPolicy, ScalesAndVisibleRect) {
    const PolicyCase& c = GetParam();
    GLView view(c.frame);
    view.setDesignResolutionSize(1280, 768, c.policy);
    view.setMinVisibleSize(c.minVisible);
    // The axes are compared separately because ExactFit stretches them unequally: 1920/1280 = 1.5
    // across but 1080/768 = 1.40625 up.
    EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY);
    EXPECT_FLOAT_EQ(view.getVisibleSize().width, c.visible.width);
    EXPECT_FLOAT_EQ(view.getVisibleSize().height, c.visible.height);
    EXPECT_FLOAT_EQ(view.getVisibleOrigin().x, c.origin.x);
    EXPECT_FLOAT_EQ(view.getVisibleOrigin().y, c.origin.y);
    // The visible rect's corners are the frame's corners (or inside it, with bars).
    const Vec2 bottomLeft = view.designToWindow(c.origin);
    // One-sided checks, since bars move the corner inwards: in HeldVeryWide it lands near x =
    // 216.67, not 0. The small slack absorbs float rounding.
    EXPECT_GE(bottomLeft.x, -1e-3f);
    // Window y grows downwards while design y grows upwards, so the bottom of the visible rect
    // maps to the frame's full height, not to 0.
    EXPECT_LE(bottomLeft.y, c.frame.height + 1e-3f);
    const engine::Rect shown =
        c.shown.size.empty() ? engine::Rect(0, 0, c.frame.width, c.frame.height) : c.shown;
    // Whole pixels come from rounding the edges, not the width. For 1500x600 the edges 216.67 and
    // 1283.33 become 217 and 1283, which gives a width of 1066 although 1066.67 alone would round
    // to 1067.
    EXPECT_EQ(view.getShownPixels(), shown);
}

// NoBorder takes the larger of the two axis ratios and ShowAll the smaller. At 1920x1080, NoBorder
// picks 1.5, so 1080/1.5 = 720 of the 768 points show and the 48 lost are split 24 and 24. At
// 1500x600 that rule would leave only 512 points of height, below the minimum of 720, so the scale
// drops to 600/720.
INSTANTIATE_TEST_SUITE_P(Cases, GLViewPolicy,
                         testing::Values(
                             // 16:9 is wider than 5:3: no border cuts the top and bottom.
                             PolicyCase{"NoBorderWide",
                                        {1920, 1080},
                                        ResolutionPolicy::NoBorder,
                                        1.5f,
                                        1.5f,
                                        {1280, 720},
                                        {0, 24}},
                             // 4:3 is narrower: the sides are cut.
                             PolicyCase{"NoBorderNarrow",
                                        {1024, 768},
                                        ResolutionPolicy::NoBorder,
                                        1.f,
                                        1.f,
                                        {1024, 768},
                                        {128, 0}},
                             // Held to 4:3 .. 16:9: shapes inside the range are cut as
                             // before, those beyond it show bars.
                             PolicyCase{"HeldNarrow",
                                        {1024, 768},
                                        ResolutionPolicy::NoBorder,
                                        1.f,
                                        1.f,
                                        {1024, 768},
                                        {128, 0},
                                        {1024, 720}},
                             PolicyCase{"HeldVeryWide",
                                        {1500, 600},
                                        ResolutionPolicy::NoBorder,
                                        600.f / 720,
                                        600.f / 720,
                                        {1280, 720},
                                        {0, 24},
                                        {1024, 720},
                                        {217, 0, 1066, 600}},
                             PolicyCase{"HeldUltraWide",
                                        {2560, 1080},
                                        ResolutionPolicy::NoBorder,
                                        1.5f,
                                        1.5f,
                                        {1280, 720},
                                        {0, 24},
                                        {1024, 720},
                                        {320, 0, 1920, 1080}},
                             PolicyCase{"HeldVeryNarrow",
                                        {900, 700},
                                        ResolutionPolicy::NoBorder,
                                        900.f / 1024,
                                        900.f / 1024,
                                        {1024, 768},
                                        {128, 0},
                                        {1024, 720},
                                        {0, 13, 900, 675}},
                             PolicyCase{"ShowAllWide",
                                        {1920, 1080},
                                        ResolutionPolicy::ShowAll,
                                        1.40625f,
                                        1.40625f,
                                        {1280, 768},
                                        {0, 0},
                                        {},
                                        {60, 0, 1800, 1080}},
                             PolicyCase{"ExactFit",
                                        {1920, 1080},
                                        ResolutionPolicy::ExactFit,
                                        1.5f,
                                        1.40625f,
                                        {1280, 768},
                                        {0, 0}}),
                         [](const testing::TestParamInfo<PolicyCase>& p) {
                             // gtest builds the test's name from this, so each name must be unique
                             // and hold only letters, digits or underscores.
                             return std::string(p.param.name);
                         });

TEST(GLView, WindowPixelsMapToDesignPointsAndBack) {
    GLView view({1920, 1080});
    view.setDesignResolutionSize(1280, 768, ResolutionPolicy::NoBorder);
    // Window top-left is the top-left of the visible design rect: (0, 768 - 24).
    const Vec2 topLeft = view.windowToDesign({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 744);
    // The cut is equal on both sides, so centre maps to centre: 960/1.5 = 640, and 540/1.5 = 360
    // above the visible bottom at 24 gives 384.
    const Vec2 centre = view.windowToDesign({960, 540});
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 384);
    // Goes to window (150, 816): 100 * 1.5 across, and 1080 - (200 - 24) * 1.5 down. The way back
    // must undo the scale, the flip and the origin.
    const Vec2 back = view.designToWindow({100, 200});
    const Vec2 again = view.windowToDesign(back);
    EXPECT_FLOAT_EQ(again.x, 100);
    EXPECT_FLOAT_EQ(again.y, 200);
    // A scissor rect in points, as GL pixels.
    EXPECT_EQ(view.pointsToPixels({0, 24, 1280, 720}), engine::Rect(0, 0, 1920, 1080));
}

TEST(GLView, ShowAllCentresTheViewportBetweenBars) {
    GLView view({1920, 1080});
    view.setDesignResolutionSize(1280, 768, ResolutionPolicy::ShowAll);
    const engine::Rect vp = view.getViewPortRect();
    // Height limits the scale to 1.40625, so the design takes 1280 * 1.40625 = 1800 of the 1920
    // pixels and the 120 left over make two bars of 60.
    EXPECT_FLOAT_EQ(vp.size.width, 1800);
    EXPECT_FLOAT_EQ(vp.origin.x, 60);
    EXPECT_FLOAT_EQ(vp.origin.y, 0);
}

TEST(GLView, WithoutADesignTheFrameIsTheDesign) {
    GLView view({800, 600});
    EXPECT_EQ(view.getDesignResolutionSize(), Size(800, 600));
    EXPECT_FLOAT_EQ(view.getScaleX(), 1);
    // A zero width has no usable scale, so the call must change nothing, even though the height is
    // valid.
    view.setDesignResolutionSize(0, 100, ResolutionPolicy::NoBorder);  // refused
    EXPECT_EQ(view.getDesignResolutionSize(), Size(800, 600));
}

}  // namespace
