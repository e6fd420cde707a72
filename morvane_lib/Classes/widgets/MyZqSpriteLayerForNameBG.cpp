// The layout review overlay of sprites.
#include "MyZqSpriteLayerForNameBG.h"

#include <limits>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"

namespace {

// Numerically below ZqMenu's default of -128. Buttons swallow their touches, so the overlay has to
// be asked ahead of them to see a touch that lands on one.
constexpr int kTouchPriority = -137;

// Four bars of `width` centred on the edges of a w x h box.
void addFrame(engine::Node* layer, engine::Size box, float width, engine::Color4B colour) {
    // Half of each bar lies outside the box. A 100 x 50 box with width 16 gets a left bar from
    // (-8, -8), 16 wide and 66 high; the extra 16 of length fills the corners.
    float half = width / 2;
    const engine::Rect bars[] = {
        {-half, -half, width, box.height + width},             // left
        {box.width - half, -half, width, box.height + width},  // right
        {-half, -half, box.width + width, width},              // bottom
        {-half, box.height - half, box.width + width, width},  // top
    };
    for (const engine::Rect& r : bars) {
        engine::LayerColor* bar = engine::LayerColor::create(colour, r.size.width, r.size.height);
        bar->setPosition(r.origin);
        layer->addChild(bar);
    }
}

// After a second, fades the layer and what it holds in half a second, then removes it.
void fadeAway(engine::Layer* layer) {
    // FadeOut changes the opacity of the layer alone; without the cascade the bars and labels
    // would stay opaque until the removal.
    layer->setCascadeOpacityEnabled(true);
    layer->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.f), engine::FadeOut::create(0.5f),
                                  engine::RemoveSelf::create()}));
}

}  // namespace

int zq_get_touch_counter() {
    // Starts at 9 because the number is raised before it is returned. One count is shared by all
    // overlays, and it stays at two digits.
    static int counter = 9;
    counter = counter >= 99 ? 10 : counter + 1;
    return counter;
}

MyZqSpriteLayerForNameBG* MyZqSpriteLayerForNameBG::create() {
    auto* layer = new MyZqSpriteLayerForNameBG();
    return autoreleasedIf(layer, layer->init());
}

bool MyZqSpriteLayerForNameBG::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool MyZqSpriteLayerForNameBG::ccTouchBegan(engine::Touch* touch) {
    engine::Node* parent = getParent();
    engine::Size size = getContentSize();
    engine::Vec2 p = convertTouchToNodeSpace(touch);
    if (!parent || !engine::Rect(0, 0, size.width, size.height).containsPoint(p)) return false;

    // Frame and number are siblings of the overlay, placed in the parent's space. Each touch adds
    // its own pair, so quick touches overlap until the older pair has faded.
    engine::Layer* frame = engine::Layer::create();
    frame->setContentSize(size);
    frame->setPosition(getPosition());
    addFrame(frame, size, 16, {0, 0, 0, 255});
    // Added after the black bars, so it covers their middle: black spans -8 to 8 around the edge
    // and cyan -4 to 4, leaving 4 of black on both sides.
    addFrame(frame, size, 8, {0, 255, 255, 255});
    // The lowest z-order puts the frame behind the parent's other children, while the number below
    // gets the highest and stays readable over them.
    parent->addChild(frame, std::numeric_limits<int>::min());
    fadeAway(frame);

    engine::Layer* number = engine::Layer::create();
    number->setContentSize(size);
    number->setPosition(getPosition());
    std::string text = std::to_string(zq_get_touch_counter());
    // Four black copies around a white one read as an outline on any picture.
    const engine::Vec2 outline[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {0, 0}};
    for (engine::Vec2 d : outline) {
        engine::LabelTTF* label = engine::LabelTTF::create(text, "Arial", 36);
        if (!label) continue;
        engine::Size ls = label->getContentSize();
        // With a label of 40 x 42 in a box 200 high, the unshifted copy is placed at (40, 179).
        label->setPosition(engine::Vec2(ls.width, size.height - ls.height / 2) + d);
        // The zero offset comes last in the list, so the white copy is drawn over the black ones.
        label->setColor(d == engine::Vec2() ? engine::Color3B::white() : engine::Color3B::black());
        number->addChild(label);
    }
    parent->addChild(number, std::numeric_limits<int>::max());
    fadeAway(number);
    return false;
}
