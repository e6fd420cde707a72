// The frame loop and the scene stack.
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/base/TaskQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/services/SessionLog.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction would reach a dead Director.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    hookActionManager();
}

void Director::hookActionManager() {
    // Actions step before every other update, so an update sees this frame's positions.
    scheduler_.scheduleUpdate(
        &actionManager_, Scheduler::kSystemPriority,
        [this](float dt) { actionManager_.update(dt); }, false);
}

// -- Scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene || running_ || !stack_.empty()) return;
    ended_ = false;
    endRequested_ = false;
    frames_ = 0;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) return runWithScene(scene);
    stack_.back() = scene;
    next_ = scene;
    sendCleanup_ = true;
    fromTransition_ = false;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    stack_.emplace_back(scene);
    next_ = scene;
    sendCleanup_ = false;
    fromTransition_ = false;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    if (stack_.empty()) return end();
    next_ = stack_.back();
    sendCleanup_ = true;
    fromTransition_ = false;
}

bool Director::finishTransition(Scene* transition, Scene* incoming) {
    // Only the transition that is on top may hand over; a stale one (replaced meanwhile) not.
    if (stack_.empty() || stack_.back().get() != transition) return false;
    stack_.back() = incoming;
    next_ = incoming;
    sendCleanup_ = true;
    fromTransition_ = true;
    return true;
}

void Director::setNextScene() {
    RefPtr<Scene> old = running_;
    RefPtr<Scene> next = next_;
    next_.reset();
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    auto* newTransition = dynamic_cast<TransitionScene*>(next.get());
    // The scene a transition leaves keeps running until the transition finishes; a finished
    // transition's exit lets the outgoing scene exit (see TransitionScene).
    if (old && (!newTransition || oldTransition)) {
        old->onExit();
        if (sendCleanup_) old->cleanup();
    }
    if (newTransition) newTransition->setCleanupOutScene(sendCleanup_);
    running_ = next;
    if (!next) return;
    if (fromTransition_ && oldTransition && oldTransition->getInScene() == next.get()) {
        // Entered by the transition already: only the end of the transition is news.
        next->onEnterTransitionDidFinish();
    } else {
        next->onEnter();
        if (!newTransition) next->onEnterTransitionDidFinish();
    }
    fromTransition_ = false;
}

// -- Loop ------------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (endRequested_) return purge();
    if (!animating_) return;
    TaskQueue::mainThread().runPending();
    if (!paused_) scheduler_.tick(dt);
    if (next_) setNextScene();
    drawScene();
    ++frames_;
    AutoreleasePool::instance().drain();
    if (endRequested_) purge();
}

void Director::syncView() {
    if (!view_) return;
    view_->keepLaidOutSize(running_ ? running_->getLaidOutSize() : Size());
    if (renderer_) {
        renderer_->setViewport(view_->getFrameSize(), {view_->getScaleX(), view_->getScaleY()},
                               view_->getViewPortRect().origin, view_->getShownPixels());
    }
}

void Director::drawScene() {
    // The scene may have changed in this frame.
    syncView();
    if (renderer_) renderer_->beginFrame();
    if (running_) running_->visit(renderer_, AffineTransform::identity());
    if (overlay_) overlay_->visit(renderer_, AffineTransform::identity());
    if (renderer_) renderer_->endFrame();
}

void Director::setOverlay(Node* node) {
    if (overlay_.get() == node) return;
    RefPtr<Node> old = overlay_;
    overlay_ = node;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    if (node) node->onEnter();
}

void Director::end() {
    endRequested_ = true;
}

void Director::purge() {
    endRequested_ = false;
    // The running scene exits before the teardown runs its listeners (the library's exit
    // hooks release its singletons there): what a page does on its way out, such as saving,
    // then still finds them instead of creating them anew after their release.
    if (running_) running_->onExit();
    touchDispatcher_.teardown();
    keypadLayers_.clear();
    if (running_) running_->cleanup();
    for (auto& scene : stack_)
        if (scene && scene != running_) scene->cleanup();
    stack_.clear();
    running_.reset();
    next_.reset();
    actionManager_.removeAllActions();
    AutoreleasePool::instance().drain();
    // Whatever the scenes' destructors handed to the pool, and schedules left by nodes that are
    // still alive elsewhere, go too.
    scheduler_.unscheduleAll();
    hookActionManager();
    AutoreleasePool::instance().drain();
    paused_ = false;
    ended_ = true;
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

// -- View ------------------------------------------------------------------------------------

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}
Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}
Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}
Size Director::getFrameSize() const {
    return view_ ? view_->getFrameSize() : Size();
}

// -- Back key --------------------------------------------------------------------------------

void Director::addKeypadDelegate(Layer* layer) {
    if (layer &&
        std::find(keypadLayers_.begin(), keypadLayers_.end(), layer) == keypadLayers_.end())
        keypadLayers_.push_back(layer);
}

void Director::removeKeypadDelegate(Layer* layer) {
    std::erase(keypadLayers_, layer);
}

void Director::dispatchBackKey() {
    if (!SessionLog::instance().backKey()) return;
    // A handler may change the scene or unregister layers: walk a retained copy.
    std::vector<RefPtr<Layer>> layers(keypadLayers_.rbegin(), keypadLayers_.rend());
    for (auto& layer : layers)
        if (std::find(keypadLayers_.begin(), keypadLayers_.end(), layer.get()) !=
            keypadLayers_.end())
            layer->keyBackClicked();
}

}  // namespace engine
