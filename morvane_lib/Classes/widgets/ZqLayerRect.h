// ZqLayerRect: a layer that draws its children only inside a rectangle.
//
// The rectangle is in the layer's own space, so it moves, scales and rotates (as its bounding
// box) with the layer; nested ZqLayerRects clip to the overlap of their rectangles through the
// library's scissor stack. The default rectangle is the whole design area.
#pragma once

#include "engine/scene/Layer.h"

class ZqLayerRect : public engine::Layer {
public:
    static ZqLayerRect* create();
    static ZqLayerRect* create(float x, float y, float w, float h);

    void setVisibleRect(float x, float y, float w, float h) { visibleRect_ = {x, y, w, h}; }
    engine::Rect getVisibleRect() const { return visibleRect_; }

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& world) override;

protected:
    ZqLayerRect();

private:
    engine::Rect visibleRect_;
};
