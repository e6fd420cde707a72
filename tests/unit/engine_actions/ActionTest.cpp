// Actions over fixed frames: end states, timing of call-backs, combinators, tags and copies,
// and removal of the node from inside its own actions.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::Action;
using engine::FiniteTimeAction;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using testing_support::HeadlessDriver;

// A scene on stage with one node at (100, 100) to run actions on.
class ActionFixture : public testing::Test {
protected:
    // Puts the node into the scene before the scene runs, so it is on stage from the first frame.
    // Actions on a node outside the stage do not advance, so every frame count in these tests
    // relies on this.
    void SetUp() override {
        scene_ = engine::Scene::create();
        node_ = Node::create();
        node_->setPosition(100, 100);
        scene_->addChild(node_);
        driver_.run(scene_);
    }
    // Frames until the node has no action left (at most `limit`).
    int framesUntilIdle(int limit = 1000) {
        // The result is a 1-based frame number, because a step is taken before each check. A node
        // that is idle from the start therefore still gives 1. If the limit runs out the result is
        // -1, so an action that never ends fails the comparison instead of hanging the test.
        for (int i = 1; i <= limit; ++i) {
            driver_.step();
            if (node_->getNumberOfRunningActions() == 0) return i;
        }
        return -1;
    }

    // Declared ahead of node_, so it is destroyed after it: the node's last reference is dropped
    // while the driver still exists.
    HeadlessDriver driver_;
    engine::Scene* scene_ = nullptr;
    // An owning reference, unlike the plain scene_ pointer. It keeps the node readable after an
    // action has removed it from its parent.
    RefPtr<Node> node_;
};

// One row of the table of end states. An action is described by a factory and not by an instance,
// since the table is built before any fixture exists; make runs in the test body, after SetUp.
struct EndState {
    const char* name;
    int frames;  // of 1/60 s until the action is done
    std::function<FiniteTimeAction*()> make;
    std::function<bool(const Node&)> atEnd;
};

// Test names and failure reports show the case's name, not the bytes of its call-backs.
void PrintTo(const EndState& s, std::ostream* os) {
    *os << s.name;
}

// ActionFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ActionEndStates : public ActionFixture, public testing::WithParamInterface<EndState> {};

// Durations that frames do not divide: the end must still be exact and land on the first frame
// at or past the duration (0.71 s: frame 43).
TEST_P(ActionEndStates, EndExactlyInTheirEndStateOnTheFrameTheirTimeIsReached) {
    // Start values that differ from the targets in the table, so an action that does nothing
    // cannot pass. They also feed the relative cases: scale 2 makes ScaleBy end at 2.1 and 1.96,
    // and rotation 350 makes RotateBy -720 end at -370, without wrapping into 0 to 360. RotateTo
    // must read exactly 10, not the equivalent 370.
    node_->setOpacity(10);
    node_->setColor({0, 0, 0});
    node_->setRotation(350);
    node_->setScale(2);
    node_->runAction(GetParam().make());
    // Must come before the end-state check, as this call is what drives the action to its end.
    EXPECT_EQ(framesUntilIdle(), GetParam().frames);
    EXPECT_TRUE(GetParam().atEnd(*node_))
        << "at " << node_->getPositionX() << ", " << node_->getPositionY();
}

// Nearly all cases compare floats with ==, so a last step that only comes close to the target
// fails. For 0.71 s the sum is 0.71 * 60 = 42.6, hence frame 43.
INSTANTIATE_TEST_SUITE_P(
    All, ActionEndStates,
    testing::Values(
        EndState{"MoveTo", 43,
                 [] {
                     return engine::MoveTo::create(0.71f, {333.3f, -17.1f});
                 },
                 [](const Node& n) { return n.getPosition() == Vec2(333.3f, -17.1f); }},
        EndState{"MoveBy", 43,
                 [] {
                     return engine::MoveBy::create(0.71f, {0.1f, 0.71f});
                 },
                 [](const Node& n) { return n.getPosition() == Vec2(100.1f, 100.71f); }},
        EndState{"JumpTo", 43,
                 [] {
                     // The arc's height has to be back at zero at the end; any remainder of the 80
                     // would show up in y.
                     return engine::JumpTo::create(0.71f, {40, 50}, 80, 3);
                 },
                 [](const Node& n) { return n.getPosition() == Vec2(40, 50); }},
        EndState{"JumpInPlace", 43,
                 [] {
                     // With no travel at all, the end position shows the jump's own contribution
                     // alone, which must cancel out after two arcs.
                     return engine::JumpBy::create(0.71f, {0, 0}, 80, 2);
                 },
                 [](const Node& n) { return n.getPosition() == Vec2(100, 100); }},
        EndState{"ScaleTo", 43, [] { return engine::ScaleTo::create(0.71f, 0.3f, 1.7f); },
                 [](const Node& n) { return n.getScaleX() == 0.3f && n.getScaleY() == 1.7f; }},
        EndState{
            "ScaleBy", 43, [] { return engine::ScaleBy::create(0.71f, 1.05f, 0.98f); },
            [](const Node& n) { return n.getScaleX() == 2 * 1.05f && n.getScaleY() == 2 * 0.98f; }},
        EndState{"RotateTo", 43, [] { return engine::RotateTo::create(0.71f, 10); },
                 [](const Node& n) { return n.getRotation() == 10; }},
        EndState{"RotateBy", 43, [] { return engine::RotateBy::create(0.71f, -720); },
                 [](const Node& n) { return n.getRotation() == 350 - 720; }},
        EndState{"FadeTo255", 43, [] { return engine::FadeTo::create(0.71f, 255); },
                 [](const Node& n) { return n.getOpacity() == 255; }},
        EndState{"FadeOut", 43, [] { return engine::FadeOut::create(0.71f); },
                 [](const Node& n) { return n.getOpacity() == 0; }},
        EndState{"TintTo", 43, [] { return engine::TintTo::create(0.71f, 1, 2, 3); },
                 [](const Node& n) {
                     return n.getColor() == engine::Color3B{1, 2, 3};
                 }},
        EndState{"BlinkRestores", 43, [] { return engine::Blink::create(0.71f, 5); },
                 [](const Node& n) { return n.isVisible(); }},
        EndState{"Sequence", 43,
                 [] {
                     // The parts add up to 0.71 s, and the second move starts from where the first
                     // one ended, giving (110, 110).
                     return engine::Sequence::create({engine::MoveBy::create(0.3f, {10, 0}),
                                                      engine::MoveBy::create(0.41f, {0, 10})});
                 },
                 [](const Node& n) { return n.getPosition() == Vec2(110, 110); }},
        EndState{"Spawn", 43,
                 [] {
                     // The parts differ in length: scaling is done after 0.2 s (frame 12) and must
                     // hold 3 until the longer move ends the whole at frame 43.
                     return engine::Spawn::create(
                         {engine::MoveTo::create(0.71f, {0, 0}), engine::ScaleTo::create(0.2f, 3)});
                 },
                 [](const Node& n) { return n.getPosition() == Vec2(0, 0) && n.getScaleX() == 3; }},
        EndState{"Repeat", 47,
                 [] {
                     // Time left over from a round has to carry into the next: 7 * 0.11 s = 0.77
                     // s, or 46.2 frames, so frame 47. Rounding each round up to 7 whole frames
                     // would give 49. The position is the sum of seven moves, hence the tolerance
                     // instead of ==.
                     return engine::Repeat::create(engine::MoveBy::create(0.11f, {1, 0}), 7);
                 },
                 [](const Node& n) { return std::abs(n.getPositionX() - 107) < 1e-4f; }}),
    [](const testing::TestParamInfo<EndState>& p) { return std::string(p.param.name); });

TEST_F(ActionFixture, SequenceCallbackFiresOnTheFrameItsTimeIsReached) {
    std::vector<std::pair<int, std::string>> calls;
    // Captured by reference and used as the loop counter below, so each call-back records the
    // frame during which it fired.
    int frame = 0;
    node_->runAction(engine::Sequence::create({
        engine::CallFunc::create([&] { calls.emplace_back(frame, "start"); }),
        engine::DelayTime::create(5.0f),
        engine::CallFuncN::create(
            [&](Node* n) { calls.emplace_back(frame, n == node_ ? "node" : "?"); }),
        engine::DelayTime::create(0.5f),
        engine::CallFuncO::create(
            [&](engine::Ref* o) { calls.emplace_back(frame, o ? "object" : "?"); }, Node::create()),
    }));
    for (frame = 1; frame <= 400; ++frame) driver_.step();
    using Calls = std::vector<std::pair<int, std::string>>;
    // A call-back at the head of a sequence waits for the first step, not for runAction. The
    // others follow at 5.0 s * 60 = 300 and 5.5 s * 60 = 330.
    EXPECT_EQ(calls, (Calls{{1, "start"}, {300, "node"}, {330, "object"}}));
}

TEST_F(ActionFixture, RepeatForeverKeepsItsPhaseOverManyRounds) {
    int rounds = 0;
    node_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.25f), engine::CallFunc::create([&] { ++rounds; })})));
    // A round is 0.25 s, or 15 frames, so 600 frames hold 40 rounds. A single frame lost per round
    // would leave 37.
    driver_.step(600);  // 10 s
    EXPECT_EQ(rounds, 40);
}

TEST_F(ActionFixture, LongRepeatOfASequenceDoesNotDrift) {
    // A breathing animation of 100000 rounds: each round must still end on time after minutes.
    int rounds = 0;
    node_->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.05f, 0.98f),
                                  engine::ScaleTo::create(0.5f, 0.95f, 1.02f),
                                  engine::CallFunc::create([&] { ++rounds; })}),
        100000));
    // One round takes 1 s, so 600 are due and the repeat is still far from its end. The scale is
    // then read just after a round's end, where the second ScaleTo has left 0.95.
    driver_.step(60 * 600);  // 10 minutes
    EXPECT_EQ(rounds, 600);
    // 1/60 as a float is a hair long: after 36000 frames the next round is 27 us old.
    EXPECT_NEAR(node_->getScaleX(), 0.95f, 1e-4f);
}

TEST_F(ActionFixture, AFrameThatJumpsOverPartsStillRunsTheirCallbacks) {
    std::vector<int> seen;
    // All of it fits in one 1/60 s frame.
    node_->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.004f),
        engine::CallFunc::create([&] { seen.push_back(1); }),
        engine::DelayTime::create(0.004f),
        engine::CallFunc::create([&] { seen.push_back(2); }),
        engine::MoveTo::create(0.004f, {5, 5}),
    }));
    // The three timed parts last 0.012 s together, less than one frame of about 0.0167 s. This
    // single step must run both call-backs in order and also bring the move to its end.
    driver_.step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(node_->getPosition(), Vec2(5, 5));
}

TEST_F(ActionFixture, AListOfMovesIsReusedByTheNextSequence) {
    // Built once and run again as a new sequence each time, as a reel's motion list is.
    std::vector<engine::FiniteTimeAction*> steps;
    // The pointers in steps own nothing. This list holds a reference to each move, so they outlive
    // the first sequence and can be used for the second spin.
    std::vector<RefPtr<engine::FiniteTimeAction>> keep;
    const float durations[] = {0.2778f, 0.1695f, 0.1220f, 0.1220f, 0.1340f};
    for (float d : durations) {
        keep.emplace_back(engine::MoveBy::create(d, {0, -40}));
        steps.push_back(keep.back());
    }
    // A small bounce that cancels itself out: five moves of -40 take y from 100 to -100, and +10
    // and -10 leave it there.
    steps.push_back(engine::MoveBy::create(0.1f, {0, 10}));
    steps.push_back(engine::MoveBy::create(0.1f, {0, -10}));
    keep.emplace_back(steps[5]);
    keep.emplace_back(steps[6]);
    for (int spin = 0; spin < 2; ++spin) {
        node_->setPosition(100, 100);
        node_->runAction(engine::Sequence::create(steps));
        // 1.0253 s is 61.5 frames, so the sequence is complete on frame 62. The second spin then
        // starts with no earlier sequence still moving the node.
        driver_.step(62);  // 1.0253 s
        EXPECT_EQ(node_->getPosition(), Vec2(100, -100)) << "spin " << spin;
    }
    // An empty list gives a null result, not an empty sequence, so callers with a computed list
    // must check before running it.
    EXPECT_EQ(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{}), nullptr);
}

TEST_F(ActionFixture, SpawnFinishesEachPartOnce) {
    int calls = 0;
    node_->runAction(engine::Spawn::create(
        {engine::CallFunc::create([&] { ++calls; }), engine::DelayTime::create(1)}));
    // 1.5 s, well past the spawn's 1 s. The call-back has no duration while its partner keeps the
    // spawn alive for 60 frames, and it must not fire again on any of them.
    driver_.step(90);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionFixture, BlinkTogglesVisibilityTheGivenNumberOfTimes) {
    node_->runAction(engine::Blink::create(1, 3));
    int toggles = 0;
    bool last = node_->isVisible();
    for (int i = 0; i < 60; ++i) {
        driver_.step();
        // Adds 1 for each frame on which visibility differs from the frame before.
        toggles += node_->isVisible() != last;
        last = node_->isVisible();
    }
    EXPECT_EQ(toggles, 6);  // three times off and on again
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionFixture, InstantActionsShowHideAndRemoveTheNode) {
    node_->runAction(engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(0.1f), engine::Show::create()}));
    driver_.step();
    EXPECT_FALSE(node_->isVisible());
    // With the step above this makes 7 frames, or about 0.117 s, which is past the 0.1 s delay.
    driver_.step(6);
    EXPECT_TRUE(node_->isVisible());

    node_->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::RemoveSelf::create(),
                                  engine::MoveBy::create(1, {50, 0})}));
    driver_.step(6);
    EXPECT_EQ(node_->getParent(), nullptr);
    // Removal cleaned the node up: the rest of the sequence never runs.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // Long enough for the 1 s move to have finished at x = 150 had it survived the removal.
    driver_.step(70);
    EXPECT_EQ(node_->getPositionX(), 100);
}

TEST_F(ActionFixture, ACallbackMayRemoveItsNodeWhichIsFreedAfterTheFrame) {
    // The only owner of `child` is its parent; the call-back removes it mid-sequence.
    Node* child = Node::create();
    // From here the parent holds the reference. The local child pointer must not be used after the
    // steps below, so the checks look only at node_ and the flag.
    node_->addChild(child);
    bool after = false;
    child->runAction(
        engine::Sequence::create({engine::CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                  engine::CallFunc::create([&] { after = true; })}));
    driver_.step(3);
    EXPECT_EQ(node_->getChildrenCount(), 0u);
    EXPECT_FALSE(after);  // stopped with the node's clean-up
    // Under the sanitizers, a premature free of child or of the sequence fails this test.
}

TEST_F(ActionFixture, ActionsOnANodeOffStageWaitUntilItEnters) {
    RefPtr<Node> off = Node::create();
    off->runAction(engine::MoveTo::create(0.5f, {10, 10}));
    // Twice the action's duration, yet no time may count while the node is outside the scene.
    // After addChild the full 0.5 s, 30 frames, is still needed.
    driver_.step(60);
    EXPECT_EQ(off->getPosition(), Vec2(0, 0));
    scene_->addChild(off);
    driver_.step(30);
    EXPECT_EQ(off->getPosition(), Vec2(10, 10));
}

TEST_F(ActionFixture, RunningTheSameActionTwiceDoesNotDoubleItsSpeed) {
    Action* move = node_->runAction(engine::MoveBy::create(1, {60, 0}));
    // The second run of the same object must not register it again. At 60 units per second, 30
    // frames give x = 130; an action stepped twice per frame would already be at 160.
    node_->runAction(move);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    driver_.step(30);
    EXPECT_NEAR(node_->getPositionX(), 130, 1e-3f);
}

// A call-back that refuses the start on a node it was not made for, as a guarded call-back of
// the in-house library does: it still fires when stepped, and can still be stopped.
class GuardedCall : public engine::ActionInstant {
public:
    static GuardedCall* create(int* calls) {
        auto* g = new GuardedCall(calls);
        g->autorelease();
        return g;
    }
    // The base version is deliberately not called, so nothing it would have set up on the action
    // can be relied on. Running and stopping have to work without it.
    void startWithTarget(Node*) override {}
    void update(float) override { ++*calls_; }
    // The copy counts into the same integer as the original. Unlike create(), this returns the
    // object without autorelease.
    GuardedCall* copyWithZone() const override { return new GuardedCall(calls_); }

private:
    explicit GuardedCall(int* calls) : calls_(calls) {}
    // Not owned: the counter must outlive the action and its copies.
    int* calls_;
};

TEST_F(ActionFixture, AnActionThatSkipsTheBaseStartStillRunsAndCanBeStopped) {
    int calls = 0;
    node_->runAction(GuardedCall::create(&calls));
    driver_.step();
    EXPECT_EQ(calls, 1);
    // Both the bare call and the one nested in a sequence are stopped before any step. The 90
    // frames that follow exceed the 1 s delay, so a surviving action would raise the count above
    // 1.
    Action* delayed = node_->runAction(
        engine::Sequence::create({engine::DelayTime::create(1), GuardedCall::create(&calls)}));
    Action* lone = node_->runAction(GuardedCall::create(&calls));
    node_->stopAction(lone);
    node_->stopAction(delayed);
    driver_.step(90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionFixture, TagsFindAndStopActions) {
    Action* a = node_->runAction(engine::MoveBy::create(1, {10, 0}));
    // The tag is set on the running action itself, which works because runAction returns the
    // action it was given.
    a->setTag(10012342);
    node_->runAction(engine::RotateBy::create(1, 90))->setTag(7);
    EXPECT_EQ(node_->getActionByTag(10012342), a);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    node_->stopActionByTag(10012342);
    EXPECT_EQ(node_->getActionByTag(10012342), nullptr);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // No frame ran before the stops, so the node must still be exactly at its start. Surviving
    // actions would have brought it to x = 110 or rotation 90 by now.
    driver_.step(60);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node_->getRotation(), 0);
}

TEST_F(ActionFixture, CopiesAreIndependentAndKeepTheTag) {
    auto* seq = engine::Sequence::create(
        {engine::MoveBy::create(0.5f, {10, 0}), engine::MoveBy::create(0.5f, {0, 10})});
    seq->setTag(3);
    Node* other = Node::create();
    other->setPosition(0, 0);
    scene_->addChild(other);
    node_->runAction(seq);
    // The copy runs alongside the original on a node with another start. Both moves are relative,
    // so any start position shared between the two would put one node in the wrong place: (110,
    // 110) and (10, 10) are expected.
    Action* copy = other->runAction(seq->copy());
    EXPECT_NE(copy, seq);
    EXPECT_EQ(copy->getTag(), 3);
    driver_.step(60);
    EXPECT_EQ(node_->getPosition(), Vec2(110, 110));
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
}

class Zoomable : public Node, public engine::ActionTweenDelegate {
public:
    static Zoomable* create() {
        auto* z = new Zoomable();
        return engine::autoreleasedIf(z, z->init());
    }
    // Collects every value delivered for "zoom", in order; other keys are ignored.
    void updateTweenAction(float value, const std::string& key) override {
        if (key == "zoom") values.push_back(value);
    }
    std::vector<float> values;
};

TEST_F(ActionFixture, TweenDeliversValuesEndingExactlyAtTheTarget) {
    Zoomable* z = Zoomable::create();
    // The tween advances only once its node is on stage.
    scene_->addChild(z);
    z->runAction(engine::ActionTween::create(0.15f, "zoom", 1.0f, 0.3f));
    driver_.step(20);
    // 0.15 s is 9 frames with one value each, and the other 11 steps must add none. ASSERT stops
    // the test here on a mismatch, so front() and back() are never called on an empty vector.
    ASSERT_EQ(z->values.size(), 9u);
    // The first value is already one frame in, not the start value: 1.0 - 0.7 / 9 is about 0.922.
    EXPECT_NEAR(z->values.front(), 1.0f - 0.7f / 9, 1e-5f);
    EXPECT_EQ(z->values.back(), 0.3f);
}

}  // namespace
