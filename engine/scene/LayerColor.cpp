// Solid colour layers.
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Fills the layer's content rectangle with one untextured quad. The colour and opacity are kept in
// the node's own properties and read at each draw, so later changes show without further set-up.
LayerColor* LayerColor::create(Color4B color) {
    const Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* l = new LayerColor();
    return autoreleasedIf(l, l->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // Must run before the size is set below, because Layer::init sets the content size to the
    // window's.
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& world) {
    const Size s = getContentSize();
    if (!renderer || s.empty()) return;
    const Color3B c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    // Premultiplied, as the renderer's normal blend function expects.
    auto k = [a](uint8_t v) { return static_cast<uint8_t>((v * a + 127) / 255); };
    // The lambda rounds to the nearest: 200 at opacity 128 gives 25727 / 255 = 100.
    const Color4B color(k(c.r), k(c.g), k(c.b), a);
    Quad q;
    // Each corner is transformed separately, so a rotated or skewed layer is filled correctly.
    q.bl = {world.apply({0, 0}), {}, color};
    q.br = {world.apply({s.width, 0}), {}, color};
    q.tl = {world.apply({0, s.height}), {}, color};
    q.tr = {world.apply({s.width, s.height}), {}, color};
    renderer->drawQuad(q, nullptr, BlendFunc::normal());
}

}  // namespace engine
