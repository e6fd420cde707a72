// Slide-in and move-in transitions.
#include "engine/scene/TransitionSlideIn.h"

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"

namespace engine {

// Animates the scene change by placing the in-scene one window size off its edge and moving it
// back by the same amount. With a 960-wide window and the right edge, it starts at x = 960 and
// moves by -960, while a pushed out-scene goes from 0 to -960.
TransitionSlideIn::TransitionSlideIn(Edge edge) : edge_(edge) {
    setInSceneOnTop(edge == Edge::Right || edge == Edge::Bottom);
}

TransitionMoveInT::TransitionMoveInT() : TransitionSlideIn(Edge::Top) {
    // Overrides the base constructor, which puts a scene entering from the top underneath.
    setInSceneOnTop(true);
}
TransitionMoveInB::TransitionMoveInB() : TransitionSlideIn(Edge::Bottom) {
    setInSceneOnTop(true);
}

Vec2 TransitionSlideIn::inSceneStart() const {
    const Size win = Director::getInstance()->getWinSize();
    switch (edge_) {
        case Edge::Left:
            return {-win.width, 0};
        case Edge::Right:
            return {win.width, 0};
        case Edge::Top:
            return {0, win.height};
        case Edge::Bottom:
            return {0, -win.height};
    }
    return {};
}

void TransitionSlideIn::onEnter() {
    // Must come first: it enters the in-scene and schedules the finish.
    TransitionScene::onEnter();
    const Vec2 start = inSceneStart();
    getInScene()->setPosition(start);
    getInScene()->runAction(MoveBy::create(getDuration(), -start));
    if (pushesOutScene() && getOutScene())
        getOutScene()->runAction(MoveBy::create(getDuration(), -start));
}

}  // namespace engine
