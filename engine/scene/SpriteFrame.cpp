// Sprite frames.
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    // Tested before the allocation, so a refusal leaves no frame to release.
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame;
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    // Centre to centre: a picture 10 wide, trimmed from 20, with offset x 2 starts at (20 - 10) /
    // 2 + 2 = 7.
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    return autoreleased(frame);
}

}  // namespace engine
