// Where page nodes stand on screen, for the layout tests of the pages: a node's own rect in
// design points, the visible view, the whole frame, and the relations those tests check.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace game_test {

// The node's own rect on screen, in design points.
inline engine::Rect screenRect(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

inline engine::Rect visibleRect() {
    const engine::Director* d = engine::Director::getInstance();
    return {d->getVisibleOrigin(), d->getVisibleSize()};
}

// The whole frame in design points: the visible view and any bars beside or above it.
inline engine::Rect frameRect() {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size f = view->getFrameSize();
    const engine::Vec2 low = view->windowToDesign({0, f.height});
    const engine::Vec2 high = view->windowToDesign({f.width, 0});
    return {low, engine::Size(high.x - low.x, high.y - low.y)};
}

inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

// A label on a plate drawn for it: its text within the plate's width and its middle on the
// plate (a label's box holds the font's whole line height, taller than the plate).
inline bool onPlate(const engine::Rect& label, const engine::Rect& plate) {
    return label.minX() >= plate.minX() && label.maxX() <= plate.maxX() &&
           label.midY() >= plate.minY() && label.midY() <= plate.maxY();
}

// The rect grown by `margin` on every side.
inline engine::Rect grown(const engine::Rect& r, float margin) {
    return {r.minX() - margin, r.minY() - margin, r.size.width + 2 * margin,
            r.size.height + 2 * margin};
}

}  // namespace game_test
