// Sprite: a node that shows a rectangle of a texture, usually a frame of a sprite sheet.
//
// Its content size is the frame's untrimmed size; the trimmed picture is drawn where the
// frame's offset puts it inside that box, so trimming never moves what the artist drew.
// Rotated frames (stored turned in the atlas) are turned back by their texture coordinates.
// Flipping mirrors the picture inside the content box (the offset mirrors with it).
//
// Colour and opacity tint the texels. The blend function follows the texture (premultiplied
// or straight alpha) until one is set explicitly. A sprite without a texture but with a rect
// draws a flat quad of its colour.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // Every factory returns an autoreleased sprite, or null (logged) when its picture is missing.
    static Sprite* create();
    // A whole image file (through the texture cache), or a rect of it.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // Shows a frame: its texture, rect, rotation, and untrimmed size as the content size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // A new frame of what is shown now (autoreleased; null without a texture).
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The rect of the texture to show; the content size becomes the rect's size (or the
    // untrimmed size given).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Where the trimmed picture's bottom-left corner sits in the content box.
    Vec2 getOffsetPosition() const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(BlendFunc blend);
    BlendFunc getBlendFunc() const;

    void draw(Renderer* renderer, const AffineTransform& world) override;

protected:
    Sprite() = default;
    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    // The quad of the current frame and flips, in node space, with the displayed colour.
    Quad localQuad() const;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;  // the frame's offset before flipping
    bool flipX_ = false;
    bool flipY_ = false;
    bool blendSet_ = false;
    BlendFunc blend_;
};

}  // namespace engine
