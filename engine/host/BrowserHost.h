// BrowserHost: the game in a web page (the emscripten build). It draws into the page's
// <canvas id="canvas"> through WebGL 1, reached as emscripten's EGL and GL ES 2.0; the canvas
// keeps the size the page gives it, in device pixels, and the view's policy is applied again
// on every resize. Input becomes touches in design points: the left mouse button is touch 0,
// the screen's fingers are touches 1, 2, ...; Escape is the back key. A hidden page sends the
// app to the background, a shown one brings it back.
//
// The browser owns the loop: run() launches the application, hands the frames to the page's
// animation frames (emscripten_set_main_loop) and returns at once, so host and application
// must outlive main(). Each animation frame runs one HostBase frame with the measured dt,
// clamped to 0.1 s; when the Director ends, the frames stop, the screenshot is written when
// one was asked for (HostOptions::screenshotPath, in the page's file system), the session is
// closed and the stop handler runs. After the first frame the host calls the page's
// Module.onFirstFrame(), when it has one.
//
// A replayed session (SessionLog) runs on the log's clock, as the headless host does: the
// canvas keeps the recording's frame size in device pixels (HostOptions::frameSize) whatever
// the page's layout, and each animation frame runs as many of the log's frames as fit in
// about one display interval, until the log ends or a mismatch stops it.
#pragma once

#include <functional>

#include "engine/host/HostBase.h"

namespace engine {

class BrowserHost : public HostBase {
public:
    BrowserHost() = default;
    ~BrowserHost() override;

    bool open(const HostOptions& options) override;
    int run(Application& app) override;
    // Runs once the frames have stopped and the session is closed (the page's report).
    void setStopHandler(std::function<void()> handler) { onStop_ = std::move(handler); }

    // The handlers emscripten calls (public for its C callbacks; not for the game).
    void mouse(TouchPhase phase, float cssX, float cssY);
    void touch(TouchPhase phase, long identifier, float cssX, float cssY);
    void key(DialogLayer::Key key, bool repeat) { keyInput(key, repeat); }
    void visibility(bool hidden);
    void updateFrameSize();
    void tick();

private:
    float frameTime() override;

    // A point in the canvas's CSS pixels as a design point.
    Vec2 toDesign(float cssX, float cssY) const;
    // The frames are over: screenshot, close, report.
    void stop();

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    double lastFrame_ = 0;  // ms, at the start of the last frame
    bool background_ = false;
    bool running_ = false;
    bool firstFrameShown_ = false;
    std::function<void()> onStop_;
};

}  // namespace engine
