// LayerColor: a layer filled with one colour (its colour and opacity), over its content size.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Design-sized.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& world) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
