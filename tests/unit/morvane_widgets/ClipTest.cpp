// Clipping: nested ZqLayerRects drawn on real GL and probed, the scissor stack's rectangles,
// its misuse messages, and the whole-scene clip of the slide transitions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "ZqLayerRect.h"
#include "ZqScissorStack.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LayoutFixture.h"

namespace layout_test {
namespace {

using engine::Color4B;
using engine::Rect;

const engine::AffineTransform kIdentity = engine::AffineTransform::identity();

const Color4B kFill{0, 200, 255, 255};
const Color4B kSibling{255, 255, 0, 255};

bool isFill(Color4B c) {
    return c.r < 30 && c.g > 170 && c.b > 220;
}
const Color4B kBackground{60, 20, 90, 255};
bool isBackground(Color4B c) {
    return std::abs(c.r - kBackground.r) < 8 && std::abs(c.g - kBackground.g) < 8 &&
           std::abs(c.b - kBackground.b) < 8;
}

class ClipTest : public GlTest {
protected:
    void TearDown() override {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop(1.f / 60);
        GlTest::TearDown();
    }

    // Draws one frame of scene over a background of its own; the scissor test must be off
    // again at its end.
    void draw(engine::Scene* scene) {
        scene->addChild(quad(kBackground), -1);
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        director->mainLoop(1.f / 60);
        EXPECT_TRUE(ZqScissorStack::shareZqScissorStack()->empty());
        EXPECT_FALSE(host_.renderer()->scissorEnabled());
    }

    ZqScissorStack* stack() { return ZqScissorStack::shareZqScissorStack(); }
};

// Two overlapping clips let the full-screen fill through only where both allow, and a
// sibling drawn after them is not clipped at all.
TEST_F(ClipTest, NestedClipsCutToTheirOverlap) {
    engine::Scene* scene = engine::Scene::create();
    ZqLayerRect* outer = ZqLayerRect::create(100, 100, 400, 300);
    ZqLayerRect* inner = ZqLayerRect::create(300, 200, 400, 300);
    inner->addChild(quad(kFill));
    outer->addChild(inner);
    scene->addChild(outer);
    scene->addChild(quad(kSibling, 50, 50, 900, 600));
    draw(scene);
    saveFrame();

    struct Probe {
        int x, y;
        bool filled;
    };
    const Probe probes[] = {
        {301, 201, true},  {498, 398, true},  {400, 300, true},  // the overlap (300..500, 200..400)
        {298, 300, false}, {502, 300, false}, {400, 198, false},
        {400, 402, false}, {150, 150, false},  // outer only
        {650, 450, false},                     // inner only
    };
    for (const Probe& p : probes) {
        Color4B c = pixel(p.x, p.y);
        EXPECT_TRUE(p.filled ? isFill(c) : isBackground(c))
            << "(" << p.x << ", " << p.y << ") = " << int(c.r) << "," << int(c.g) << ","
            << int(c.b);
    }
    Color4B s = pixel(925, 625);
    EXPECT_TRUE(s.r > 220 && s.g > 220 && s.b < 30) << "the sibling after the clips was cut";
}

TEST_F(ClipTest, DisjointClipsDrawNothing) {
    engine::Scene* scene = engine::Scene::create();
    ZqLayerRect* outer = ZqLayerRect::create(0, 0, 200, 200);
    ZqLayerRect* inner = ZqLayerRect::create(600, 400, 200, 200);
    inner->addChild(quad(kFill));
    outer->addChild(inner);
    scene->addChild(outer);
    draw(scene);
    for (auto [x, y] : {std::pair{100, 100}, {700, 500}, {400, 300}}) {
        EXPECT_TRUE(isBackground(pixel(x, y)))
            << x << ", " << y << " = " << int(pixel(x, y).r) << "," << int(pixel(x, y).g) << ","
            << int(pixel(x, y).b);
    }

    // The rectangle in force has no width and no height.
    stack()->push(nullptr, kIdentity, 0, 0, 200, 200);
    stack()->push(nullptr, kIdentity, 600, 400, 200, 200);
    EXPECT_EQ(stack()->top().size, engine::Size(0, 0));
    stack()->pop();
    stack()->pop();
}

// The rectangle is in the layer's space: scaled by 2 about its origin, a 100-point clip at
// (100, 100) covers (200, 200)..(400, 400) of the window.
TEST_F(ClipTest, ClipScalesWithItsLayer) {
    engine::Scene* scene = engine::Scene::create();
    ZqLayerRect* clip = ZqLayerRect::create(100, 100, 100, 100);
    clip->setAnchorPoint({0, 0});
    clip->setScale(2);
    clip->addChild(quad(kFill));
    scene->addChild(clip);
    draw(scene);
    saveFrame();
    EXPECT_TRUE(isFill(pixel(210, 210)));
    EXPECT_TRUE(isFill(pixel(390, 390)));
    EXPECT_TRUE(isBackground(pixel(190, 300)));
    EXPECT_TRUE(isBackground(pixel(410, 300)));
}

// Records the clip in force each time it is drawn.
class ClipProbe : public engine::Node {
public:
    static ClipProbe* create() {
        auto* probe = new ClipProbe;
        return engine::autoreleasedIf(probe, probe->init());
    }
    void draw(engine::Renderer*, const engine::AffineTransform&) override {
        ZqScissorStack* stack = ZqScissorStack::shareZqScissorStack();
        seen.push_back(stack->empty() ? std::nullopt : std::optional(stack->top()));
    }
    std::vector<std::optional<Rect>> seen;
};

// The clips of a visit depend on the tree alone: a visit that only walks the transforms (no
// renderer) pushes the same rectangles as one that draws, and both leave the stack empty.
TEST_F(ClipTest, ClipsAreTheSameWithAndWithoutARenderer) {
    engine::Scene* scene = engine::Scene::create();
    ZqLayerRect* outer = ZqLayerRect::create(100, 100, 400, 300);
    outer->setAnchorPoint({0, 0});
    outer->setPosition(50, 20);
    outer->setScale(0.5f);
    ZqLayerRect* inner = ZqLayerRect::create(300, 200, 400, 300);
    ClipProbe* outerProbe = ClipProbe::create();
    ClipProbe* innerProbe = ClipProbe::create();
    inner->addChild(innerProbe);
    outer->addChild(outerProbe);
    outer->addChild(inner);
    scene->addChild(outer);

    for (engine::Renderer* r : {static_cast<engine::Renderer*>(nullptr), renderer()}) {
        scene->visit(r, kIdentity);
        EXPECT_TRUE(stack()->empty());
    }
    EXPECT_FALSE(renderer()->scissorEnabled());
    // outer: (100, 100, 400, 300) scaled by 0.5 from (50, 20); inner cut to the overlap.
    const std::vector<std::optional<Rect>> outerClip(2, Rect(100, 70, 200, 150));
    const std::vector<std::optional<Rect>> innerClip(2, Rect(200, 120, 100, 100));
    EXPECT_EQ(outerProbe->seen, outerClip);
    EXPECT_EQ(innerProbe->seen, innerClip);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(ClipTest, DefaultClipIsTheDesignArea) {
    ZqLayerRect* clip = ZqLayerRect::create();
    EXPECT_EQ(clip->getVisibleRect(), Rect(0, 0, 1280, 768));
}

TEST_F(ClipTest, UnbalancedUseIsReportedAndIgnored) {
    stack()->pop();
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(
        engine::MessageBox::shown()[0],
        (engine::MessageBox::Message{"GL_SCISSOR_TEST pop twice.", "GL_SCISSOR_TEST pop twice."}));
    stack()->AssertIsNull();
    EXPECT_EQ(engine::MessageBox::shown().size(), 1u);

    stack()->push(host_.renderer(), kIdentity, 0, 0, 10, 10);
    EXPECT_TRUE(host_.renderer()->scissorEnabled());
    stack()->AssertIsNull();
    ASSERT_EQ(engine::MessageBox::shown().size(), 2u);
    EXPECT_EQ(engine::MessageBox::shown()[1].text, "GL_SCISSOR_TEST AssertIsNull.");
    stack()->pop();
    EXPECT_FALSE(host_.renderer()->scissorEnabled());
}

// The whole-scene clip of a slide: the visible view widened to the full window along the
// slide, insets applied, in the scene's space so that it moves with the scene.
TEST_F(ClipTest, SceneClipCoversTheWindowAlongTheSlide) {
    view().setFrameSize({1024, 768});  // 4:3: the view is the middle 1024 x 768 of the design
    engine::Scene* scene = engine::Scene::create();
    struct Case {
        bool horizontal;
        float left, right, bottom, top;
        Rect expected;
    };
    const Case cases[] = {
        {true, 0, 0, 0, 0, {0, 0, 1280, 768}},
        {true, 4, 0, 0, 0, {4, 0, 1280, 768}},  // left shifts rather than shrinks
        {true, 0, 4, 0, 0, {0, 0, 1276, 768}},
        {false, 0, 0, 4, 0, {128, 4, 1024, 768}},
        {false, 0, 0, 0, 4, {128, 0, 1024, 764}},
    };
    for (const Case& c : cases) {
        s_set_clip_rect_full(nullptr, kIdentity, scene, c.horizontal, c.left, c.right, c.bottom,
                             c.top);
        EXPECT_EQ(stack()->top(), c.expected);
        s_close_clip_rect();
    }
    scene->setPosition(-300, 0);
    s_set_clip_rect_full(nullptr, kIdentity, scene, true, 0, 4, 0, 0);
    EXPECT_EQ(stack()->top(), Rect(-300, 0, 1276, 768));
    s_close_clip_rect();
    EXPECT_TRUE(stack()->empty());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

}  // namespace
}  // namespace layout_test
