// Scene: the root of a tree the Director runs. It covers the design area and, like a layer,
// ignores its anchor point for its position, so a scene at (0, 0) is the screen.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
