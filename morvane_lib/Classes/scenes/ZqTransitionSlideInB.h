// ZqTransitionSlideInB: the page slide in which the new scene enters from the bottom, with a
// seam of background `edge` points wide between the two scenes (the in-scene loses its top
// band, the out-scene its bottom one).
#pragma once

#include "ZqTransitionSlideIn.h"

class ZqTransitionSlideInB : public ZqTransitionSlideIn<engine::TransitionSlideInB> {
public:
    // Null when the engine's set-up fails (no scene, or the running one).
    static ZqTransitionSlideInB* create(float duration, engine::Scene* scene, float edge) {
        return make<ZqTransitionSlideInB>(duration, scene, edge);
    }

private:
    explicit ZqTransitionSlideInB(float edge) : ZqTransitionSlideIn(edge) {}
    friend ZqTransitionSlideIn;
};
