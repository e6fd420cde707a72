// ZqTransitionSlideInR: the page slide in which the new scene enters from the right, with a
// seam of background `edge` points wide between the two scenes (the in-scene loses its left
// band, the out-scene its right one).
#pragma once

#include "ZqTransitionSlideIn.h"

class ZqTransitionSlideInR : public ZqTransitionSlideIn<engine::TransitionSlideInR> {
public:
    // Null when the engine's set-up fails (no scene, or the running one).
    static ZqTransitionSlideInR* create(float duration, engine::Scene* scene, float edge) {
        return make<ZqTransitionSlideInR>(duration, scene, edge);
    }

private:
    explicit ZqTransitionSlideInR(float edge) : ZqTransitionSlideIn(edge) {}
    friend ZqTransitionSlideIn;
};
