// The hand-over between two scenes.
#include "engine/scene/TransitionScene.h"

#include "engine/director/Director.h"

namespace engine {

namespace {

void resetPlacement(Scene* s) {
    if (!s) return;
    s->setVisible(true);
    s->setPosition(0, 0);
    s->setScale(1.f);
    s->setRotation(0.f);
}

const char* const kFinishTimer = "transition.finish";

}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    return autoreleasedIf(t, t->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!scene || scene == running || !Scene::init()) return false;
    duration_ = duration;
    in_ = scene;
    out_ = running;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher().setDispatchEvents(false);
    in_->onEnter();
    schedule(
        kFinishTimer, [this](float) { finish(); }, 0.f, 0, duration_);
}

void TransitionScene::finish() {
    if (finished_) return;
    unschedule(kFinishTimer);
    resetPlacement(in_.get());
    resetPlacement(out_.get());
    // A transition replaced meanwhile (still drawn as the out-scene of the next one) hands
    // nothing over: its in-scene must leave with it, or that scene would stay on stage, its
    // buttons live, after the transition that holds it is gone.
    finished_ = Director::getInstance()->finishTransition(this, in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher().setDispatchEvents(true);
    if (out_ && out_->isRunning()) out_->onExit();
    // Replaced before finishing: the in-scene leaves with the transition.
    if (!finished_ && in_->isRunning()) in_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_ && cleanupOut_) out_->cleanup();
    if (!finished_) in_->cleanup();
}

void TransitionScene::drawScene(Scene* scene, Renderer* renderer, const AffineTransform& world) {
    if (scene) scene->visit(renderer, world);
}

void TransitionScene::draw(Renderer* renderer, const AffineTransform& world) {
    Scene* back = inSceneOnTop_ ? out_.get() : in_.get();
    Scene* front = inSceneOnTop_ ? in_.get() : out_.get();
    drawScene(back, renderer, world);
    drawScene(front, renderer, world);
}

}  // namespace engine
