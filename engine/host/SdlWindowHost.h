// SdlWindowHost: the desktop window. An SDL2 window with an OpenGL ES 2.0 context, resizable:
// on a resize the view gets the new frame size and its design-resolution policy is applied
// again. Input becomes touches in design points: the left mouse button is touch 0 (down,
// drag, up), SDL touch-screen fingers are touches 1, 2, ... Escape and the Android back key
// are the back key. Minimising the window sends the app to the background, restoring it
// brings it back. With the Director's statistics switch on, the title shows the frame rate,
// draw calls and quads.
//
// A frame: Director::mainLoop(measured dt, clamped to 0.1 s), then the pending events are
// dispatched, then the frame is presented. Events run before the swap on purpose: a handler
// that captures the screen reads the frame that is on screen. With SDL's "offscreen" video
// driver the window is an EGL pbuffer, which is how tests run this host without a display.
#pragma once

#include <map>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/core/GLView.h"
#include "engine/host/Host.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlWindowHost : public Host {
public:
    SdlWindowHost() = default;
    ~SdlWindowHost() override;
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

    bool open(const HostOptions& options) override;
    int run(Application& app) override;
    GLView& getView() override { return view_; }

    bool isOpen() const { return renderer_ != nullptr && renderer_->valid(); }
    Renderer* renderer() const { return renderer_.get(); }
    // Runs `frames` frames of `dt` seconds each (render, events, present), without an app.
    void step(int frames = 1, float dt = 1.f / 60);
    // Whether the window was closed (a quit event arrived).
    bool quitRequested() const { return quit_; }
    void setApplication(Application* app) { app_ = app; }
    // The back buffer as an image: the frame just drawn (see above).
    RefPtr<Image> captureFrame();
    bool saveScreenshot(const std::string& path, bool withAlpha = true);
    SDL_Window* window() const { return window_; }

private:
    void frame(float dt);
    // The Director's statistics switch shows frame rate, draw calls and quads in the title.
    void showStats(bool on, float dt);
    void pumpEvents();
    void handle(const SDL_Event& e);
    void updateFrameSize();
    // A window coordinate (SDL points, y down) as a design point.
    Vec2 toDesign(float windowX, float windowY) const;

    HostOptions options_;
    GLView view_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Application* app_ = nullptr;
    std::map<long long, int> fingers_;  // SDL finger id → touch id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool background_ = false;
    bool quit_ = false;
    bool statsShown_ = false;
    float statsTime_ = 0;
    int statsFrames_ = 0;
};

}  // namespace engine
