// Helpers around the engine's actions used by the library's widgets and the pages:
//   - ZqCallFunc, a call-back action calling a member function without arguments; it warns
//     when run on a node other than its target, because it does not retain the target;
//   - __zqRunAction, the one entry point through which the library runs an action;
//   - zq_scheduleOnce, a delayed one-shot call of a member function with an argument;
//   - zq_repeat_scale_button, the endless "breathing" scale of buttons;
//   - MyClassForFirstUpdateEvent, a diagnostic that reports an action object used twice
//     within one frame (one action object can only drive one node at a time).
// Main thread only.
#pragma once

#include <set>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class ZqCallFunc : public engine::ActionInstant {
public:
    using Selector = void (engine::Ref::*)();

    // file and line name the creator for diagnostics (null and 0 in the game).
    static ZqCallFunc* createZqAction(const char* file, int line, engine::Ref* target,
                                      Selector selector);

    void initWithTarget(engine::Ref* target) { target_ = target; }
    // On a node other than the target: a warning, and the action is not bound to the node
    // (it still calls the target when it steps).
    void startWithTarget(engine::Node* node) override;
    void update(float t) override;
    // Calls (target->*selector)() when a selector is set.
    void execute();
    // The same target and selector, without the target check.
    ZqCallFunc* copyWithZone() const override;

private:
    ZqCallFunc() = default;

    engine::Ref* target_ = nullptr;  // not retained
    Selector selector_ = nullptr;
    const char* file_ = nullptr;
    int line_ = 0;
    bool checkTarget_ = false;
};

// node runs action (file and line are only carried); returns action.
engine::Action* __zqRunAction(engine::Node* node, engine::Action* action, const char* file,
                              int line);

// After delay seconds, once: (target->*selector)(argument). Runs on node, so removing node
// first cancels it. The target and the argument are kept alive until then. Returns the
// sequence node runs.
engine::Action* zq_scheduleOnce(engine::Node* node, float delay, engine::Ref* target,
                                void (engine::Ref::*selector)(engine::Ref*), engine::Ref* argument);

// After delay, the node swells to (1.05, 0.98) of its current scale in t1 / 2, then breathes
// between (0.95, 1.02) in t2 and (1.05, 0.98) in t1, 100000 times. The flag is not used.
void zq_repeat_scale_button(engine::Node* node, float delay, float t1, float t2, bool flag);

class MyClassForFirstUpdateEvent : public engine::Ref {
public:
    MyClassForFirstUpdateEvent() = default;
    ~MyClassForFirstUpdateEvent() override = default;

    static MyClassForFirstUpdateEvent* shareInstance();

    // Notes every action of action's tree (sequences, spawns, repeats); when one of them was
    // already seen this frame, logs the tree with the repeated ones marked and shows a message.
    void checkAction(engine::Action* action, const char* file, int line);
    // Forgets what was seen: run once a frame.
    void update(float dt);

    bool hasRepeated() const { return !repeated_.empty(); }

private:
    void note(engine::Action* action);
    void print(engine::Action* action, int depth) const;

    std::set<engine::Action*> seen_;
    std::set<engine::Action*> repeated_;
};
