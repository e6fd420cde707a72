// GLView: how the design resolution is mapped onto the frame (the window or surface in pixels).
//
// The game lays itself out in design points. The policy decides the scale:
//   ExactFit (0)  x and y scale independently; the whole design fills the frame, distorted.
//   NoBorder (1)  one scale, the larger of the two: the design covers the frame and the
//                 overflowing edge is cut off; the visible rect is the part of the design
//                 that is on screen (centred).
//   ShowAll  (2)  one scale, the smaller of the two: all of the design is shown, with bars.
// NoBorder may be given the least part of the design that must stay on screen (centred):
// a frame whose shape would cut into it gets the scale that just keeps it whole, and the
// frame's rest beyond the design shows bars. Art composed for a range of screen shapes so
// keeps every control on screen in any window.
// A scene is laid out for the visible size of its time; the view keeps that much of the design
// whole for the running scene (keepLaidOutSize), so a window made smaller or of another shape
// while a page runs shows that page with bars instead of cutting its controls off. The
// visible size reported for laying out new scenes follows the frame alone.
// The viewport is the design rect in frame pixels (centred; it may stick out of the frame
// with NoBorder). Frame pixels have y down with the origin top-left, as windows report them;
// design points have y up with the origin bottom-left.
// The host owns the view and tells it the frame size; the Director holds a pointer to it.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2 };

class GLView {
public:
    GLView() = default;
    explicit GLView(Size frameSize) { setFrameSize(frameSize); }

    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size size);
    // Until this is called the design resolution is the frame size (ExactFit, scale 1).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // NoBorder never cuts into this much of the design (held to the design; zero: no limit).
    void setMinVisibleSize(Size size);
    Size getMinVisibleSize() const { return minVisible_; }
    // NoBorder also keeps this much of the design whole (zero: nothing more than the least
    // visible size); the scale and the maps follow it, the visible size does not.
    void keepLaidOutSize(Size size);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the design a new scene lays itself out in, in design points: what the frame
    // shows with nothing kept.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The design rect in frame pixels, y up from the frame's bottom-left corner (as GL wants).
    Rect getViewPortRect() const { return viewport_; }
    // The frame pixels that show the design (y up, whole pixels): the whole frame but the bars.
    Rect getShownPixels() const;

    // Window pixel (y down) to design point (y up), and back.
    Vec2 windowToDesign(Vec2 pixel) const;
    Vec2 designToWindow(Vec2 point) const;
    // A rect in design points as GL pixels (y up), for the scissor box.
    Rect pointsToPixels(const Rect& points) const;

private:
    void update();

    Size frameSize_;
    Size design_;
    bool designSet_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    Size minVisible_;
    Size kept_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    // NoBorder's scale with nothing kept, which the visible size follows.
    float layoutScale_ = 1.f;
    Rect viewport_;
};

}  // namespace engine
