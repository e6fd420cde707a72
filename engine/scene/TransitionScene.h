// TransitionScene: a scene that shows the change from the running scene (out) to a new one
// (in) over a duration, then hands over to the Director. Give it to replaceScene/pushScene.
//
// Sequence: when the Director makes it the running scene, the out-scene keeps running (it
// gets no exit yet) and onEnter() enters the in-scene first. After `duration` seconds finish()
// runs (a subclass may call it earlier): both scenes are put back in place and the Director
// makes the in-scene the running scene at the next frame; then the out-scene exits (and is
// cleaned up unless it was covered by a push) and only after that does the in-scene hear
// onEnterTransitionDidFinish. A transition replaced before it finishes takes both scenes off
// stage with it. While a transition is on stage the touch dispatcher delivers nothing (see
// TouchDispatcher::setDispatchEvents): a tap on either scene would change the page mid-slide.
//
// The base class only times the change; subclasses animate the two scenes (actions on them
// run, as both are on stage) and may override draw() to clip each scene. draw() visits the
// scene that is not on top first, then the other.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // Null when scene is null or is the running scene.
    static TransitionScene* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    bool isInSceneOnTop() const { return inSceneOnTop_; }
    bool isFinished() const { return finished_; }

    // Ends the transition now; the scene change is applied at the next frame. A transition
    // that is no longer the Director's top (replaced meanwhile) hands nothing over and stays
    // unfinished, so its scenes leave with it.
    virtual void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const AffineTransform& world) override;

protected:
    TransitionScene() = default;
    void setInSceneOnTop(bool onTop) { inSceneOnTop_ = onTop; }
    // Visits one of the two scenes under this transition's transform.
    void drawScene(Scene* scene, Renderer* renderer, const AffineTransform& world);

private:
    friend class Director;
    void setCleanupOutScene(bool cleanup) { cleanupOut_ = cleanup; }

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0.f;
    bool inSceneOnTop_ = true;
    bool finished_ = false;
    bool cleanupOut_ = true;
};

}  // namespace engine
