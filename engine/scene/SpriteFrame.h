// SpriteFrame: a picture inside a texture. `rect` is where it lies in the texture, in pixels,
// with the picture's own (unrotated) width and height; a rotated frame is stored turned 90°
// clockwise, so it covers rect.height × rect.width texels. Sheet packers trim transparent
// margins: originalSize is the size before trimming and offset moves the trimmed picture's
// centre from the untrimmed centre (y up), so a sprite showing the frame has the untrimmed
// size and draws the picture where it was.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole rect, untrimmed and unrotated. Autoreleased; null without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
