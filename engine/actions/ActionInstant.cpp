// Instant actions.
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

// Clearing done_ lets an action that has already run be started again.
void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

// Sequences, spawns and repeats drive their parts through updateAt(), which reaches update(1)
// without coming through here, so done_ matters when the action is stepped directly.
void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::copyWithZone() const {
    return copied(new Show());
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::copyWithZone() const {
    return copied(new Hide());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
void RemoveSelf::update(float) {
    // The clean-up stops this action and its sequence; the manager keeps both alive until the
    // step returns.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::copyWithZone() const {
    return copied(new RemoveSelf(cleanup_));
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}
void CallFunc::update(float) {
    if (fn_) fn_();
}
// The function object is copied with its captures: a captured pointer still leads to the same
// object in both actions.
CallFunc* CallFunc::copyWithZone() const {
    return copied(new CallFunc(fn_));
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallFuncN(std::move(fn)));
}
void CallFuncN::update(float) {
    // The function gets a null node if the action is stepped without having been started on a
    // target.
    if (fn_) fn_(target_);
}
CallFuncN* CallFuncN::copyWithZone() const {
    return copied(new CallFuncN(fn_));
}

CallFuncO* CallFuncO::create(std::function<void(Ref*)> fn, Ref* object) {
    return autoreleased(new CallFuncO(std::move(fn), object));
}
void CallFuncO::update(float) {
    if (fn_) fn_(object_.get());
}
// The object itself is not duplicated: the copy holds its own reference to the same one.
CallFuncO* CallFuncO::copyWithZone() const {
    return copied(new CallFuncO(fn_, object_.get()));
}

}  // namespace engine
