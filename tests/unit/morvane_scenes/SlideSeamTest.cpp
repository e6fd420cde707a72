// The seam of the page slides, drawn for real: halfway through a slide the band of half the
// seam width on either side of the boundary between the two pages shows the background.
// Each case leaves its frame in the test output folder as slide_seam_<case>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZqScene.h"
#include "ZqScissorStack.h"
#include "ZqTransitionSlideIn.h"
#include "ZqTransitionSlideInB.h"
#include "ZqTransitionSlideInL.h"
#include "ZqTransitionSlideInR.h"
#include "ZqTransitionSlideInT.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/scene/LayerColor.h"
#include "engine/services/MessageBox.h"
#include "morvane_layout.h"
#include "support/TestPaths.h"

namespace scenes_test {
namespace {

using engine::Color4B;

constexpr int kWidth = 320;
constexpr int kHeight = 192;
const Color4B kOut{0, 0, 255, 255};  // the page being left
const Color4B kIn{255, 0, 0, 255};   // the page coming in
const Color4B kBackground{0, 0, 0, 255};

// A page: one colour over the whole design.
ZqScene* colourPage(const char* name, Color4B colour) {
    auto* layer = engine::LayerColor::create(colour);
    auto* scene = new ZqScene(name, layer, nullptr);
    scene->init();
    scene->autorelease();
    scene->addChild(layer);
    return scene;
}

class SlideSeamTest : public ::testing::Test {
protected:
    SlideSeamTest() {
        engine::HostOptions options;
        options.frameSize = {kWidth, kHeight};
        opened = host.open(options);
        // One design point is one pixel.
        host.getView().setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::NoBorder);
    }

    void SetUp() override {
        ASSERT_TRUE(opened) << "no GL ES 2.0 context";
        engine::MessageBox::clearShown();
        zq_content_size_pos_init();
    }

    Color4B pixel(float x, float y) {
        const auto px = host.renderer()->readPixels(static_cast<int>(x), static_cast<int>(y), 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    engine::EglHeadlessHost host;
    bool opened = false;
};

struct Case {
    const char* name;
    std::function<engine::Scene*(float, engine::Scene*, float)> create;
    float edge;
    bool horizontal;
    // The boundary between the pages along the sliding axis, from the in-scene's position.
    float (*boundary)(engine::Vec2 in);
    // Whether the in-scene lies beyond the boundary (right of it, or above it).
    bool inBeyond;
};

TEST_F(SlideSeamTest, BandOfHalfTheSeamIsCutFromEachPage) {
    const Case cases[] = {
        {"L",
         [](float d, engine::Scene* s, float e) { return ZqTransitionSlideInL::create(d, s, e); },
         8, true, [](engine::Vec2 in) { return in.x + kWidth; }, false},
        {"R",
         [](float d, engine::Scene* s, float e) { return ZqTransitionSlideInR::create(d, s, e); },
         8, true, [](engine::Vec2 in) { return in.x; }, true},
        {"T",
         [](float d, engine::Scene* s, float e) { return ZqTransitionSlideInT::create(d, s, e); },
         8, false, [](engine::Vec2 in) { return in.y; }, true},
        {"B",
         [](float d, engine::Scene* s, float e) { return ZqTransitionSlideInB::create(d, s, e); },
         8, false, [](engine::Vec2 in) { return in.y + kHeight; }, false},
        {"R-edge0",
         [](float d, engine::Scene* s, float e) { return ZqTransitionSlideInR::create(d, s, e); },
         0, true, [](engine::Vec2 in) { return in.x; }, true},
    };
    engine::Director* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZqScene* out = colourPage("PageOut", kOut);
        if (director->getRunningScene()) {
            director->replaceScene(out);
        } else {
            director->runWithScene(out);
        }
        host.step();
        ZqScene* in = colourPage("PageIn", kIn);
        director->replaceScene(c.create(0.5f, in, c.edge));
        host.step(16);  // about halfway
        const float b = c.boundary(in->getPosition());
        ASSERT_GT(b, 20.f);
        ASSERT_LT(b, (c.horizontal ? kWidth : kHeight) - 20.f);
        host.saveScreenshot(
            (testing_support::outputDir() / (std::string("slide_seam_") + c.name + ".png"))
                .string());

        // Probes across the boundary, in the middle of the other axis.
        auto at = [&](float along) {
            return c.horizontal ? pixel(along, kHeight / 2.f) : pixel(kWidth / 2.f, along);
        };
        const Color4B below = c.inBeyond ? kOut : kIn;
        const Color4B beyond = c.inBeyond ? kIn : kOut;
        const float h = c.edge / 2;
        EXPECT_EQ(at(b - h - 2), below);
        EXPECT_EQ(at(b + h + 1), beyond);
        if (h > 0) {
            EXPECT_EQ(at(b - h + 1), kBackground);
            EXPECT_EQ(at(b - 1), kBackground);
            EXPECT_EQ(at(b), kBackground);
            EXPECT_EQ(at(b + h - 1), kBackground);
        } else {
            EXPECT_EQ(at(b - 1), below);
            EXPECT_EQ(at(b), beyond);
        }
        // Away from the seam each page is whole, to the window's edges.
        EXPECT_EQ(at(1), below);
        EXPECT_EQ(at((c.horizontal ? kWidth : kHeight) - 2), beyond);
        EXPECT_TRUE(engine::MessageBox::shown().empty()) << "the scissor stack was left unbalanced";

        host.step(30);
        EXPECT_EQ(director->getRunningScene(), in);
    }
}

TEST_F(SlideSeamTest, SlideTakesTheOverlayOffTheRunningPage) {
    engine::Director* director = engine::Director::getInstance();
    ZqScene* page = colourPage("PageOut", kOut);
    page->addChild(engine::Node::create(), 10, kZqTransitionOverlayTag);
    director->runWithScene(page);
    host.step();
    ZqTransitionSlideInL::create(0.5f, colourPage("PageIn", kIn), 8.f);
    EXPECT_EQ(page->getChildByTag(kZqTransitionOverlayTag), nullptr);
}

// A page change asked for while a slide runs: the new slide draws the old one, clips and all,
// as its out-scene.
TEST_F(SlideSeamTest, SlideReplacedMidwayKeepsTheClipsBalanced) {
    engine::Director* director = engine::Director::getInstance();
    ZqScene* out = colourPage("PageOut", kOut);
    if (director->getRunningScene()) {
        director->replaceScene(out);
    } else {
        director->runWithScene(out);
    }
    host.step();
    director->replaceScene(ZqTransitionSlideInR::create(0.5f, colourPage("PageIn", kIn), 8.f));
    host.step(10);
    ZqScene* last = colourPage("PageLast", kOut);
    director->replaceScene(ZqTransitionSlideInL::create(0.5f, last, 8.f));
    host.step(16);
    EXPECT_TRUE(ZqScissorStack::shareZqScissorStack()->empty());
    EXPECT_TRUE(engine::MessageBox::shown().empty()) << engine::MessageBox::shown().front().text;
    host.step(30);
    EXPECT_EQ(director->getRunningScene(), last);
}

}  // namespace
}  // namespace scenes_test
