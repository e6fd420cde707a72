// Design resolution policies and the coordinate maps between window pixels and design points.
#include "engine/core/GLView.h"

#include <algorithm>

namespace engine {

// Derives one scale per axis and a centred viewport from the frame size, the design size and the
// policy, and converts coordinates with them. Both setters end in update(), which recomputes this
// shared state; the queries and maps only read it.
void GLView::setFrameSize(Size size) {
    frameSize_ = size;
    update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) return;
    design_ = {width, height};
    designSet_ = true;
    policy_ = policy;
    update();
}

void GLView::update() {
    if (!designSet_) design_ = frameSize_;
    // An empty size would give a zero scale or a division by zero here; scale 1 keeps the
    // divisions in windowToDesign() and getVisibleSize() defined.
    if (design_.empty() || frameSize_.empty()) {
        scaleX_ = scaleY_ = 1.f;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    scaleX_ = frameSize_.width / design_.width;
    scaleY_ = frameSize_.height / design_.height;
    if (policy_ == ResolutionPolicy::NoBorder) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    const float w = design_.width * scaleX_, h = design_.height * scaleY_;
    // With ShowAll, a 960x640 design in a 1136x640 frame gets scale 1, so the viewport starts at x
    // = (1136 - 960) / 2 = 88.
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return design_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return {};
    const Size v = getVisibleSize();
    // A 100x100 design in a 200x100 frame has scale 2: the visible size is 100x50 and the origin
    // (0, 25).
    return {(design_.width - v.width) / 2, (design_.height - v.height) / 2};
}

Vec2 GLView::windowToDesign(Vec2 pixel) const {
    // The flip comes first because the viewport offset is measured from the bottom.
    const float glY = frameSize_.height - pixel.y;
    return {(pixel.x - viewport_.origin.x) / scaleX_, (glY - viewport_.origin.y) / scaleY_};
}

Vec2 GLView::designToWindow(Vec2 point) const {
    const float glY = point.y * scaleY_ + viewport_.origin.y;
    return {point.x * scaleX_ + viewport_.origin.x, frameSize_.height - glY};
}

Rect GLView::pointsToPixels(const Rect& r) const {
    return Rect(r.origin.x * scaleX_ + viewport_.origin.x,
                r.origin.y * scaleY_ + viewport_.origin.y, r.size.width * scaleX_,
                r.size.height * scaleY_);
}

}  // namespace engine
