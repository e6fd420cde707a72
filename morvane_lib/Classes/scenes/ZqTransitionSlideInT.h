// ZqTransitionSlideInT: the page slide in which the new scene enters from the top, with a
// seam of background `edge` points wide between the two scenes (the in-scene loses its bottom
// band, the out-scene its top one).
#pragma once

#include "ZqTransitionSlideIn.h"

class ZqTransitionSlideInT : public ZqTransitionSlideIn<engine::TransitionSlideInT> {
public:
    // Null when the engine's set-up fails (no scene, or the running one).
    static ZqTransitionSlideInT* create(float duration, engine::Scene* scene, float edge) {
        return make<ZqTransitionSlideInT>(duration, scene, edge);
    }

private:
    explicit ZqTransitionSlideInT(float edge) : ZqTransitionSlideIn(edge) {}
    friend ZqTransitionSlideIn;
};
