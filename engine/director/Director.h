// Director: runs the scenes, one frame per mainLoop(dt) call from the host.
//
// A frame, in this order:
//   1. run the tasks other threads posted to TaskQueue::mainThread();
//   2. unless paused: Scheduler::tick(dt), which steps the ActionManager first, then the
//      per-frame updates, then the timers;
//   3. apply a pending scene change (replace, push, pop, run): scene changes requested at any
//      time take effect here, so code that asked for one still sees the old running scene
//      (one asked for by a timer or an action of this frame is drawn in this frame);
//   4. visit the running scene, then the overlay (below): with a Renderer set, between
//      renderer->beginFrame() and renderer->endFrame(); without one (logic-only tests) only
//      the transforms are walked;
//   5. drain the AutoreleasePool;
//   6. when end() was called: purge (below) and report isEnded() to the host.
// Touches and the back key come from the host between frames (TouchDispatcher,
// dispatchBackKey()), never during one.
// dt is the frame time in seconds: measured (and clamped) by the window host, a fixed 1/60
// in the headless host and in tests, so N frames are exact and repeatable.
// stopAnimation() makes mainLoop() do nothing until startAnimation() (the app is in the
// background); pause() keeps drawing but stops time (no scheduler, no actions).
//
// The overlay is one node drawn over whatever scene runs, in every frame (the message boxes of
// DialogLayer); it is on stage while it is set, and stays set across scene changes and ends.
//
// Scene stack: runWithScene() starts with a first scene, pushScene() covers the running scene
// (it stays on the stack, exits but is not cleaned up), popScene() goes back to the scene below
// (the popped scene is cleaned up; popping the last one ends the Director), replaceScene()
// swaps the top (the old scene is cleaned up). A TransitionScene given to push or replace runs
// in between: it enters the incoming scene at once, and when it finishes the outgoing scene
// exits and only then does the incoming scene hear onEnterTransitionDidFinish.
//
// Purge (at the end of the frame in which end() was called; at the start of the next
// mainLoop() when it was called between frames): the running scene exits, the
// TouchDispatcher's teardown runs its listeners while all scenes still exist, every scene is
// cleaned up and released, schedules and actions are dropped and the pool is drained, so nothing is
// left behind. The Director can then run a new first scene (tests do).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

class Node;
class Renderer;
class Scene;
class Layer;

class Director {
public:
    static Director* getInstance();

    // -- Scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    // Number of scenes on the stack (the running one included).
    size_t getSceneCount() const { return stack_.size(); }

    // -- Loop -------------------------------------------------------------------------------
    void mainLoop(float dt);
    void end();
    bool isEnded() const { return ended_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The frame interval the host aims for, in seconds (1/60 by default).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // The node drawn over the running scene (retained); null removes it. The old one exits
    // and is cleaned up, the new one enters.
    void setOverlay(Node* node);
    Node* getOverlay() const { return overlay_.get(); }
    // Frames run since the first scene was: a Director run anew after an end counts afresh.
    uint64_t getTotalFrames() const { return frames_; }
    // Whether the host shows frame statistics (frame rate, draw calls).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // -- View -------------------------------------------------------------------------------
    // The host's view; the Director does not own it. Without one the design size is 0 x 0.
    void setOpenGLView(GLView* view) { view_ = view; }
    GLView* getOpenGLView() const { return view_; }
    // The design resolution size.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The frame size in pixels.
    Size getFrameSize() const;
    // The view keeps the running scene's laid-out size (Scene::getLaidOutSize) and the
    // renderer draws by the view: every frame does it, and a host after the frame changes.
    void syncView();

    // Null in logic-only runs. The Director does not own it.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }

    // -- Back key ---------------------------------------------------------------------------
    // Keypad-enabled layers on stage are told of the back key, most recently registered first.
    void addKeypadDelegate(Layer* layer);
    void removeKeypadDelegate(Layer* layer);
    void dispatchBackKey();

private:
    Director();
    void setNextScene();
    void purge();
    void drawScene();
    void hookActionManager();
    friend class TransitionScene;
    // Called by a finishing transition: its incoming scene takes its place on the stack. False
    // (and nothing changes) when the transition is no longer on top.
    bool finishTransition(Scene* transition, Scene* incoming);

    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Node> overlay_;
    std::vector<Layer*> keypadLayers_;
    bool sendCleanup_ = false;
    bool fromTransition_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    uint64_t frames_ = 0;
};

}  // namespace engine
