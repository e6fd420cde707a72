// ZqScissorStack: the one stack of clip rectangles of the library.
//
// Everything that draws a subtree inside a rectangle (a reel window, a scroll view's viewport,
// each scene of a slide transition) pushes its rectangle here before the subtree's visit and
// pops it after, in the same draw pass. Rectangles are kept in world points; a push
// intersects with the rectangle in force, so nested clips cut to their overlap, and the
// hardware scissor test is on exactly while the stack is not empty. Unbalanced use is
// reported in a message box and otherwise ignored.
//
// Process-wide, created on first use and deleted by an exit hook; main thread (the drawing
// thread) only.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class ZqScissorStack {
public:
    static ZqScissorStack* shareZqScissorStack();

    // Clips to (x, y, w, h) given in node's space, within the rectangle in force.
    void push(engine::Node* node, float x, float y, float w, float h);
    // Back to the previous rectangle, or no clip when it was the last one.
    void pop();
    // Reports a stack that is not empty where none may be (before and after a full draw).
    void AssertIsNull();

    bool empty() const { return rects_.empty(); }
    size_t size() const { return rects_.size(); }
    // The rectangle in force, in world points; only valid when not empty.
    const engine::Rect& top() const { return rects_.back(); }

private:
    ZqScissorStack() = default;
    static void destroy(void* stack);

    std::vector<engine::Rect> rects_;
};

namespace engine {
class Scene;
}

// Clips a whole scene to the visible view widened to the full window width (horizontal) or
// height, shifted by left and bottom and shortened by right and top. The rectangle is given in
// the scene's space, so it travels with a sliding scene. Note that left and bottom move the
// rectangle rather than shrink it.
void s_set_clip_rect_full(engine::Scene* scene, bool horizontal, float left, float right,
                          float bottom, float top);
// Ends the clip of s_set_clip_rect_full.
void s_close_clip_rect();
