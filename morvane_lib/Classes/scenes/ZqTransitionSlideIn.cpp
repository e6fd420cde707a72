// The page slides' shared behaviour: the overlay, the out-scene's entry and the clipped draw.
#include "ZqTransitionSlideIn.h"

#include "ZqScene.h"
#include "ZqScissorStack.h"
#include "engine/director/Director.h"

namespace {

// The bands the two scenes lose, as insets of s_set_clip_rect_full in units of halfEdge.
struct Insets {
    float left, right, bottom, top;
};
struct SlideClips {
    bool horizontal;  // the clips span the window's width, else its height
    Insets in, out;
};

// By entering edge: the in-scene loses the band on the side it shares with the out-scene.
SlideClips clipsFor(engine::TransitionSlideIn::Edge edge) {
    using Edge = engine::TransitionSlideIn::Edge;
    switch (edge) {
        case Edge::Left:
            return {true, {0, 1, 0, 0}, {1, 0, 0, 0}};
        case Edge::Right:
            return {true, {1, 0, 0, 0}, {0, 1, 0, 0}};
        case Edge::Top:
            return {false, {0, 0, 1, 0}, {0, 0, 0, 1}};
        case Edge::Bottom:
            return {false, {0, 0, 0, 1}, {0, 0, 1, 0}};
    }
    return {};
}

}  // namespace

void __zq_slide_remove_overlay() {
    auto* page = dynamic_cast<ZqScene*>(engine::Director::getInstance()->getRunningScene());
    if (page && page->getChildByTag(kZqTransitionOverlayTag))
        page->removeChildByTag(kZqTransitionOverlayTag, true);
}

void __zq_slide_enter_out_scene(engine::TransitionScene* transition) {
    engine::Scene* out = transition->getOutScene();
    if (out && !out->isRunning()) out->onEnter();
}

void __zq_slide_draw(engine::TransitionSlideIn* transition, float halfEdge,
                     engine::Renderer* renderer, const engine::AffineTransform& world) {
    ZqScissorStack* stack = ZqScissorStack::shareZqScissorStack();
    // A slide replaced before it ends is drawn as the out-scene of the next one, inside that
    // slide's clip; only the slide the Director runs starts and ends a frame's clips (an
    // unbalanced nested one still shows in the outer one's check).
    const bool outermost = transition == engine::Director::getInstance()->getRunningScene();
    if (outermost) stack->AssertIsNull();
    const SlideClips clips = clipsFor(transition->getEdge());
    const bool inOnTop = transition->isInSceneOnTop();
    const struct {
        engine::Scene* scene;
        Insets insets;
    } order[2] = {{inOnTop ? transition->getOutScene() : transition->getInScene(),
                   inOnTop ? clips.out : clips.in},
                  {inOnTop ? transition->getInScene() : transition->getOutScene(),
                   inOnTop ? clips.in : clips.out}};
    for (const auto& layer : order) {
        if (!layer.scene) continue;
        const Insets& i = layer.insets;
        s_set_clip_rect_full(renderer, world, layer.scene, clips.horizontal, i.left * halfEdge,
                             i.right * halfEdge, i.bottom * halfEdge, i.top * halfEdge);
        layer.scene->visit(renderer, world);
        s_close_clip_rect();
    }
    if (outermost) stack->AssertIsNull();
}
