// Layer: a design-sized node that can take touches and the back key.
//
// Touches: setTouchEnabled(true) registers the layer with the TouchDispatcher as a targeted
// handler (priority and swallow flag as set; 0 and swallowing by default) whenever the layer
// is on stage, and unregisters it when it leaves. Override ccTouchBegan (return true to claim)
// and the other handlers; override registerWithTouchDispatcher() to register differently.
// The back key: setKeypadEnabled(true) makes keyBackClicked() run while the layer is on stage.
#pragma once

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    bool init() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    int getTouchPriority() const { return touchPriority_; }
    // Applies at once to a registered layer (for the next touch).
    void setTouchPriority(int priority);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Read when the layer registers.
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    virtual void registerWithTouchDispatcher();

    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setKeypadEnabled(bool enabled);
    virtual void keyBackClicked() {}

    bool ccTouchBegan(Touch* touch) override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

private:
    bool touchEnabled_ = false;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
};

}  // namespace engine
