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
// clamped to 0.1 s; when the Director ends, the frames stop and the session is closed. After
// the first frame the host calls the page's Module.onFirstFrame(), when it has one.
#pragma once

#include <map>

#include "engine/host/HostBase.h"

namespace engine {

class BrowserHost : public HostBase {
public:
    BrowserHost() = default;
    ~BrowserHost() override;

    bool open(const HostOptions& options) override;
    int run(Application& app) override;

    // The handlers emscripten calls (public for its C callbacks; not for the game).
    void mouse(int phase, float cssX, float cssY);
    void touch(int phase, long identifier, float cssX, float cssY);
    void visibility(bool hidden);
    void updateFrameSize();
    void tick();

private:
    float frameTime() override;

    // A point in the canvas's CSS pixels as a design point.
    Vec2 toDesign(float cssX, float cssY) const;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    double lastFrame_ = 0;         // ms, at the start of the last frame
    std::map<long, int> fingers_;  // the page's touch identifier → touch id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool background_ = false;
    bool running_ = false;
    bool firstFrameShown_ = false;
};

}  // namespace engine
