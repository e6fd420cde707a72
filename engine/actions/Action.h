// Action: something a node does over time, stepped by the ActionManager once per frame.
//
// The life of an action run by `node->runAction(a)`:
//   startWithTarget(node)  the action reads its start state from the node;
//   step(dt)               every frame while the node is on stage: time advances and update(t)
//                          is called with the progress t in [0, 1];
//   isDone() -> stop()     once the end is reached the manager stops and releases it.
// Interval actions reach t = 1 exactly on the frame their duration is reached (within
// kTimeEpsilon) and then leave the node in their end state. Instant actions do their work on
// the first step. Actions are Refs; `create(...)` returns them autoreleased and the manager
// retains them while they run. One action object drives one node at a time: run a copy() on
// a second node.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t) = 0;

    // A fresh copy of the action, not started, owned by the caller (count 1).
    virtual Action* copyWithZone() const = 0;
    // The same, autoreleased.
    Action* copy() const;

    Node* getTarget() const { return target_; }
    // The node the action was started on; stays set after stop().
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Copies the tag: a copy answers to the same getActionByTag.
    void copyBaseTo(Action& other) const { other.tag_ = tag_; }
    // What copyWithZone() returns: `copy`, with this action's tag.
    template <typename T>
    T* copied(T* copy) const {
        copyBaseTo(*copy);
        return copy;
    }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a known length in seconds: what sequences, spawns and repeats combine.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* copyWithZone() const override = 0;
    // Applies the state `seconds` after the start: update(t) with t reaching exactly 1 once
    // `seconds` is within kTimeEpsilon of the duration. Sequences and repeats drive their parts
    // through this, in seconds rather than progress, so that long repeats keep their timing.
    virtual void updateAt(double seconds);

protected:
    float duration_ = 0.f;
};

}  // namespace engine
