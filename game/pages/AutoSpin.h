// AutoSpin: the slot page's automatic spins. Holding SPIN for a moment turns it on: the spin
// the press starts is the first, and each spin that ends starts the next one through the
// same SPIN handler a tap calls, so an automatic spin is exactly a tapped one.
//
// It stops at a dialog (the SPIN button is off once a spin has ended), a refused spin, a page
// change (the page, and this node with it, is gone; a page still on screen during its slide
// away spins no more), a tap anywhere (that tap still reaches what it hit), or after 50 spins.
// A label on SPIN counts the spins left. Off whenever the page opens.
//
// The page tells it when a spin starts, ends or is refused; it hears touches before the
// buttons do (priority below the menus'), never swallowing them.
#pragma once

#include <functional>

#include "ZqMenu.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

class AutoSpin : public engine::Layer {
public:
    static constexpr int kSpins = 50;
    // How long SPIN is held to turn automatic spins on.
    static constexpr float kHoldSeconds = 0.8f;
    // The pause between a spin's end and the next one: its wins are seen before they go.
    static constexpr float kPauseSeconds = 1.0f;
    static constexpr int kTouchPriority = ZqMenu::kDefaultPriority - 1;

    // `spin` presses SPIN as a tap does.
    static AutoSpin* create(ZqMenu* spinButton, std::function<void()> spin);

    bool isOn() const { return spinsLeft > 0; }
    int getSpinsLeft() const { return spinsLeft; }
    engine::Label* getLabel() const { return label; }

    // From the page's SPIN handler: a spin that went ahead, or one that was refused.
    void spinStarted();
    void spinRefused();
    // From the page once a spin has been settled (its dialogs open by then).
    void spinEnded();
    void stop();

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

private:
    AutoSpin() = default;
    bool initWith(ZqMenu* button, std::function<void()> fn);
    void held(float dt);
    void next(float dt);
    void showCount();

    ZqMenu* spinButton = nullptr;
    std::function<void()> spin;
    engine::Label* label = nullptr;
    int spinsLeft = 0;
    bool spinning = false;
};
