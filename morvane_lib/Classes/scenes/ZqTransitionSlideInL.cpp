/*
 * Builds the left-entry slide, wakes an idle out-scene on entry, and clips both scenes along their
 * shared vertical edge.
 */
#include "ZqTransitionSlideInL.h"

#include "ZqTransitionSeam.h"

ZqTransitionSlideInL* ZqTransitionSlideInL::create(float duration, engine::Scene* scene,
                                                   float edge) {
    // The overlay is removed before set-up is tried, so it is gone even when null is returned.
    __zq_seam_remove_overlay();
    return __zq_seam_init(new ZqTransitionSlideInL(edge), duration, scene);
}

void ZqTransitionSlideInL::onEnter() {
    engine::TransitionSlideInL::onEnter();
    __zq_seam_enter_out_scene(this);
}

void ZqTransitionSlideInL::draw(engine::Renderer* renderer, const engine::AffineTransform& world) {
    engine::Node::draw(renderer, world);
    // With edge 10, the in-scene loses 5 at its right, the out-scene 5 at its left.
    __zq_seam_draw(this, true, {0.f, halfEdge, 0.f, 0.f}, {halfEdge, 0.f, 0.f, 0.f},
                   [&](engine::Scene* scene) { drawScene(scene, renderer, world); });
}
