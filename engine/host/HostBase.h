// HostBase: what the window, headless and browser hosts share. A host opens its platform's GL
// context and then calls attach(), which creates the Renderer and ties it and the view to the
// Director. The base runs the frames (run() and step()), writes screenshots, and ends the
// engine session in close(), which the host calls while its context is still current.
//
// A frame is: the renderer's viewport follows the view's mapping, Director::mainLoop(dt), then
// the host's presentFrame() (events and the buffer swap in a window, nothing headless). run()
// launches the application and runs frames of frameTime() seconds, maxFrames of them or until
// the Director ends or the host is asked to close; the screenshot, when one was asked for, is
// the last frame drawn, taken before it is presented.
//
// Sessions (SessionLog): while recording, each frame's dt is logged before the frame; while
// replaying, the log's input before a frame is applied (touches, back key, answers) and the
// frame runs with the log's dt, and run() and step() stop when the log ends or a mismatch
// stops it. close() ends the session first.
//
// A host hands its platform's mouse and fingers to mouseInput() and fingerInput(), which keep
// what is down and number the touches as every host does, and its Return and Escape (or back)
// keys to keyInput().
//
// With HostOptions::dialogs, attach() installs a DialogLayer, with the host's system dialog as
// its fallback; close() removes it first.
//
// close() ends the session in an order that loses no answer and leaves nothing behind: HTTP
// requests still in flight are answered "cancelled" and questions still open are answered
// "no", and those answers run while the pages they call back into still exist; then the
// Director ends its scenes, view and renderer are detached, and every texture, frame and font
// is dropped with the context that owns them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/GLView.h"
#include "engine/director/DialogLayer.h"
#include "engine/host/Host.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/services/SessionLog.h"

namespace engine {

class HostBase : public Host {
public:
    static constexpr float kFrame = 1.f / 60;

    int run(Application& app) override;
    GLView& getView() override { return view_; }

    bool isOpen() const { return renderer_ != nullptr && renderer_->valid(); }
    Renderer* renderer() const { return renderer_.get(); }
    // Runs `frames` frames of `dt` seconds each, without an application or pacing.
    void step(int frames = 1, float dt = kFrame);
    // The frame just drawn, before it is presented.
    RefPtr<Image> captureFrame();
    // Writes the frame just drawn to `path` as PNG; false (logged) on failure.
    bool saveScreenshot(const std::string& path, bool withAlpha = true);
    // The boxes drawn in the frame; null without HostOptions::dialogs.
    DialogLayer* dialogs() const { return dialogs_.get(); }

protected:
    HostBase() = default;
    HostBase(const HostBase&) = delete;
    HostBase& operator=(const HostBase&) = delete;

    // With the host's context current: creates the renderer and sets view and renderer on the
    // Director, with empty caches. False when the renderer cannot start.
    bool attach();
    // The renderer draws design points where the view's policy puts them.
    void syncViewport();
    // The platform's pointers as the Director's touches, at design points. The mouse's button
    // is touch 0: a press begins it, moves count while it is down, the release ends it. Each
    // finger that goes down takes the next id from 1 until it ends or is cancelled. A release,
    // move or second press that does not fit what is down is ignored.
    using TouchPhase = SessionLog::TouchPhase;
    void mouseInput(TouchPhase phase, Vec2 point);
    void fingerInput(TouchPhase phase, long long finger, Vec2 point);
    // Return answers the box on screen with its first button and Escape with its last; an
    // Escape no box takes is the back key. A key held down (`repeat`) answers no box, so that
    // it does not answer box after box, but repeats the back key.
    void keyInput(DialogLayer::Key key, bool repeat);
    // Ends the session (see above); does nothing when attach() never ran.
    void close();

    // The dt of the next frame of run(); may wait to keep the frame interval.
    virtual float frameTime() { return kFrame; }
    // After a frame is drawn: show it, and take the platform's events.
    virtual void presentFrame(float /*dt*/) {}
    // Whether the platform asked to close (the window's close button).
    virtual bool closeRequested() const { return false; }
    // A replay that reached its end or a mismatch stops the frames.
    static bool replayStopped();
    // The platform's own dialog, for a box the frame cannot draw; none by default.
    virtual DialogLayer::SystemDialog systemDialog() { return {}; }

    HostOptions options_;
    GLView view_;
    // The application run() drives, for the host's background and foreground reports.
    Application* app_ = nullptr;

private:
    // False when a replayed session has no frame left to run.
    bool frame(float dt);

    std::unique_ptr<Renderer> renderer_;
    RefPtr<DialogLayer> dialogs_;
    std::map<long long, int> fingers_;  // the platform's finger id → touch id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
};

}  // namespace engine
