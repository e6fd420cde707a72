// Action helpers on a running scene stepped at 60 frames a second: the call-back action and
// its target check, the delayed one-shot call, the button breathing and the reuse check.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/services/MessageBox.h"
#include "morvane_action.h"
#include "support/HeadlessDriver.h"

namespace {

// Runs the action helpers on nodes of a live scene and steps it frame by frame, so that a delay in
// seconds becomes an exact number of frames. The fixture gives each test a new scene; the test
// adds Counter nodes, lets actions call them and reads their counts. Warnings are read from the
// record of shown message boxes, which outlives a test and is therefore cleared in SetUp. The
// reuse check is the exception: it steps no scene and calls the checker directly.
constexpr float kFrame = testing_support::HeadlessDriver::kFrame;

class Counter : public engine::Node {
public:
    static Counter* create() {
        auto* c = new Counter();
        c->init();
        c->autorelease();
        return c;
    }
    void hit() { ++hits; }
    void hitWith(engine::Ref* arg) {
        ++hits;
        last = arg;
    }
    int hits = 0;
    // Stored as given, without a retain, so it is fit only for comparing addresses.
    engine::Ref* last = nullptr;
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MessageBox::clearShown();
        scene_ = engine::Scene::create();
        driver_.run(scene_);
    }

    void step(int frames) { driver_.step(frames); }
    Counter* add() {
        Counter* c = Counter::create();
        scene_->addChild(c);
        return c;
    }

    testing_support::HeadlessDriver driver_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(ActionTest, CallFuncRunsOnItsTarget) {
    Counter* a = add();
    // The cast turns a Counter member into the base-class selector type. The language allows this,
    // but the call is valid only if the target really is a Counter.
    a->runAction(ZqCallFunc::createZqAction(nullptr, 0, a,
                                            static_cast<ZqCallFunc::Selector>(&Counter::hit)));
    step(1);
    EXPECT_EQ(a->hits, 1);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(ActionTest, CallFuncOnAnotherNodeWarnsAndStillCallsItsTarget) {
    Counter* a = add();
    Counter* b = add();
    // The action names a as its target but runs on b, the mismatch that the check looks for.
    b->runAction(ZqCallFunc::createZqAction(nullptr, 0, a,
                                            static_cast<ZqCallFunc::Selector>(&Counter::hit)));
    step(1);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    // The text says that the node running the action must be the selector's own object, because
    // the target is not retained and may already be freed.
    EXPECT_EQ(engine::MessageBox::shown()[0].text,
              "runAction的对象必须与selector的对象一致，因为内部没有使用retain，可能selector的对象"
              "已被释放");
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 0);
}

TEST_F(ActionTest, CallFuncCopyDropsTheTargetCheck) {
    Counter* a = add();
    Counter* b = add();
    auto* original =
        ZqCallFunc::createZqAction(nullptr, 0, a, static_cast<ZqCallFunc::Selector>(&Counter::hit));
    // The copy keeps the target and the selector, so a is still called, but running it on b no
    // longer warns.
    b->runAction(original->copy());
    step(1);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(a->hits, 1);
}

TEST_F(ActionTest, CallFuncWithoutSelectorDoesNothing) {
    Counter* a = add();
    a->runAction(ZqCallFunc::createZqAction(nullptr, 0, a, nullptr));
    step(2);
    EXPECT_EQ(a->hits, 0);
    // The action must also finish without a selector, or it would stay on the node.
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ScheduleOnceCallsOnceAfterTheDelay) {
    Counter* node = add();
    Counter* page = add();
    engine::Node* arg = engine::Node::create();
    zq_scheduleOnce(node, 2.0f, page,
                    static_cast<void (engine::Ref::*)(engine::Ref*)>(&Counter::hitWith), arg);
    // Two seconds are 120 frames: nothing may happen up to frame 119, and the call comes on the
    // next. The 200 frames after it leave room for a second call at 240, which must not come.
    step(119);
    EXPECT_EQ(page->hits, 0);
    step(1);
    EXPECT_EQ(page->hits, 1);
    EXPECT_EQ(page->last, arg);
    step(200);
    EXPECT_EQ(page->hits, 1);
}

TEST_F(ActionTest, ScheduleOnceIsCancelledWithItsNode) {
    Counter* node = add();
    Counter* page = add();
    zq_scheduleOnce(node, 2.0f, page,
                    static_cast<void (engine::Ref::*)(engine::Ref*)>(&Counter::hitWith), nullptr);
    step(60);
    // Half of the delay has passed. The page stays in the scene, so it is the removal of the node
    // carrying the delay that cancels the call.
    node->removeFromParent();
    step(120);
    EXPECT_EQ(page->hits, 0);
}

TEST_F(ActionTest, ButtonBreathesAroundItsOwnScale) {
    Counter* button = add();
    button->setScale(2.f);
    zq_repeat_scale_button(button, 0.5f, 0.4f, 0.6f, true);
    // The delay of 0.5 s is 30 frames and half of t1 (0.4 s) is 12. The first swell takes only
    // half of t1 because it starts at rest, at 1.0, while later ones climb from 0.95 to 1.05. With
    // a base scale of 2 the width goes to 2.1, then 1.9, as the height goes to 1.96, then 2.04.
    step(30 + 12);  // the delay, then half of t1 to swell
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.f * 1.05f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 2.f * 0.98f);
    step(36);  // t2 to shrink
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.f * 0.95f);
    EXPECT_FLOAT_EQ(button->getScaleY(), static_cast<float>(2.f * 1.02));
    step(24);  // t1 to swell again
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.f * 1.05f);
    // The whole cycle is one running action, however often it repeats.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ReuseOfOneActionWithinAFrameIsReported) {
    MyClassForFirstUpdateEvent checker;
    // One action object is put into both trees, directly in the first and inside a Repeat in the
    // second, so the checker finds it only by going down through nested actions.
    engine::FiniteTimeAction* shared = engine::DelayTime::create(1);
    auto* first = engine::Sequence::createWithTwoActions(engine::DelayTime::create(1), shared);
    auto* second = engine::Spawn::createWithTwoActions(engine::DelayTime::create(1),
                                                       engine::Repeat::create(shared, 2));
    checker.checkAction(first, "page.cpp", 10);
    EXPECT_FALSE(checker.hasRepeated());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    checker.checkAction(second, "page.cpp", 11);
    EXPECT_TRUE(checker.hasRepeated());
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0],
              (engine::MessageBox::Message{"出错，Action重复", "出错，Action重复"}));

    // A new frame forgets what was seen.
    checker.update(kFrame);
    engine::MessageBox::clearShown();
    // Checked alone, the second tree is no reuse: the shared action occurs in it once, and a
    // Repeat count of 2 does not count as two uses.
    checker.checkAction(second, "page.cpp", 12);
    EXPECT_FALSE(checker.hasRepeated());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

}  // namespace
