// The Director's frame order, its scene stack, transitions and the end of the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::Director;
using engine::RefPtr;
using engine::Scene;
using testing_support::HeadlessDriver;

// Steps the one shared Director through frames and compares what scenes, timers and handlers write
// down with the expected order. Scene changes are only requested by replaceScene, pushScene and
// popScene and are applied in a later part of the frame, so the tests request, clear the journal,
// step and then compare. Scenes keep a plain pointer to the journal, which is therefore declared
// ahead of the driver to outlive them.
Director& director() {
    return *Director::getInstance();
}

// A scene that writes its notifications into a journal.
class NamedScene : public Scene {
public:
    static NamedScene* create(std::vector<std::string>* journal, std::string name) {
        auto* s = new NamedScene(journal, std::move(name));
        return engine::autoreleasedIf(s, s->init());
    }
    // The entry is written before the base call, so it comes ahead of anything that call sets off.
    // The other overrides keep the same order.
    void onEnter() override {
        log("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log("ready");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log("exit");
        Scene::onExit();
    }
    // Tells a scene that is dropped from one that is merely covered: a covered scene logs exit
    // without cleanup.
    void cleanup() override {
        log("cleanup");
        Scene::cleanup();
    }

private:
    NamedScene(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void log(const char* what) { journal_->push_back(name_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string name_;
};

using Journal = std::vector<std::string>;

TEST(DirectorScenes, ReplaceIsAppliedAtTheNextFrame) {
    Journal journal;
    HeadlessDriver driver;
    auto* a = NamedScene::create(&journal, "a");
    driver.run(a);
    auto* b = NamedScene::create(&journal, "b");
    director().replaceScene(b);
    EXPECT_EQ(director().getRunningScene(), a);  // still the old one until the frame
    journal.clear();
    driver.step();
    EXPECT_EQ(director().getRunningScene(), b);
    // The old scene is finished completely before the new one enters. A replace swaps the top of
    // the stack, so the count stays 1.
    EXPECT_EQ(journal, (Journal{"a:exit", "a:cleanup", "b:enter", "b:ready"}));
    EXPECT_EQ(director().getSceneCount(), 1u);
}

TEST(DirectorScenes, PushKeepsTheCoveredSceneAndPopReturnsToIt) {
    Journal journal;
    HeadlessDriver driver;
    auto* a = NamedScene::create(&journal, "a");
    driver.run(a);
    director().pushScene(NamedScene::create(&journal, "b"));
    journal.clear();
    driver.step();
    EXPECT_EQ(journal, (Journal{"a:exit", "b:enter", "b:ready"}));  // a is not cleaned up
    EXPECT_EQ(director().getSceneCount(), 2u);
    journal.clear();
    director().popScene();
    driver.step();
    // a enters a second time as the same object, which works because the push left it uncleaned.
    EXPECT_EQ(journal, (Journal{"b:exit", "b:cleanup", "a:enter", "a:ready"}));
    EXPECT_EQ(director().getRunningScene(), a);
}

TEST(DirectorScenes, PoppingTheLastSceneEndsTheLoop) {
    Journal journal;
    HeadlessDriver driver;
    driver.run(NamedScene::create(&journal, "a"));
    // With one scene on the stack, this pop leaves nothing to run.
    director().popScene();
    driver.step();
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST(DirectorTransitions, OutgoingExitsBeforeIncomingHearsTheTransitionFinished) {
    Journal journal;
    HeadlessDriver driver;
    driver.run(NamedScene::create(&journal, "a"));
    auto* b = NamedScene::create(&journal, "b");
    auto* t = engine::TransitionScene::create(0.5f, b);
    // create() can refuse and return null, so stop here instead of passing that on.
    ASSERT_NE(t, nullptr);
    director().replaceScene(t);
    journal.clear();
    driver.step();
    // The incoming scene is entered at once; the outgoing one keeps running.
    EXPECT_EQ(journal, (Journal{"b:enter"}));
    EXPECT_TRUE(b->isRunning());
    journal.clear();
    // At 60 frames a second 0.5 s is 30 frames. The first step brought the transition on stage, so
    // after 29 more the time is not yet up and nothing may be logged.
    driver.step(29);
    EXPECT_TRUE(journal.empty());
    driver.step();  // 0.5 s: the transition finishes and hands over at the next frame
    driver.step();
    EXPECT_EQ(journal, (Journal{"a:exit", "a:cleanup", "b:ready"}));
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST(DirectorTransitions, ATransitionOnAPushLeavesTheCoveredSceneUncleaned) {
    Journal journal;
    HeadlessDriver driver;
    auto* a = NamedScene::create(&journal, "a");
    driver.run(a);
    // The transition is what gets pushed, yet on finishing it must put b in its own place and
    // treat a as covered: a exits with no cleanup.
    director().pushScene(engine::TransitionScene::create(0.1f, NamedScene::create(&journal, "b")));
    journal.clear();
    // 0.1 s is 6 frames; 0.25 s leaves room for the frame that starts the transition and the one
    // that hands over.
    driver.advance(0.25);
    EXPECT_EQ(journal, (Journal{"b:enter", "a:exit", "b:ready"}));
    journal.clear();
    director().popScene();
    driver.step();
    EXPECT_EQ(journal, (Journal{"b:exit", "b:cleanup", "a:enter", "a:ready"}));
}

TEST(DirectorTransitions, ReplacingARunningTransitionTakesBothScenesOffStage) {
    Journal journal;
    HeadlessDriver driver;
    RefPtr<NamedScene> a = NamedScene::create(&journal, "a");  // both outlive the transition
    driver.run(a);
    RefPtr<NamedScene> b = NamedScene::create(&journal, "b");
    director().replaceScene(engine::TransitionScene::create(1.f, b));
    // Ten of the 60 frames, so the transition is halfway and both a and b are on stage.
    driver.step(10);
    auto* c = NamedScene::create(&journal, "c");
    director().replaceScene(c);
    journal.clear();
    driver.step();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(director().getRunningScene(), c);
    // Two seconds, well past the moment when the one-second transition would have finished.
    driver.step(120);  // the stale transition's timer must not hand over to b
    EXPECT_EQ(director().getRunningScene(), c);
}

// A touch handler that counts what reaches it.
struct CountingHandler : engine::TouchDelegate {
    int began = 0, ended = 0, cancelled = 0;
    // The comma operator counts first and then yields true, so the handler claims what it hears.
    bool ccTouchBegan(engine::Touch*) override { return ++began, true; }
    void ccTouchEnded(engine::Touch*) override { ++ended; }
    void ccTouchCancelled(engine::Touch*) override { ++cancelled; }
};

TEST(DirectorTransitions, NoTouchReachesEitherSceneDuringTheTransition) {
    Journal journal;
    HeadlessDriver driver;
    driver.run(NamedScene::create(&journal, "a"));
    CountingHandler handler;
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    touches.addTargetedDelegate(&handler, 0, true);
    driver.touchDown(0, {10, 10});  // a finger down as the change starts
    director().replaceScene(
        engine::TransitionScene::create(1.f, NamedScene::create(&journal, "b")));
    driver.step();
    // The touch was claimed before the change began, so its handler must be told that no end will
    // follow.
    EXPECT_EQ(handler.cancelled, 1) << "taken from its handler";
    // The lifted finger belongs to a cancelled touch and the tap falls within the transition, so
    // began stays at 1 and ended at 0.
    driver.touchUp(0, {10, 10});
    driver.tap({20, 20});
    EXPECT_EQ(handler.began, 1);
    EXPECT_EQ(handler.ended, 0);
    // The extra tenth of a second covers the handover after the one-second transition.
    driver.advance(1.1);
    driver.tap({20, 20});
    EXPECT_EQ(handler.began, 2) << "touches come back when the new scene runs";
    EXPECT_EQ(handler.ended, 1);
    // The handler is destroyed before the driver declared above it, so it must not stay
    // registered.
    touches.removeDelegate(&handler);
}

TEST(DirectorTransitions, TransitionToTheRunningSceneIsRefused) {
    HeadlessDriver driver;
    auto* a = Scene::create();
    driver.run(a);
    // A scene cannot be both the outgoing and the incoming one. The refusal is a null result,
    // which callers have to check for.
    EXPECT_EQ(engine::TransitionScene::create(0.5f, a), nullptr);
    EXPECT_EQ(engine::TransitionScene::create(0.5f, nullptr), nullptr);
}

TEST(DirectorLoop, FrameRunsTasksThenTimeThenSceneChange) {
    Journal journal;
    HeadlessDriver driver;
    auto* a = NamedScene::create(&journal, "a");
    driver.run(a);
    // With no delay the timer is due in the very next frame, the same one that runs the task.
    a->scheduleOnce(
        "tick", [&](float) { journal.push_back("timer"); }, 0.f);
    engine::TaskQueue::mainThread().post([&] {
        journal.push_back("task");
        director().replaceScene(NamedScene::create(&journal, "b"));
    });
    journal.clear();
    driver.step();
    // The replace asked for by the task waits for the timers of the frame.
    EXPECT_EQ(journal, (Journal{"task", "timer", "a:exit", "a:cleanup", "b:enter", "b:ready"}));
}

TEST(DirectorLoop, PauseStopsTimeAndStopAnimationStopsFrames) {
    HeadlessDriver driver;
    auto* a = Scene::create();
    driver.run(a);
    int ticks = 0;
    a->schedule("count", [&](float) { ++ticks; });
    // While paused, frames still go by but scene timers get no time.
    director().pause();
    driver.step(5);
    EXPECT_EQ(ticks, 0);
    director().resume();
    director().stopAnimation();
    // Read after stopping, so that an unchanged value shows the five steps ran no frame at all.
    const auto frames = director().getTotalFrames();
    driver.step(5);
    EXPECT_EQ(director().getTotalFrames(), frames);
    director().startAnimation();
    driver.step(5);
    // Only the last five steps count: those under pause and those while stopped added nothing.
    EXPECT_EQ(ticks, 5);
}

TEST(DirectorLoop, EndPurgesAtTheEndOfTheFrameAroundTheTeardownListeners) {
    Journal journal;
    HeadlessDriver driver;
    RefPtr<NamedScene> a = NamedScene::create(&journal, "a");
    driver.run(a);
    director().getTouchDispatcher().addTeardownListener([&] {
        // Scenes are all still there when the exit work runs.
        journal.push_back(director().getRunningScene() == a.get() ? "teardown with a" : "teardown");
    });
    // end() is called from a timer, in the middle of a frame, and must not tear down the scene
    // whose call-back is running.
    a->scheduleOnce(
        "stop", [&](float) { director().end(); }, 0.f);
    journal.clear();
    driver.step();
    EXPECT_TRUE(director().isEnded());
    // The scene has exited (its exit work may still use what the listeners release) but is
    // not cleaned up yet.
    EXPECT_EQ(journal, (Journal{"a:exit", "teardown with a", "a:cleanup"}));
    // Both the Director and the pool have given up their references; the RefPtr keeps the object
    // readable.
    EXPECT_EQ(a->referenceCount(), 1u);  // only this test holds it now
    EXPECT_EQ(engine::AutoreleasePool::instance().size(), 0u);
}

TEST(DirectorLoop, ARunAfterTheEndCountsItsFramesAfresh) {
    {
        // The inner scope destroys this driver before the next one is made, as both work on the
        // same Director.
        HeadlessDriver earlier;
        earlier.run(Scene::create());
        earlier.step(3);
    }
    HeadlessDriver driver;
    director().runWithScene(Scene::create());
    // Read before the first step: the three earlier frames must not show up in the new run.
    EXPECT_EQ(director().getTotalFrames(), 0u);
    driver.step();
    EXPECT_EQ(director().getTotalFrames(), 1u);
}

// A node that counts its destruction.
class Mortal : public engine::Node {
public:
    static Mortal* create(int* deaths) {
        auto* m = new Mortal(deaths);
        return engine::autoreleasedIf(m, m->init());
    }
    // Writes through a borrowed pointer, so the counter is declared before the driver that may
    // still bring nodes down.
    ~Mortal() override { ++*deaths_; }

private:
    explicit Mortal(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};

TEST(DirectorLoop, AutoreleasedObjectsLiveToTheEndOfTheFrameUnlessRetained) {
    int deaths = 0;
    HeadlessDriver driver;
    auto* scene = Scene::create();
    driver.run(scene);
    // The objects are made inside a timer so that their pool references last until that frame
    // ends.
    scene->scheduleOnce(
        "make",
        [&](float) {
            Mortal::create(&deaths);                   // nobody keeps it
            scene->addChild(Mortal::create(&deaths));  // the scene keeps it
            EXPECT_EQ(deaths, 0);                      // both alive for the rest of the frame
        },
        0.f);
    driver.step();
    // The pool gave up one reference on each node. For the first that was the last one; the second
    // still has the scene's.
    EXPECT_EQ(deaths, 1);
    // The scene's reference was the last, so the node dies at once, without another frame.
    scene->removeAllChildren();
    EXPECT_EQ(deaths, 2);
}

// A layer that notes the back key.
class BackLayer : public engine::Layer {
public:
    static BackLayer* create(int* presses) {
        auto* l = new BackLayer(presses);
        return engine::autoreleasedIf(l, l->init());
    }
    void keyBackClicked() override { ++*presses_; }

private:
    explicit BackLayer(int* presses) : presses_(presses) {}
    int* presses_;
};

TEST(DirectorKeys, BackKeyReachesKeypadEnabledLayersOnStageOnly) {
    int on = 0, off = 0, detached = 0;
    HeadlessDriver driver;
    auto* scene = Scene::create();
    BackLayer* listening = BackLayer::create(&on);
    // The layers differ from one another in a single condition: this one is enabled and on stage,
    // the next has its keypad off, and the last is enabled without a parent.
    listening->setKeypadEnabled(true);
    scene->addChild(listening);
    scene->addChild(BackLayer::create(&off));  // keypad off, as the pages set it
    // With no parent to keep it, the layer needs this RefPtr to last through the test.
    RefPtr<BackLayer> offStage = BackLayer::create(&detached);
    offStage->setKeypadEnabled(true);
    driver.run(scene);
    director().dispatchBackKey();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(detached, 0);
    // Switching the keypad off on stage works at once, so the second press leaves the count at 1.
    listening->setKeypadEnabled(false);
    director().dispatchBackKey();
    EXPECT_EQ(on, 1);
}

TEST(DirectorView, SizesComeFromTheView) {
    HeadlessDriver driver({1280, 768}, {1920, 1080});
    EXPECT_EQ(director().getWinSize(), engine::Size(1280, 768));
    EXPECT_EQ(director().getFrameSize(), engine::Size(1920, 1080));
    // The scale is 1920/1280 = 1.5, so 1080/1.5 = 720 points of height are visible and the 48
    // hidden ones split into 24 above and 24 below.
    EXPECT_EQ(director().getVisibleSize(), engine::Size(1280, 720));
    EXPECT_EQ(director().getVisibleOrigin(), engine::Vec2(0, 24));
}

}  // namespace
