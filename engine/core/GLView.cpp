// Design resolution policies and the coordinate maps between window pixels and design points.
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Fits a design area into the window's frame and maps coordinates between the two. A setter that
// accepts its input reruns update(), which derives the scales and viewport that the getters and
// maps read, so the setters may come in any order. Until a design size is set, the design follows
// the frame one to one. Under NoBorder, layoutScale_ decides the visible area while scaleX_ and
// scaleY_ place it on screen.
void GLView::setFrameSize(Size size) {
    frameSize_ = size;
    update();
}

// A size that is not positive is ignored whole: the previous design and policy stay.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) return;
    design_ = {width, height};
    designSet_ = true;
    policy_ = policy;
    update();
}

void GLView::setMinVisibleSize(Size size) {
    minVisible_ = {std::max(0.f, size.width), std::max(0.f, size.height)};
    update();
}

// Affects the drawing scale only; getVisibleSize() does not change with it.
void GLView::keepLaidOutSize(Size size) {
    size = {std::max(0.f, size.width), std::max(0.f, size.height)};
    if (size.width == kept_.width && size.height == kept_.height) return;
    kept_ = size;
    update();
}

void GLView::update() {
    if (!designSet_) design_ = frameSize_;
    if (design_.empty() || frameSize_.empty()) {
        // Scales of 1 keep the divisions in windowToDesign() and getVisibleSize() defined.
        scaleX_ = scaleY_ = layoutScale_ = 1.f;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    scaleX_ = frameSize_.width / design_.width;
    scaleY_ = frameSize_.height / design_.height;
    // Design 400x300 in a frame of 800x400 covers at 2; a minimum height of 250 lowers that to 400
    // / 250 = 1.6, so the viewport is 640x480 at (80, -40).
    if (policy_ == ResolutionPolicy::NoBorder) {
        // The largest scale that covers the frame but keeps `keep` of the design whole.
        const float cover = std::max(scaleX_, scaleY_);
        auto keeping = [&](Size keep) {
            float scale = cover;
            // Capped at the design, so the scale never drops below the one that shows it whole;
            // zero sets no limit on that axis.
            const float keepW = std::min(keep.width, design_.width);
            const float keepH = std::min(keep.height, design_.height);
            if (keepW > 0.f) scale = std::min(scale, frameSize_.width / keepW);
            if (keepH > 0.f) scale = std::min(scale, frameSize_.height / keepH);
            return scale;
        };
        layoutScale_ = keeping(minVisible_);
        scaleX_ = scaleY_ = keeping(
            {std::max(minVisible_.width, kept_.width), std::max(minVisible_.height, kept_.height)});
    }
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    const float w = design_.width * scaleX_, h = design_.height * scaleY_;
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return design_;
    return {std::min(design_.width, frameSize_.width / layoutScale_),
            std::min(design_.height, frameSize_.height / layoutScale_)};
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return {};
    const Size v = getVisibleSize();
    return {(design_.width - v.width) / 2, (design_.height - v.height) / 2};
}

// The viewport clipped to the frame, with edges rounded to whole pixels.
Rect GLView::getShownPixels() const {
    const float x0 = std::max(0.f, std::round(viewport_.minX()));
    const float y0 = std::max(0.f, std::round(viewport_.minY()));
    const float x1 = std::min(frameSize_.width, std::round(viewport_.maxX()));
    const float y1 = std::min(frameSize_.height, std::round(viewport_.maxY()));
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Window y runs down from the top, so it is flipped before the viewport offset is removed.
Vec2 GLView::windowToDesign(Vec2 pixel) const {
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
