// A layer that clips its subtree to a rectangle.
#include "ZqLayerRect.h"

#include "ZqScissorStack.h"
#include "morvane_layout.h"

ZqLayerRect::ZqLayerRect() {
    engine::Size d = zq_design_size();
    visibleRect_ = {0, 0, d.width, d.height};
}

ZqLayerRect* ZqLayerRect::create() {
    auto* layer = new ZqLayerRect();
    return autoreleasedIf(layer, layer->init());
}

ZqLayerRect* ZqLayerRect::create(float x, float y, float w, float h) {
    ZqLayerRect* layer = create();
    if (layer) layer->setVisibleRect(x, y, w, h);
    return layer;
}

void ZqLayerRect::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    ZqScissorStack* stack = ZqScissorStack::shareZqScissorStack();
    stack->push(renderer, parentToWorld.concat(nodeToParentTransform()), visibleRect_.origin.x,
                visibleRect_.origin.y, visibleRect_.size.width, visibleRect_.size.height);
    engine::Layer::visit(renderer, parentToWorld);
    stack->pop();
}

// The layer itself draws nothing (a plain node's drawing), whatever Layer would.
void ZqLayerRect::draw(engine::Renderer* renderer, const engine::AffineTransform& world) {
    engine::Node::draw(renderer, world);
}
