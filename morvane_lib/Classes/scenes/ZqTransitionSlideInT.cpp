/*
 * Builds the top-entry slide, whose scenes are each clipped at the horizontal edge where they
 * meet.
 */
#include "ZqTransitionSlideInT.h"

#include "ZqTransitionSeam.h"

ZqTransitionSlideInT* ZqTransitionSlideInT::create(float duration, engine::Scene* scene,
                                                   float edge) {
    __zq_seam_remove_overlay();
    return __zq_seam_init(new ZqTransitionSlideInT(edge), duration, scene);
}

void ZqTransitionSlideInT::onEnter() {
    engine::TransitionSlideInT::onEnter();
    __zq_seam_enter_out_scene(this);
}

void ZqTransitionSlideInT::draw(engine::Renderer* renderer, const engine::AffineTransform& world) {
    engine::Node::draw(renderer, world);
    // With edge 10, the in-scene loses 5 at its bottom and the out-scene 5 at its top, which
    // together make the 10-point seam.
    __zq_seam_draw(this, false, {0.f, 0.f, halfEdge, 0.f}, {0.f, 0.f, 0.f, halfEdge},
                   [&](engine::Scene* scene) { drawScene(scene, renderer, world); });
}
