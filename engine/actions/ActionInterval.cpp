// Interval actions and the sequence, spawn and repeat combinators.
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    // Rounds to the nearest value instead of cutting off: from 0 to 255 at t = 0.5 gives 127.5,
    // stored as 128. The result fits a byte as long as t stays in [0, 1].
    return static_cast<uint8_t>(std::lround(lerp(a, b, t)));
}

// Folds a list from the left with make(acc, next); a single action is paired with a no-op.
template <typename T, typename It>
T* fold(It begin, It end, T* (*make)(FiniteTimeAction*, FiniteTimeAction*)) {
    // An empty list or a null entry anywhere gives null before anything is built.
    if (begin == end || std::find(begin, end, nullptr) != end) return nullptr;
    FiniteTimeAction* acc = *begin++;
    // Pairing with a zero-length delay keeps the duration unchanged and makes the result a T, as
    // callers expect.
    if (begin == end) return make(acc, DelayTime::create(0.f));
    // Nests to the left: {a, b, c} becomes make(make(a, b), c). At least one make() has run by the
    // end, which is what makes the cast below valid.
    for (; begin != end; ++begin) acc = make(acc, *begin);
    return static_cast<T*>(acc);
}

// A part of a combinator has reached its end at local time `seconds`.
bool reached(double seconds, float duration) {
    return seconds + kTimeEpsilon >= duration;
}

}  // namespace

// -- ActionInterval --------------------------------------------------------------------------

ActionInterval::ActionInterval(float duration) {
    // A negative duration counts as 0, so the action reaches its end on its first step.
    duration_ = std::max(0.f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

// The time is not cut off at the duration. A long frame may overshoot, and updateAt() either
// limits the progress to 1 or, in a combinator, passes the surplus on to the next part.
void ActionInterval::step(float dt) {
    elapsed_ += dt;
    updateAt(elapsed_);
}

bool ActionInterval::isDone() const {
    // Uses the same tolerance as updateAt(), so the step that applies progress 1 is also the one
    // after which the action reports itself done.
    return reached(elapsed_, duration_);
}

// -- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}
void DelayTime::update(float) {}
DelayTime* DelayTime::copyWithZone() const {
    return copied(new DelayTime(duration_));
}

// -- Move ------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Each position is worked out from start_, not from the previous frame, so rounding does not
    // build up; it also means that a position set by other code meanwhile is overwritten.
    if (target_) target_->setPosition(t >= 1.f ? start_ + delta_ : start_ + delta_ * t);
}

MoveBy* MoveBy::copyWithZone() const {
    return copied(new MoveBy(duration_, delta_));
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which reads start_ from the node.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // Ends on end_ itself, since start_ + delta_ could miss it by a rounding error.
    if (target_) target_->setPosition(t >= 1.f ? end_ : lerp(start_, end_, t));
}

MoveTo* MoveTo::copyWithZone() const {
    // Passes the destination and not delta_, which depends on where this action's node stood; the
    // copy works out its own at its start.
    return copied(new MoveTo(duration_, end_));
}

// -- Jump ------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    if (t >= 1.f) return target_->setPosition(start_ + delta_);
    // The fraction of the current jump that is done. With 2 jumps, t = 0.25 gives 0.5, the top of
    // the first jump, and t = 0.5 gives 0, the landing between the two.
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
    // A parabola that is 0 at take-off and landing and height_ halfway. A quarter of the way
    // through a jump it is 4 * 0.25 * 0.75, or 0.75 of height_.
    const float arc = height_ * 4.f * frac * (1.f - frac);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + arc));
}

JumpBy* JumpBy::copyWithZone() const {
    return copied(new JumpBy(duration_, delta_, height_, jumps_));
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void JumpTo::update(float t) {
    // Sets the destination directly for an exact landing; earlier progress uses the arc of JumpBy
    // with the delta_ found at the start.
    if (target_ && t >= 1.f) return target_->setPosition(end_);
    JumpBy::update(t);
}

JumpTo* JumpTo::copyWithZone() const {
    return copied(new JumpTo(duration_, end_, height_, jumps_));
}

// -- Scale -----------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.f) return target_->setScale(endX_, endY_);
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::copyWithZone() const {
    return copied(new ScaleTo(duration_, endX_, endY_));
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors apply to the scale found at the start, so a node at 1.5 with a factor of 2 ends
    // at 3. Each new start multiplies again: repeated from 1, the rounds end at 2, 4 and 8.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::copyWithZone() const {
    // Hands over the factors, because endX_ and endY_ belong to the node this action was started
    // on.
    return copied(new ScaleBy(duration_, byX_, byY_));
}

// -- Rotate ----------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * (t >= 1.f ? 1.f : t));
}

RotateBy* RotateBy::copyWithZone() const {
    return copied(new RotateBy(duration_, delta_));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20; from
    // 10 to 350 it is 340, which becomes -20. Whole turns are dropped by fmod, and a difference of
    // exactly 180 keeps its sign.
    float diff = std::fmod(end_ - start_, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    delta_ = diff;
}

void RotateTo::update(float t) {
    // The turn may arrive at the same angle under another number: from 350 to 10 it climbs towards
    // 370. Setting end_ leaves the node with the value that was asked for.
    if (target_ && t >= 1.f) return target_->setRotation(end_);
    RotateBy::update(t);
}

RotateTo* RotateTo::copyWithZone() const {
    return copied(new RotateTo(duration_, end_));
}

// -- Fade, tint, blink -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(t >= 1.f ? end_ : lerpByte(start_, end_, t));
}

FadeTo* FadeTo::copyWithZone() const {
    return copied(new FadeTo(duration_, end_));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}
FadeIn* FadeIn::copyWithZone() const {
    return copied(new FadeIn(duration_));
}
FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}
FadeOut* FadeOut::copyWithZone() const {
    return copied(new FadeOut(duration_));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return autoreleased(new TintTo(duration, {r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    if (t >= 1.f) return target_->setColor(end_);
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                       lerpByte(start_.b, end_.b, t)});
}

TintTo* TintTo::copyWithZone() const {
    return copied(new TintTo(duration_, end_));
}

Blink* Blink::create(float duration, int times) {
    return autoreleased(new Blink(duration, times));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that both the normal end and an early stop() can give the node back the
    // visibility it had.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.f) return target_->setVisible(originalVisible_);
    // One slice is one blink, hidden in its first half and visible in its second. With 2 blinks a
    // slice is 0.5: hidden up to t = 0.25, visible until 0.5, then the same again.
    const float slice = 1.f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}

void Blink::stop() {
    // Has to come before the base call, which clears target_. Without it an action stopped in the
    // hidden half of a blink would leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::copyWithZone() const {
    return copied(new Blink(duration_, times_));
}

// -- Tween -----------------------------------------------------------------------------------

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return autoreleased(new ActionTween(duration, key, from, to));
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A node that does not implement the delegate interface gives null here; the tween then runs
    // for its full duration without effect.
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
}

void ActionTween::update(float t) {
    if (delegate_) delegate_->updateTweenAction(t >= 1.f ? to_ : lerp(from_, to_, t), key_);
}

ActionTween* ActionTween::copyWithZone() const {
    return copied(new ActionTween(duration_, key_, from_, to_));
}

// -- Sequence --------------------------------------------------------------------------------

Sequence::Sequence(FiniteTimeAction* first, FiniteTimeAction* second)
    : ActionInterval(first->getDuration() + second->getDuration()),
      first_(first),
      second_(second) {}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return nullptr;
    return autoreleased(new Sequence(first, second));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return fold<Sequence>(actions.begin(), actions.end(), &Sequence::createWithTwoActions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return fold<Sequence>(actions.begin(), actions.end(), &Sequence::createWithTwoActions);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // stage_ is 0 before the first part starts, 1 while it runs, 2 while the second runs and 3
    // when both have ended. No part is started here, as the second must read its start state from
    // the node after the first has changed it.
    stage_ = 0;
}

void Sequence::stop() {
    // Stops just the part that is under way; in stages 0 and 3 neither is.
    if (stage_ == 1) first_->stop();
    if (stage_ == 2) second_->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Turns progress back into seconds. An enclosing combinator calls updateAt() directly and so
    // avoids this conversion.
    updateAt(static_cast<double>(t) * duration_);
}

// One call can pass through several stages. With parts of 0.5 s and 1 s, a call at 0.3 drives the
// first part alone; a next call at 0.7 finishes the first, starts the second and gives it 0.2.
void Sequence::updateAt(double seconds) {
    if (!target_) return;
    const float d1 = first_->getDuration();
    if (stage_ == 0) {
        first_->startWithTarget(target_);
        stage_ = 1;
    }
    if (stage_ == 1) {
        if (!reached(seconds, d1)) return first_->updateAt(seconds);
        // The first part gets its exact end even when a long frame jumps past it, so its final
        // state is applied and its call-backs run before the second part starts.
        first_->updateAt(d1);
        first_->stop();
        // The first part's call-back may have stopped this sequence.
        if (!target_) return;
        second_->startWithTarget(target_);
        stage_ = 2;
    }
    if (stage_ == 2) {
        // The time by which the frame overshot the first part counts towards the second, so no
        // time is lost at the join.
        const double local = seconds - d1;
        second_->updateAt(local);
        if (reached(local, second_->getDuration())) {
            second_->stop();
            // From here on further updates do nothing, which keeps a call-back in the second part
            // from firing again.
            stage_ = 3;
        }
    }
}

Sequence* Sequence::copyWithZone() const {
    // The parts are copied as well, because they hold the target and start values of a run and
    // cannot serve two nodes at once.
    auto* a = new Sequence(first_->copyWithZone(), second_->copyWithZone());
    // The copies were made with a count of 1 and are now held by the new sequence too.
    a->first_->release();
    a->second_->release();
    return copied(a);
}

// -- Spawn -----------------------------------------------------------------------------------

Spawn::Spawn(FiniteTimeAction* first, FiniteTimeAction* second)
    : ActionInterval(std::max(first->getDuration(), second->getDuration())),
      first_(first),
      second_(second) {}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return nullptr;
    return autoreleased(new Spawn(first, second));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return fold<Spawn>(actions.begin(), actions.end(), &Spawn::createWithTwoActions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return fold<Spawn>(actions.begin(), actions.end(), &Spawn::createWithTwoActions);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both parts start at once, so each reads its start state before either has changed the node.
    // The flags are cleared for a spawn that is run again.
    firstDone_ = secondDone_ = false;
    first_->startWithTarget(target);
    second_->startWithTarget(target);
}

void Spawn::stop() {
    // A part that reached its end was already stopped by updateAt() and is left alone here.
    if (!firstDone_) first_->stop();
    if (!secondDone_) second_->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

void Spawn::updateAt(double seconds) {
    // Each part is finished exactly once: a call-back in it must not fire every frame after.
    auto drive = [seconds](FiniteTimeAction& part, bool& done) {
        if (done) return;
        // The part receives the spawn's full time, even past its own end. Of two parts lasting 1 s
        // and 3 s, the shorter is finished at 1 s and skipped for the remaining 2 s.
        part.updateAt(seconds);
        if (reached(seconds, part.getDuration())) {
            done = true;
            part.stop();
        }
    };
    if (!target_) return;
    drive(*first_, firstDone_);
    drive(*second_, secondDone_);
}

Spawn* Spawn::copyWithZone() const {
    auto* a = new Spawn(first_->copyWithZone(), second_->copyWithZone());
    // Gives up the count of 1 from copyWithZone(); the new spawn's own references keep the parts
    // alive.
    a->first_->release();
    a->second_->release();
    return copied(a);
}

// -- Repeat ----------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    // With 0 times the duration is 0 as well, and the repeat ends without ever starting its inner
    // action.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // While count_ is below times_ a round is open and the inner action needs stopping; after the
    // last round updateAt() has already done so.
    if (count_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

void Repeat::updateAt(double seconds) {
    const double d = inner_->getDuration();
    // Plays as many rounds as the time covers. With 3 rounds of 0.5 s, a first call at 1.2
    // completes two rounds and gives the third 0.2. A zero-length inner action runs all its rounds
    // in one call, and count_ ends the loop.
    while (count_ < times_ && target_) {
        // Measured from the start of the whole repeat instead of from the last round, so small
        // errors do not add up over many rounds.
        const double local = seconds - d * count_;
        if (!reached(local, static_cast<float>(d))) return inner_->updateAt(local);
        inner_->updateAt(d);
        inner_->stop();
        // A call-back in the inner action may have stopped this repeat and cleared target_; the
        // next round must not start then.
        if (++count_ < times_ && target_) inner_->startWithTarget(target_);
    }
}

Repeat* Repeat::copyWithZone() const {
    auto* a = new Repeat(inner_->copyWithZone(), times_);
    a->inner_->release();
    return copied(a);
}

// -- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    elapsed_ += dt;
    const double d = inner_->getDuration();
    // A round shorter than the time precision would loop without end: one round per frame.
    if (d <= kTimeEpsilon) {
        // Plays the round to its end and sets up the next one for the following frame; the frame's
        // time is dropped, since it cannot be divided into such rounds.
        inner_->updateAt(d);
        inner_->stop();
        if (target_) inner_->startWithTarget(target_);
        elapsed_ = 0;
        return;
    }
    // Catches up after a long frame: with rounds of 0.5 s and 1.2 s elapsed, two rounds finish and
    // 0.2 s remains. Checking target_ ends the loop if a call-back stops this action.
    while (target_ && reached(elapsed_, static_cast<float>(d))) {
        inner_->updateAt(d);
        inner_->stop();
        // Subtracting keeps the surplus for the next round, where a reset to 0 would make the
        // rhythm drift. As a round may end up to kTimeEpsilon early, the rest can be slightly
        // negative, which the base updateAt() treats as progress 0.
        elapsed_ -= d;
        if (target_) inner_->startWithTarget(target_);
    }
    // The new round is applied in the same frame, so the node does not rest in the old round's end
    // state until the next step.
    if (target_) inner_->updateAt(elapsed_);
}

void RepeatForever::update(float t) {
    // Here t is the progress within a single round; it neither reads nor changes elapsed_.
    if (target_) inner_->update(t);
}

RepeatForever* RepeatForever::copyWithZone() const {
    auto* a = new RepeatForever(inner_->copyWithZone());
    a->inner_->release();
    return copied(a);
}

}  // namespace engine
