// Interval actions: actions that last a duration, and the combinators.
//
// Relative actions (…By) add to the state found at start; absolute ones (…To) go to the
// given value. Every one of them sets its exact end value on its last step, whatever the frame
// times added up to. Sequence, Spawn and Repeat drive their parts in seconds, so a call-back
// in a sequence fires on the frame its time is reached, and parts end in their end state even
// when one frame jumps over them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds since the start.
    double getElapsed() const { return elapsed_; }
    ActionInterval* copyWithZone() const override = 0;

protected:
    explicit ActionInterval(float duration);

private:
    double elapsed_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
    DelayTime* copyWithZone() const override;

private:
    using ActionInterval::ActionInterval;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* copyWithZone() const override;

protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* copyWithZone() const override;

private:
    MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    // `jumps` arcs of `height` while moving by delta (a zero delta jumps in place).
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* copyWithZone() const override;

protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps < 0 ? 0 : jumps) {}
    Vec2 delta_;
    Vec2 start_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* copyWithZone() const override;

private:
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* copyWithZone() const override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1.f, startY_ = 1.f, endX_, endY_;
};

// Multiplies the scale found at start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* copyWithZone() const override;

private:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* copyWithZone() const override;

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float delta_;
    float start_ = 0.f;
};

// Turns the short way round and ends at exactly the given angle.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* copyWithZone() const override;

private:
    RotateTo(float duration, float degrees) : RotateBy(duration, 0.f), end_(degrees) {}
    float end_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* copyWithZone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    uint8_t start_ = 255, end_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* copyWithZone() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* copyWithZone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* copyWithZone() const override;

private:
    TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}
    Color3B start_, end_;
};

// Toggles visibility `times` times over the duration (hidden in the first half of each slice),
// then restores the visibility found at start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* copyWithZone() const override;

private:
    Blink(float duration, int times) : ActionInterval(duration), times_(times < 1 ? 1 : times) {}
    int times_;
    bool originalVisible_ = true;
};

// Receives the values of an ActionTween run on it.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Tweens a named value from `from` to `to`; the target must be an ActionTweenDelegate
// (otherwise the tween only takes its time).
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionTween* copyWithZone() const override;

private:
    ActionTween(float duration, const std::string& key, float from, float to)
        : ActionInterval(duration), key_(key), from_(from), to_(to) {}
    std::string key_;
    float from_, to_;
    ActionTweenDelegate* delegate_ = nullptr;
};

// Runs `first`, then `second`. create({a, b, c}) folds the list from the left: ((a, b), c).
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Null when the list is empty or holds a null; a single action is wrapped with a no-op.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // The same for a list built at run time (its actions may be reused by later sequences
    // once this one is done).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double seconds) override;
    Sequence* copyWithZone() const override;
    FiniteTimeAction* getFirst() const { return first_.get(); }
    FiniteTimeAction* getSecond() const { return second_.get(); }

private:
    Sequence(FiniteTimeAction* first, FiniteTimeAction* second);
    RefPtr<FiniteTimeAction> first_, second_;
    int stage_ = 0;  // 0 nothing started, 1 first running, 2 second running, 3 both done
};

// Runs both at once; lasts as long as the longer one.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double seconds) override;
    Spawn* copyWithZone() const override;
    FiniteTimeAction* getFirst() const { return first_.get(); }
    FiniteTimeAction* getSecond() const { return second_.get(); }

private:
    Spawn(FiniteTimeAction* first, FiniteTimeAction* second);
    RefPtr<FiniteTimeAction> first_, second_;
    bool firstDone_ = false, secondDone_ = false;
};

// Runs the inner action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double seconds) override;
    Repeat* copyWithZone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Runs the inner action again and again, carrying each overshoot into the next round. Never
// done: stop it, or it ends with its node's clean-up.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }
    RepeatForever* copyWithZone() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
    double elapsed_ = 0;
};

}  // namespace engine
