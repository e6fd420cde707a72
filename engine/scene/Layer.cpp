// Layers: touch and back-key registration that follows the stage.
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

namespace {
// Keeps a layer's touch and back-key registration in step with its time on stage. The enable
// setters record the flag and act at once only on a running layer; otherwise onEnter registers
// from the same flags, and onExit withdraws.
TouchDispatcher& dispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
}  // namespace

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
}

Layer* Layer::create() {
    auto* l = new Layer();
    return autoreleasedIf(l, l->init());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // Returning on an equal value keeps a running layer from registering twice.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        dispatcher().removeDelegate(this);
    }
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Called on or off stage; a layer not yet registered passes the stored priority when it
    // registers.
    dispatcher().setPriority(this, priority);
}

// Both setTouchEnabled and onEnter come through here, so one override changes both.
void Layer::registerWithTouchDispatcher() {
    dispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Director::getInstance()->addKeypadDelegate(this);
    } else {
        Director::getInstance()->removeKeypadDelegate(this);
    }
}

bool Layer::ccTouchBegan(Touch*) {
    return false;
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->addKeypadDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // The flag stays set, so the layer registers again when it next enters.
    if (touchEnabled_) dispatcher().removeDelegate(this);
    if (keypadEnabled_) Director::getInstance()->removeKeypadDelegate(this);
    Node::onExit();
}

}  // namespace engine
