// MyZqSpriteLayerForNameBG: a debugging overlay for reviewing a layout on the device.
//
// Put over an element, it answers a touch inside its bounds by framing its own content size
// in its parent (black bars 16 wide, cyan bars 8 wide, centred on the edge) and showing a touch
// number over it; after a second both fade out in half a second and remove themselves. It
// never claims the touch, so what lies below works as usual. No page creates it.
#pragma once

#include "engine/scene/Layer.h"

class MyZqSpriteLayerForNameBG : public engine::Layer {
public:
    static MyZqSpriteLayerForNameBG* create();

    bool init() override;
    bool ccTouchBegan(engine::Touch* touch) override;

protected:
    MyZqSpriteLayerForNameBG() = default;
};

// A number that counts touches for the debugging overlays: 10, 11, ... 99, then 10 again.
int zq_get_touch_counter();
