// Targeted touch delivery: priority, swallowing, claims, cancels, and changes of the handler
// list from inside handlers; layers that register while on stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;
using Journal = std::vector<std::string>;

// A plain delegate that records what it hears and claims according to `claims`.
class Recorder : public engine::TouchDelegate {
public:
    // The journal is borrowed, not owned, and several recorders share one so that the order
    // between them can be compared.
    Recorder(Journal* journal, std::string name, bool claims = true)
        : journal_(journal), name_(std::move(name)), claims_(claims) {}
    bool ccTouchBegan(Touch* t) override {
        // Logging comes before the hook, so whatever the hook sets off, such as a cancel, appears
        // after the call that caused it.
        log("began", t);
        if (onBegan) onBegan(t);
        return claims_;
    }
    void ccTouchMoved(Touch* t) override {
        log("moved", t);
        if (onMoved) onMoved(t);
    }
    void ccTouchEnded(Touch* t) override { log("ended", t); }
    void ccTouchCancelled(Touch* t) override { log("cancelled", t); }
    // Optional hooks that let a test act in the middle of a delivery. An empty one is skipped, so
    // assigning nullptr switches it off.
    std::function<void(Touch*)> onBegan, onMoved;

private:
    // Builds entries such as "menu:began:1" from the name, the event and the touch id.
    void log(const char* what, Touch* t) {
        journal_->push_back(name_ + ":" + what + ":" + std::to_string(t->getID()));
    }
    Journal* journal_;
    std::string name_;
    bool claims_;
};

TEST(TouchDispatch, LowerPriorityFirstAndASwallowingClaimantKeepsTheTouch) {
    Journal j;
    TouchDispatcher d;
    Recorder layer(&j, "layer"), menu(&j, "menu"), scroll(&j, "scroll");
    // Added in the order 0, -128, -130, but called from the lowest number up. scroll claims
    // without swallowing, so menu still gets the touch; menu claims and swallows, so layer hears
    // nothing.
    d.addTargetedDelegate(&layer, 0, true);
    d.addTargetedDelegate(&menu, -128, true);
    d.addTargetedDelegate(&scroll, -130, false);
    d.touchBegan(1, {10, 10});
    d.touchMoved(1, {12, 10});
    d.touchEnded(1, {12, 10});
    EXPECT_EQ(j, (Journal{"scroll:began:1", "menu:began:1", "scroll:moved:1", "menu:moved:1",
                          "scroll:ended:1", "menu:ended:1"}));
    // The end of a touch also ends the claims on it.
    EXPECT_TRUE(d.claimedTouches(&menu).empty());
}

TEST(TouchDispatch, RefusedTouchesGoOnAndUnclaimedOnesAreNotFollowed) {
    Journal j;
    TouchDispatcher d;
    Recorder refuses(&j, "refuses", false), takes(&j, "takes");
    // Swallowing takes effect only together with a claim: this handler is registered as swallowing
    // but returns false, so the touch goes on to the next one.
    d.addTargetedDelegate(&refuses, -1, true);
    d.addTargetedDelegate(&takes, 0, true);
    d.touchBegan(4, {0, 0});
    d.touchMoved(4, {1, 1});
    d.touchMoved(99, {1, 1});  // no such finger
    EXPECT_EQ(j, (Journal{"refuses:began:4", "takes:began:4", "takes:moved:4"}));
}

TEST(TouchDispatch, CancelGoesToEveryClaimantAndEndsTheirClaims) {
    Journal j;
    TouchDispatcher d;
    Recorder scroll(&j, "scroll"), button(&j, "button");
    d.addTargetedDelegate(&scroll, -130, false);
    d.addTargetedDelegate(&button, -128, true);
    d.touchBegan(1, {0, 0});
    // The scroll widget takes the touch away from the button, then holds it alone.
    scroll.onMoved = [&](Touch* t) {
        // The cancel reaches scroll too and drops its claim, so the new claim has to come after
        // it. The button has lost its claim by then and does not get the move that is being
        // delivered.
        d.cancelTouch(t);
        d.claimTouch(&scroll, t);
    };
    j.clear();
    d.touchMoved(1, {40, 0});
    // Without this the second move would cancel and claim all over again.
    scroll.onMoved = nullptr;
    d.touchMoved(1, {50, 0});
    d.touchEnded(1, {50, 0});
    EXPECT_EQ(j, (Journal{"scroll:moved:1", "scroll:cancelled:1", "button:cancelled:1",
                          "scroll:moved:1", "scroll:ended:1"}));
}

TEST(TouchDispatch, EachHandlerKeepsItsOwnClaimedSet) {
    Journal j;
    TouchDispatcher d;
    Recorder a(&j, "a"), b(&j, "b");
    d.addTargetedDelegate(&a, 0, true);
    d.addTargetedDelegate(&b, 1, true);
    d.touchBegan(1, {0, 0});
    d.touchBegan(2, {5, 5});
    // a claims and swallows both touches, which leaves nothing for b. The set keeps order of
    // arrival, so index 1 holds touch 2.
    ASSERT_EQ(d.claimedTouches(&a).size(), 2u);
    EXPECT_EQ(d.claimedTouches(&a)[1]->getID(), 2);
    EXPECT_TRUE(d.claimedTouches(&b).empty());
    d.touchCancelled(1);
    // Cancelling touch 1 closes the gap: touch 2 moves to index 0 and keeps its location.
    ASSERT_EQ(d.claimedTouches(&a).size(), 1u);
    EXPECT_EQ(d.claimedTouches(&a)[0]->getLocation(), Vec2(5, 5));
}

TEST(TouchDispatch, PriorityChangeAppliesToTheNextTouch) {
    Journal j;
    TouchDispatcher d;
    Recorder a(&j, "a"), b(&j, "b");
    d.addTargetedDelegate(&a, 0, true);
    d.addTargetedDelegate(&b, 1, true);
    // Changing priorities in the middle of a delivery does not reorder that delivery.
    a.onBegan = [&](Touch*) { d.setPriority(&b, -1); };
    d.touchBegan(1, {0, 0});
    d.touchEnded(1, {0, 0});
    a.onBegan = nullptr;
    d.touchBegan(2, {0, 0});
    // The end of touch 1 still goes to a, its claimant, although b now ranks first. Touch 2 meets
    // b at -1, which swallows it before a.
    EXPECT_EQ(j, (Journal{"a:began:1", "a:ended:1", "b:began:2"}));
    EXPECT_EQ(d.getPriority(&b), -1);
}

TEST(TouchDispatch, HandlersAddedOrRemovedDuringADeliveryAreSafe) {
    Journal j;
    TouchDispatcher d;
    // All three refuse, so no claim hides a handler: an absent entry means that the dispatcher did
    // not call it.
    Recorder first(&j, "first", false), second(&j, "second", false), added(&j, "added", false);
    d.addTargetedDelegate(&first, 0, true);
    d.addTargetedDelegate(&second, 1, true);
    first.onBegan = [&](Touch*) {
        // second is removed before its turn and must be skipped for touch 1. added ranks ahead of
        // first but joins too late for this touch, and hears touch 2 alone.
        d.removeDelegate(&second);
        d.removeDelegate(&first);
        d.addTargetedDelegate(&added, -5, true);
    };
    d.touchBegan(1, {0, 0});
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(j, (Journal{"first:began:1", "added:began:2"}));
    EXPECT_FALSE(d.isRegistered(&first));
}

TEST(TouchDispatch, TeardownRunsListenersLastFirstThenDropsHandlers) {
    Journal j;
    TouchDispatcher d;
    Recorder a(&j, "a");
    d.addTargetedDelegate(&a, 0, true);
    d.touchBegan(1, {0, 0});
    d.addTeardownListener([&] { j.push_back("first"); });
    d.addTeardownListener([&] { j.push_back(d.isRegistered(&a) ? "second, a still there" : "?"); });
    j.clear();
    d.teardown();
    // The listeners run in reverse order of adding, while a is still registered. The claimed touch
    // is dropped without a cancelled call, as the journal shows no entry from a.
    EXPECT_EQ(j, (Journal{"second, a still there", "first"}));
    EXPECT_FALSE(d.isRegistered(&a));
    EXPECT_EQ(d.findTouch(1), nullptr);
}

// A touch-enabled layer that removes itself from the scene when touched.
class Vanishing : public engine::Layer {
public:
    static Vanishing* create(Journal* j) {
        auto* l = new Vanishing(j);
        l->init();
        // Off stage this only sets the wish for touches; the layer is registered once it enters
        // the stage.
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool ccTouchBegan(Touch*) override {
        journal_->push_back("vanish");
        removeFromParent();  // the dispatcher keeps this layer alive until the delivery ends
        // Leaving the scene ends the registration but not the setting, so the flag still reads
        // true. Reading a member here also needs the object to be alive.
        journal_->push_back(isTouchEnabled() ? "still alive" : "?");
        return true;
    }

private:
    explicit Vanishing(Journal* j) : journal_(j) {}
    Journal* journal_;
};

TEST(LayerTouches, LayersRegisterOnStageAndMayRemoveThemselvesInAHandler) {
    Journal j;
    testing_support::HeadlessDriver driver;
    auto& d = engine::Director::getInstance()->getTouchDispatcher();
    auto* scene = engine::Scene::create();
    Vanishing* layer = Vanishing::create(&j);
    EXPECT_FALSE(d.isRegistered(layer));  // not on stage yet
    scene->addChild(layer);
    driver.run(scene);
    EXPECT_TRUE(d.isRegistered(layer));
    EXPECT_EQ(d.getPriority(layer), 0);
    driver.tap({10, 10});
    EXPECT_EQ(j, (Journal{"vanish", "still alive"}));
    // The removal took effect although it was asked for inside the delivery.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    driver.step();
    driver.tap({10, 10});  // nobody left to hear it
    EXPECT_EQ(j.size(), 2u);
}

TEST(LayerTouches, PriorityOfARegisteredLayerChangesAtOnce) {
    testing_support::HeadlessDriver driver;
    auto& d = engine::Director::getInstance()->getTouchDispatcher();
    auto* scene = engine::Scene::create();
    auto* layer = engine::Layer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    driver.run(scene);
    // The layer is already registered, so the new value has to reach the dispatcher without
    // leaving the stage or toggling touches.
    layer->setTouchPriority(-128);
    EXPECT_EQ(d.getPriority(layer), -128);
    layer->setTouchEnabled(false);
    EXPECT_FALSE(d.isRegistered(layer));
}

}  // namespace
