// Slide-in and move-in transitions on real frames: where each scene is half-way, which one is
// on top, and the hand-over to the Director at the end.
#include <gtest/gtest.h>

#include <functional>

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionSlideIn.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

using engine::Scene;
using engine::TransitionScene;

// The scene holds a single full-window colour layer, so the colour found at a pixel tells which
// scene covers it. Scene::create() hands back an autoreleased object, so a caller that needs it
// beyond the current frame holds it in a RefPtr.
Scene* filled(Color4B c) {
    Scene* s = Scene::create();
    s->addChild(engine::LayerColor::create(c));
    return s;
}

class SlideInTransition : public SceneTest {};

// A row fills either the left and right probes or the top and bottom ones. The loop looks at the
// alpha of left to decide which pair to read, so a vertical case has to leave left fully
// transparent.
struct Case {
    const char* name;
    std::function<TransitionScene*(float, Scene*)> make;
    bool inOnTop;
    engine::Vec2 outHalfway;  // where the old scene is half-way
    // Half-way probes: left, right, top, bottom of the window.
    Color4B left, right, top, bottom;
};

TEST_F(SlideInTransition, HalfWayEachSceneCoversItsPartOfTheWindow) {
    using namespace engine;
    // The window is 128 points wide and high, so half-way is a shift of 64. Sliding in from the
    // left pushes the old scene to x = 64: blue fills the left half and red the right. In the
    // move-in rows the old scene stays at {0, 0} and is covered in place.
    const Case cases[] = {
        {"slide in from the left",
         [](float d, Scene* s) { return TransitionSlideInL::create(d, s); },
         false,
         {64, 0},
         kBlue,
         kRed,
         kNothing,
         kNothing},
        {"slide in from the right",
         [](float d, Scene* s) { return TransitionSlideInR::create(d, s); },
         true,
         {-64, 0},
         kRed,
         kBlue,
         kNothing,
         kNothing},
        {"slide in from the top",
         [](float d, Scene* s) { return TransitionSlideInT::create(d, s); },
         false,
         {0, -64},
         kNothing,
         kNothing,
         kBlue,
         kRed},
        {"slide in from the bottom",
         [](float d, Scene* s) { return TransitionSlideInB::create(d, s); },
         true,
         {0, 64},
         kNothing,
         kNothing,
         kRed,
         kBlue},
        {"move in from the top",
         [](float d, Scene* s) { return TransitionMoveInT::create(d, s); },
         true,
         {0, 0},
         kNothing,
         kNothing,
         kBlue,
         kRed},
        {"move in from the bottom",
         [](float d, Scene* s) { return TransitionMoveInB::create(d, s); },
         true,
         {0, 0},
         kNothing,
         kNothing,
         kRed,
         kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both scenes are held here because the old one is still read after the Director has let
        // go of it.
        engine::RefPtr<Scene> out = filled(kRed);
        engine::RefPtr<Scene> in = filled(kBlue);
        Director::getInstance()->replaceScene(out.get());
        // The old scene has to be running before the transition is made, since the running scene
        // is the one that gets moved out.
        frame();
        TransitionScene* t = c.make(1.0f, in.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->isInSceneOnTop(), c.inOnTop);
        Director::getInstance()->replaceScene(t);
        frame(31);  // the transition starts in the first frame, then half a second
        const engine::Vec2 p = out->getPosition();
        // One frame moves a scene about 128 / 60 = 2.1 points, so a tolerance of 3 forgives being
        // one frame early or late.
        EXPECT_NEAR(p.x, c.outHalfway.x, 3);
        EXPECT_NEAR(p.y, c.outHalfway.y, 3);
        if (c.left.a) {
            EXPECT_TRUE(near(pixel(10, 64), c.left));
            EXPECT_TRUE(near(pixel(118, 64), c.right));
        } else {
            EXPECT_TRUE(near(pixel(64, 118), c.top));
            EXPECT_TRUE(near(pixel(64, 10), c.bottom));
        }
        // 31 + 32 = 63 frames, two more than the starting frame plus the 60 of a one-second
        // transition.
        frame(32);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), in.get());
        EXPECT_FALSE(out->isRunning()) << "the old scene left when the transition finished";
        EXPECT_EQ(in->getPosition(), engine::Vec2(0, 0));
        // Opposite corners are probed, so a new scene that stopped short in either direction would
        // leave one of them uncovered.
        EXPECT_TRUE(near(pixel(10, 10), kBlue));
        EXPECT_TRUE(near(pixel(118, 118), kBlue));
    }
}

TEST_F(SlideInTransition, ATransitionToTheRunningSceneOrToNothingIsRefused) {
    EXPECT_EQ(engine::TransitionSlideInL::create(0.5f, nullptr), nullptr);
    // The running scene would have to be both the one leaving and the one arriving.
    EXPECT_EQ(engine::TransitionSlideInR::create(
                  0.5f, engine::Director::getInstance()->getRunningScene()),
              nullptr);
}

}  // namespace
}  // namespace render_test
