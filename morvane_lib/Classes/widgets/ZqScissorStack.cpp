// The library's stack of clip rectangles.
#include "ZqScissorStack.h"

#include <algorithm>

#include "ZqHookClass.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "morvane_layout.h"
#include "morvane_log.h"

namespace {

// Null before the first use and again after the exit hook has run.
ZqScissorStack* g_stack = nullptr;

void applyScissor(engine::Renderer* renderer, const engine::Rect* r) {
    if (!renderer) return;
    // The rectangle is set before the test is switched on, so the test never starts with an old
    // one. A null rectangle means no clip.
    if (r) {
        renderer->setScissorInPoints(*r);
    }
    renderer->setScissorEnabled(r != nullptr);
}

}  // namespace

ZqScissorStack* ZqScissorStack::shareZqScissorStack() {
    if (!g_stack) {
        g_stack = new ZqScissorStack();
        zq_atexit(&ZqScissorStack::destroy, g_stack);
    }
    return g_stack;
}

void ZqScissorStack::destroy(void* stack) {
    // Cleared before the delete so that shareZqScissorStack cannot return a deleted stack.
    if (g_stack == stack) g_stack = nullptr;
    delete static_cast<ZqScissorStack*>(stack);
}

void ZqScissorStack::push(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld,
                          float x, float y, float w, float h) {
    engine::Vec2 a = nodeToWorld.apply({x, y});
    engine::Vec2 b = nodeToWorld.apply({x + w, y + h});
    engine::Rect r(a, {b.x - a.x, b.y - a.y});
    // Storing the overlap means the top entry alone stands for all nested clips, and pop needs no
    // recomputation. With 0 to 100 in force, a push of 50 to 150 keeps 50 to 100; a push of 120 to
    // 150 gives a width of -20, raised to 0, so nothing is drawn.
    if (!clips_.empty()) {
        const engine::Rect& t = clips_.back().rect;
        float minX = std::max(r.minX(), t.minX());
        float minY = std::max(r.minY(), t.minY());
        float maxX = std::min(r.maxX(), t.maxX());
        float maxY = std::min(r.maxY(), t.maxY());
        r = {minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY)};
    }
    clips_.push_back({r, renderer});
    applyScissor(renderer, &r);
}

void ZqScissorStack::pop() {
    if (clips_.empty()) {
        zq_msg_utf8("GL_SCISSOR_TEST pop twice.", "GL_SCISSOR_TEST pop twice.");
        return;
    }
    // Read before pop_back, which destroys the entry.
    engine::Renderer* renderer = clips_.back().renderer;
    clips_.pop_back();
    applyScissor(renderer, clips_.empty() ? nullptr : &clips_.back().rect);
}

void ZqScissorStack::AssertIsNull() {
    // Only reports: the leftover clips stay on the stack.
    if (!clips_.empty()) {
        zq_msg_utf8("GL_SCISSOR_TEST AssertIsNull.", "GL_SCISSOR_TEST AssertIsNull.");
    }
}

void s_set_clip_rect_full(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
                          engine::Scene* scene, bool horizontal, float left, float right,
                          float bottom, float top) {
    engine::Vec2 origin = zq_view_origin();
    engine::Size size = zq_view_size();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (horizontal) {
        // For a view 960 wide starting at x 88 in a window of 1136, the origin moves back by 88 to
        // 0 and the width becomes 1136.
        origin.x -= (win.width - size.width) / 2;
        size.width = win.width;
    } else {
        origin.y -= (win.height - size.height) / 2;
        size.height = win.height;
    }
    origin.x += left;
    // Continuing with those numbers, left 10 and right 10 give 10 to 1136; an inset of 10 on both
    // sides takes right 20.
    size.width -= right;
    origin.y += bottom;
    size.height -= top;
    ZqScissorStack::shareZqScissorStack()->push(
        renderer, parentToWorld.concat(scene->nodeToParentTransform()), origin.x, origin.y,
        size.width, size.height);
}

void s_close_clip_rect() {
    // Removes whatever is on top, so clips pushed inside the scene must already be popped.
    ZqScissorStack::shareZqScissorStack()->pop();
}
