// The slot page's automatic spins: the long press on SPIN, the chain of spins and its stops.
#include "AutoSpin.h"

#include <utility>

#include "PageKit.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

AutoSpin* AutoSpin::create(ZqMenu* spinButton, std::function<void()> spin) {
    auto* a = new AutoSpin();
    return engine::autoreleasedIf(a, a->initWith(spinButton, std::move(spin)));
}

bool AutoSpin::initWith(ZqMenu* button, std::function<void()> fn) {
    if (!engine::Layer::init() || !button) return false;
    spinButton = button;
    spin = std::move(fn);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void AutoSpin::spinStarted() {
    spinning = true;
    if (!isOn()) return;
    --spinsLeft;
    showCount();
}

void AutoSpin::spinRefused() {
    stop();
}

void AutoSpin::spinEnded() {
    spinning = false;
    if (!isOn()) return;
    // A spin that ends in a dialog leaves SPIN off until the dialog closes.
    if (!spinButton->isEnabled()) {
        stop();
        return;
    }
    scheduleOnce(&AutoSpin::next, kPauseSeconds);
}

void AutoSpin::stop() {
    spinsLeft = 0;
    unschedule(&AutoSpin::next);
    showCount();
}

void AutoSpin::next(float) {
    if (!isOn() || spinning) return;
    // The page may be sliding away (a mini-game a reward started): it is no longer the
    // running scene then, and spins no more.
    const engine::Node* scene = this;
    while (scene->getParent()) scene = scene->getParent();
    if (scene != engine::Director::getInstance()->getRunningScene() || !spinButton->isEnabled()) {
        stop();
        return;
    }
    spin();
}

bool AutoSpin::ccTouchBegan(engine::Touch* touch) {
    if (isOn()) {
        stop();
        return false;
    }
    const engine::Node* item = spinButton->getMenuItemSprite();
    if (!item || !spinButton->isEnabled()) return false;
    const engine::Size s = item->getContentSize();
    const engine::Rect r = item->nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
    if (!r.containsPoint(touch->getLocation())) return false;
    // Claimed only to hear the finger lift; SPIN takes the same touch.
    scheduleOnce(&AutoSpin::held, kHoldSeconds);
    return true;
}

void AutoSpin::held(float) {
    spinsLeft = kSpins;
    showCount();
}

void AutoSpin::ccTouchEnded(engine::Touch*) {
    unschedule(&AutoSpin::held);
    // SPIN hears the lift after this and starts the first spin; a finger lifted off SPIN
    // starts none, and the chain starts on its own.
    if (isOn()) scheduleOnce(&AutoSpin::next, 0.f);
}

void AutoSpin::ccTouchCancelled(engine::Touch* touch) {
    ccTouchEnded(touch);
}

void AutoSpin::showCount() {
    if (label) {
        label->removeFromParent();
        label = nullptr;
    }
    if (!isOn()) return;
    label = pageLabel(pageText("AUTO %d", spinsLeft), kPageSmallFont, 0.7f, {255, 255, 0});
    if (!label) return;
    addChild(label);
    const engine::Node* item = spinButton->getMenuItemSprite();
    const engine::Size s = item ? item->getContentSize() : engine::Size();
    const engine::Vec2 at = item ? item->getParent()->convertToWorldSpace(item->getPosition())
                                 : spinButton->getPosition();
    label->setPosition(convertToNodeSpace(at) - engine::Vec2(0, s.height / 2 - 16));
}
