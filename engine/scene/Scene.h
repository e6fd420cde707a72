// Scene: the root of a tree the Director runs. It covers the design area and, like a layer,
// ignores its anchor point for its position, so a scene at (0, 0) is the screen.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The visible size when the scene was made: the part of the design its pages lay out in,
    // which the view keeps whole while the scene runs (see GLView).
    Size getLaidOutSize() const { return laidOut_; }

protected:
    Scene();

private:
    Size laidOut_;
};

}  // namespace engine
