// ZqTransitionSlideInT: the page slide in which the new scene enters from the top, with a
// seam of background `edge` points wide between the two scenes (the in-scene loses its bottom band,
// the out-scene its top one).
#pragma once

#include "engine/scene/TransitionSlideIn.h"

class ZqTransitionSlideInT : public engine::TransitionSlideInT {
public:
    // Null when the engine's set-up fails (no scene, or the running one).
    static ZqTransitionSlideInT* create(float duration, engine::Scene* scene, float edge);

    void draw(engine::Renderer* renderer, const engine::AffineTransform& world) override;
    void onEnter() override;

    float getHalfEdge() const { return halfEdge; }

private:
    explicit ZqTransitionSlideInT(float edge) : halfEdge(edge * 0.5f) {}

    float halfEdge;
};
