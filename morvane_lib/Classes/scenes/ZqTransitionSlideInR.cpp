/*
 * Builds the right-entry slide and draws each scene with half the seam cut from the vertical edge
 * they share.
 */
#include "ZqTransitionSlideInR.h"

#include "ZqTransitionSeam.h"

ZqTransitionSlideInR* ZqTransitionSlideInR::create(float duration, engine::Scene* scene,
                                                   float edge) {
    __zq_seam_remove_overlay();
    return __zq_seam_init(new ZqTransitionSlideInR(edge), duration, scene);
}

void ZqTransitionSlideInR::onEnter() {
    engine::TransitionSlideInR::onEnter();
    __zq_seam_enter_out_scene(this);
}

void ZqTransitionSlideInR::draw(engine::Renderer* renderer, const engine::AffineTransform& world) {
    // Naming Node::draw bypasses any draw of the engine's slide classes; the scenes are drawn by
    // the seam step instead.
    engine::Node::draw(renderer, world);
    __zq_seam_draw(this, true, {halfEdge, 0.f, 0.f, 0.f}, {0.f, halfEdge, 0.f, 0.f},
                   [&](engine::Scene* scene) { drawScene(scene, renderer, world); });
}
