// ZqTransitionSlideInR: the page slide in which the new scene enters from the right, with a
// seam of background `edge` points wide between the two scenes (the in-scene loses its left band,
// the out-scene its right one).
#pragma once

#include "engine/scene/TransitionSlideIn.h"

class ZqTransitionSlideInR : public engine::TransitionSlideInR {
public:
    // Null when the engine's set-up fails (no scene, or the running one).
    static ZqTransitionSlideInR* create(float duration, engine::Scene* scene, float edge);

    void draw(engine::Renderer* renderer, const engine::AffineTransform& world) override;
    void onEnter() override;

    float getHalfEdge() const { return halfEdge; }

private:
    explicit ZqTransitionSlideInR(float edge) : halfEdge(edge * 0.5f) {}

    float halfEdge;
};
