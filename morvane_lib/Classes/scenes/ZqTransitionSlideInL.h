// ZqTransitionSlideInL: the page slide in which the new scene enters from the left, with a
// seam of background `edge` points wide between the two scenes (the in-scene loses its right
// band, the out-scene its left one).
#pragma once

#include "ZqTransitionSlideIn.h"

class ZqTransitionSlideInL : public ZqTransitionSlideIn<engine::TransitionSlideInL> {
public:
    // Null when the engine's set-up fails (no scene, or the running one).
    static ZqTransitionSlideInL* create(float duration, engine::Scene* scene, float edge) {
        return make<ZqTransitionSlideInL>(duration, scene, edge);
    }

private:
    explicit ZqTransitionSlideInL(float edge) : ZqTransitionSlideIn(edge) {}
    friend ZqTransitionSlideIn;
};
