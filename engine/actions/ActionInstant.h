// Instant actions: they do their work on their first step and are done. In a sequence they
// run on the frame the sequence's time reaches them.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // update(1), whether or not the action was started on a target.
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* copyWithZone() const override = 0;

private:
    bool done_ = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* copyWithZone() const override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* copyWithZone() const override;

private:
    Hide() = default;
};

// Removes the node from its parent (with clean-up by default, which also stops this action).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* copyWithZone() const override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

// Calls a function. Captured objects are not retained: capture what outlives the action, or
// use CallFuncO.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    CallFunc* copyWithZone() const override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* copyWithZone() const override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

// Calls a function with an object that the action retains until it dies.
class CallFuncO : public ActionInstant {
public:
    static CallFuncO* create(std::function<void(Ref*)> fn, Ref* object);
    void update(float t) override;
    CallFuncO* copyWithZone() const override;
    Ref* getObject() const { return object_.get(); }

private:
    CallFuncO(std::function<void(Ref*)> fn, Ref* object) : fn_(std::move(fn)), object_(object) {}
    std::function<void(Ref*)> fn_;
    RefPtr<Ref> object_;
};

}  // namespace engine
