// Scenes: design-sized roots.
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene::Scene() {
    // Without this the default centre anchor would sit at the position, so a 960 x 640 scene at
    // (0, 0) would start at (-480, -320).
    ignoreAnchorPointForPosition(true);
}

Scene* Scene::create() {
    auto* s = new Scene();
    return autoreleasedIf(s, s->init());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    laidOut_ = Director::getInstance()->getVisibleSize();
    return true;
}

}  // namespace engine
