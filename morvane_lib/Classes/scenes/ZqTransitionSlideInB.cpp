/*
 * Builds the bottom-entry slide and draws its two scenes through separate clips that leave a gap
 * at their shared horizontal edge.
 */
#include "ZqTransitionSlideInB.h"

#include "ZqTransitionSeam.h"

ZqTransitionSlideInB* ZqTransitionSlideInB::create(float duration, engine::Scene* scene,
                                                   float edge) {
    __zq_seam_remove_overlay();
    return __zq_seam_init(new ZqTransitionSlideInB(edge), duration, scene);
}

void ZqTransitionSlideInB::onEnter() {
    engine::TransitionSlideInB::onEnter();
    __zq_seam_enter_out_scene(this);
}

void ZqTransitionSlideInB::draw(engine::Renderer* renderer, const engine::AffineTransform& world) {
    engine::Node::draw(renderer, world);
    // Insets run left, right, bottom, top. With edge 10, halfEdge is 5: the in-scene loses 5 at
    // its top, the out-scene 5 at its bottom.
    __zq_seam_draw(this, false, {0.f, 0.f, 0.f, halfEdge}, {0.f, 0.f, halfEdge, 0.f},
                   [&](engine::Scene* scene) { drawScene(scene, renderer, world); });
}
