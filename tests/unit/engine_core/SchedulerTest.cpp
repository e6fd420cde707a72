// Timers over fixed frames: interval, repeat and delay, per-frame updates by priority,
// pausing, and (un)scheduling from inside call-backs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Scheduler;
using testing_support::HeadlessDriver;

// A node with a member call-back, as pages schedule them.
class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        return engine::autoreleasedIf(t, t->init());
    }
    void tick(float dt) {
        ++ticks;
        lastDt = dt;
    }
    void update(float) override { ++updates; }
    int ticks = 0;
    int updates = 0;
    float lastDt = 0;
};

class SchedulerFixture : public testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        ticker_ = Ticker::create();
        scene_->addChild(ticker_);
        driver_.run(scene_);
    }
    // The frames (1-based, counted from now) on which the ticker's count went up.
    std::vector<int> firingFrames(int frames) {
        std::vector<int> at;
        for (int i = 1; i <= frames; ++i) {
            const int before = ticker_->ticks;
            driver_.step();
            if (ticker_->ticks != before) at.push_back(i);
        }
        return at;
    }

    HeadlessDriver driver_;
    engine::Scene* scene_ = nullptr;
    RefPtr<Ticker> ticker_;
};

struct Timing {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

class SchedulerTiming : public SchedulerFixture, public testing::WithParamInterface<Timing> {};

TEST_P(SchedulerTiming, FiresOnTheExpectedFrames) {
    const Timing& t = GetParam();
    ticker_->schedule(&Ticker::tick, t.interval, t.repeat, t.delay);
    EXPECT_EQ(firingFrames(t.frames), t.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    testing::Values(
        // "Every second" first runs a second after scheduling, then keeps its phase.
        Timing{"EverySecond", 1.f, Scheduler::kRepeatForever, 0.f, 300, {60, 120, 180, 240, 300}},
        Timing{"EveryHalfSecond", 0.5f, Scheduler::kRepeatForever, 0.f, 120, {30, 60, 90, 120}},
        // 0.11 s is 6.6 frames: the overshoot is carried (dropping it would give 7, 14, 21...).
        Timing{"Every0_11", 0.11f, Scheduler::kRepeatForever, 0.f, 40, {7, 14, 20, 27, 33, 40}},
        Timing{"EveryFrame", 0.f, 2, 0.f, 5, {1, 2, 3}},
        Timing{"OnceAfter2", 0.f, 0, 2.f, 300, {120}},
        Timing{"DelayThenInterval", 1.f, 1, 0.5f, 200, {30, 90}}),
    [](const testing::TestParamInfo<Timing>& p) { return std::string(p.param.name); });

TEST_F(SchedulerFixture, ATimerScheduledByAnActionCountsFromTheNextFrame) {
    // Actions step before the timers of the same frame; the new timer must not get that
    // frame's time, or "every second" would first run after 59 frames.
    ticker_->runAction(engine::CallFunc::create([this] { ticker_->schedule(&Ticker::tick, 1.f); }));
    EXPECT_EQ(firingFrames(121), (std::vector<int>{61, 121}));
}

TEST_F(SchedulerFixture, CallbackReceivesTheTimeSinceItsLastRun) {
    ticker_->schedule(&Ticker::tick, 0.5f);
    driver_.step(30);
    EXPECT_NEAR(ticker_->lastDt, 0.5f, 1e-4f);
}

TEST_F(SchedulerFixture, ReschedulingTheSameSelectorStartsAfresh) {
    ticker_->schedule(&Ticker::tick, 1.f);
    driver_.step(50);
    ticker_->schedule(&Ticker::tick, 1.f);
    EXPECT_EQ(firingFrames(60), (std::vector<int>{60}));
}

TEST_F(SchedulerFixture, UpdatesRunEveryFrameByPriorityBeforeTimers) {
    std::vector<std::string> order;
    Node* late = Node::create();
    Node* early = Node::create();
    scene_->addChild(late);
    scene_->addChild(early);
    auto& s = engine::Director::getInstance()->getScheduler();
    s.schedule(
        late, "timer", [&](float) { order.push_back("timer"); }, 0.f, 0, 0.f, false);
    s.scheduleUpdate(
        late, 5, [&](float) { order.push_back("late"); }, false);
    s.scheduleUpdate(
        early, -5, [&](float) { order.push_back("early"); }, false);
    driver_.step();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "timer"}));
    ticker_->scheduleUpdate();
    driver_.step(3);
    EXPECT_EQ(ticker_->updates, 3);
}

TEST_F(SchedulerFixture, UnschedulingInsideACallbackIsSafe) {
    int a = 0, b = 0, c = 0;
    // a removes itself and b (scheduled after it) in its first run; c schedules a new timer.
    ticker_->schedule("a", [&](float) {
        ++a;
        ticker_->unschedule("a");
        ticker_->unschedule("b");
    });
    ticker_->schedule("b", [&](float) { ++b; });
    ticker_->schedule("c", [&](float) {
        if (++c == 1) ticker_->schedule("d", [&](float) { ticker_->unscheduleAllSelectors(); });
    });
    driver_.step(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);  // d (added in frame 1) first ran in frame 2 and removed everything
    EXPECT_FALSE(ticker_->isScheduled("c"));
}

TEST_F(SchedulerFixture, ACallbackMayRemoveItsOwnNode) {
    // The scene is the node's only owner; the node removes itself from its own timer.
    Ticker* doomed = Ticker::create();
    scene_->addChild(doomed);
    int runs = 0;
    doomed->schedule("bye", [&runs, doomed](float) {
        ++runs;
        doomed->removeFromParent();
    });
    driver_.step(3);
    EXPECT_EQ(runs, 1);  // clean-up unscheduled it; ASan reports any use after free
}

TEST_F(SchedulerFixture, PausedAndOffStageTargetsDoNotAccumulateTime) {
    ticker_->schedule(&Ticker::tick, 1.f);
    driver_.step(30);
    ticker_->pauseSchedulerAndActions();
    driver_.step(100);
    ticker_->resumeSchedulerAndActions();
    EXPECT_EQ(firingFrames(60), (std::vector<int>{30}));

    // Scheduled while off stage: waits for the stage.
    RefPtr<Ticker> off = Ticker::create();
    off->schedule(&Ticker::tick, 0.f);
    driver_.step(10);
    EXPECT_EQ(off->ticks, 0);
    scene_->addChild(off);
    driver_.step(10);
    EXPECT_EQ(off->ticks, 10);
}

TEST_F(SchedulerFixture, RemovingANodeStopsItsSchedules) {
    ticker_->schedule(&Ticker::tick, 0.f);
    ticker_->scheduleUpdate();
    ticker_->removeFromParent();
    scene_->addChild(ticker_);  // back on stage: the clean-up dropped the schedules
    driver_.step(5);
    EXPECT_EQ(ticker_->ticks, 0);
    EXPECT_EQ(ticker_->updates, 0);
    EXPECT_FALSE(ticker_->isScheduled(&Ticker::tick));
}

}  // namespace
