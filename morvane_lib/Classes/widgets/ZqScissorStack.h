// ZqScissorStack: the one stack of clip rectangles of the library.
//
// Everything that draws a subtree inside a rectangle (a reel window, a scroll view's viewport,
// each scene of a slide transition) pushes its rectangle here before the subtree's visit and
// pops it after, in the same draw pass. A push takes the renderer and the node-to-world
// transform that the visit is drawing with, so the rectangle lands where the subtree is drawn
// (a scene inside a transition included). Rectangles are kept in world points; a push
// intersects with the rectangle in force, so nested clips cut to their overlap, and the
// renderer's scissor test is on exactly while the stack is not empty. The stack itself does
// not depend on the renderer: a visit without one (null: only the transforms are walked)
// pushes and pops the same rectangles and just sets no scissor. Unbalanced use is reported in
// a message box and otherwise ignored.
//
// Process-wide, created on first use and deleted by an exit hook; main thread (the drawing
// thread) only.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Renderer;
}

class ZqScissorStack {
public:
    static ZqScissorStack* shareZqScissorStack();

    // Clips to (x, y, w, h), given in the space of a node drawn with nodeToWorld, within the
    // rectangle in force. renderer may be null.
    void push(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld, float x,
              float y, float w, float h);
    // Back to the previous rectangle, or no clip when it was the last one, on the renderer
    // the matching push was given.
    void pop();
    // Reports a stack that is not empty where none may be (before and after a full draw).
    void AssertIsNull();

    bool empty() const { return clips_.empty(); }
    size_t size() const { return clips_.size(); }
    // The rectangle in force, in world points; only valid when not empty.
    const engine::Rect& top() const { return clips_.back().rect; }

private:
    struct Clip {
        engine::Rect rect;
        engine::Renderer* renderer;
    };

    ZqScissorStack() = default;
    static void destroy(void* stack);

    std::vector<Clip> clips_;
};

namespace engine {
class Scene;
}

// Clips a whole scene to the visible view widened to the full window width (horizontal) or
// height, shifted by left and bottom and shortened by right and top. The rectangle is given in
// the scene's space, so it travels with a sliding scene; parentToWorld is what the scene is
// visited with. Note that left and bottom move the rectangle rather than shrink it.
void s_set_clip_rect_full(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
                          engine::Scene* scene, bool horizontal, float left, float right,
                          float bottom, float top);
// Ends the clip of s_set_clip_rect_full.
void s_close_clip_rect();
