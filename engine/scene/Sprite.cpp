// Sprites.
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/Log.h"

namespace engine {

// Turns a region of a texture into one tinted quad per draw. Apart from the plain create(), the
// factories end in initWithTexture() or initWithSpriteFrame(), which store the texture, region,
// rotation and trim offset. localQuad() rebuilds corners, texture coordinates and colour from that
// state at every draw, so a setter needs no refresh step. draw() then moves the corners to world
// space and hands over the quad with its blend function.
bool Sprite::init() {
    return Node::init();
}

Sprite* Sprite::create() {
    auto* s = new Sprite;
    return autoreleasedIf(s, s->init());
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    const Size s = texture->contentSize();
    return createWithTexture(texture, Rect(0, 0, s.width, s.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        logWrite(LogPriority::Error, "sprite", "sprite without a texture");
        return nullptr;
    }
    auto* s = new Sprite;
    return autoreleasedIf(s, s->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logWrite(LogPriority::Error, "sprite", "sprite without a frame");
        return nullptr;
    }
    auto* s = new Sprite;
    return autoreleasedIf(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        logWrite(LogPriority::Error, "sprite", "no sprite frame named \"" + name + "\"");
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setDisplayFrame(frame);
    return true;
}

// The offset is stored separately because the three-argument setTextureRect() leaves it untouched.
// A null frame keeps the current picture.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTexture(frame->getTexture());
    frameOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(texture_.get(), rect_, rotated_, frameOffset_, getContentSize());
}

// The original size is not compared, so frames differing only in that both match.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_ && frame->getOffset() == frameOffset_;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    // A trim offset left by an earlier frame would shift the new picture inside its box.
    frameOffset_ = {};
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
}

// The offset runs between centres, so half the trimmed margin is added to reach the corner. With a
// 100×80 box, a 60×40 rect and offset (5, -10), the corner is (25, 10). Flipping x gives -5 + 20 =
// 15, exactly the margin that was on the right.
Vec2 Sprite::getOffsetPosition() const {
    const Size box = getContentSize();
    const Vec2 offset(flipX_ ? -frameOffset_.x : frameOffset_.x,
                      flipY_ ? -frameOffset_.y : frameOffset_.y);
    return {offset.x + (box.width - rect_.size.width) / 2,
            offset.y + (box.height - rect_.size.height) / 2};
}

void Sprite::setBlendFunc(BlendFunc blend) {
    blend_ = blend;
    // From here on, texture changes no longer alter the blend function.
    blendSet_ = true;
}

BlendFunc Sprite::getBlendFunc() const {
    if (blendSet_) return blend_;
    // Having no texture counts as premultiplied, matching the colour scaling in localQuad().
    return !texture_ || texture_->hasPremultipliedAlpha() ? BlendFunc::normal()
                                                          : BlendFunc::alphaNonPremultiplied();
}

Quad Sprite::localQuad() const {
    Quad q;
    const Vec2 o = getOffsetPosition();
    const float x1 = o.x, y1 = o.y, x2 = o.x + rect_.size.width, y2 = o.y + rect_.size.height;
    q.bl.position = {x1, y1};
    q.br.position = {x2, y1};
    q.tl.position = {x1, y2};
    q.tr.position = {x2, y2};

    if (texture_) {
        const float w = static_cast<float>(texture_->pixelsWide());
        const float h = static_cast<float>(texture_->pixelsHigh());
        if (rotated_) {
            // Stored turned 90° clockwise: the picture's left edge is the region's top edge.
            float left = rect_.minX() / w, right = (rect_.minX() + rect_.size.height) / w;
            float top = rect_.minY() / h, bottom = (rect_.minY() + rect_.size.width) / h;
            // The picture's horizontal axis runs along v here, so flipping x swaps top and bottom.
            // A 30×50 rect at (10, 20) spans texels 10 to 60 across and 20 to 50 down.
            if (flipX_) std::swap(top, bottom);
            if (flipY_) std::swap(left, right);
            q.bl.uv = {left, top};
            q.br.uv = {left, bottom};
            q.tl.uv = {right, top};
            q.tr.uv = {right, bottom};
        } else {
            float left = rect_.minX() / w, right = rect_.maxX() / w;
            float top = rect_.minY() / h, bottom = rect_.maxY() / h;
            if (flipX_) std::swap(left, right);
            if (flipY_) std::swap(top, bottom);
            // Node y points up while v grows downwards, so the lower corners take the bottom
            // coordinate.
            q.bl.uv = {left, bottom};
            q.br.uv = {right, bottom};
            q.tl.uv = {left, top};
            q.tr.uv = {right, top};
        }
    }

    const Color3B c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    const bool premultiply = texture_ ? texture_->hasPremultipliedAlpha() : true;
    auto scaled = [&](uint8_t v) {
        // Adding 127 rounds to nearest: 200 at opacity 127 gives 25527 / 255 = 100, where plain
        // truncation would give 99. Full opacity leaves the value unchanged.
        return premultiply ? static_cast<uint8_t>((v * a + 127) / 255) : v;
    };
    const Color4B color(scaled(c.r), scaled(c.g), scaled(c.b), a);
    q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
    return q;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& world) {
    // Only an empty rect stops drawing; a null texture still goes through as a flat quad.
    if (!renderer || rect_.size.empty()) return;
    Quad q = localQuad();
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->position = world.apply(v->position);
    renderer->drawQuad(q, texture_.get(), getBlendFunc());
}

}  // namespace engine
