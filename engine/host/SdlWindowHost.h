// SdlWindowHost: the desktop window. An SDL2 window with an OpenGL ES 2.0 context, resizable:
// on a resize the view gets the new frame size and its design-resolution policy is applied
// again. Input becomes touches in design points: the left mouse button is touch 0 (down,
// drag, up), SDL touch-screen fingers are touches 1, 2, ... Escape and the Android back key
// are the back key. Minimising the window sends the app to the background, restoring it
// brings it back. With the Director's statistics switch on, the title shows the frame rate,
// draw calls and quads. With HostOptions::dialogs, message boxes and questions are drawn in the
// frame; Return and Escape answer the box on screen (Escape is the back key otherwise), and
// SDL's system dialog shows a box the frame cannot draw. Sound plays through SDL2_mixer (unless
// HostOptions::mute; when no audio device opens, the silent output stays and the window still
// runs).
//
// A frame: Director::mainLoop(measured dt, clamped to 0.1 s, paced to the Director's frame
// interval), then the pending events are dispatched, then the frame is presented. Events run before
// the swap on purpose: a handler that captures the screen reads the frame that is on screen. With
// SDL's "offscreen" video driver the window is an EGL pbuffer, which is how tests run this host
// without a display.
#pragma once

#include <cstdint>

#include "engine/host/HostBase.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlWindowHost : public HostBase {
public:
    SdlWindowHost() = default;
    ~SdlWindowHost() override;

    bool open(const HostOptions& options) override;

    // Whether the window was closed (a quit event arrived).
    bool quitRequested() const { return quit_; }
    // The application that hears of minimising and restoring when step() runs the frames.
    void setApplication(Application* app) { app_ = app; }
    SDL_Window* window() const { return window_; }

private:
    float frameTime() override;
    void presentFrame(float dt) override;
    bool closeRequested() const override { return quit_; }
    DialogLayer::SystemDialog systemDialog() override;

    // The Director's statistics switch shows frame rate, draw calls and quads in the title.
    void showStats(bool on, float dt);
    void handle(const SDL_Event& e);
    void updateFrameSize();
    // A window coordinate (SDL points, y down) as a design point.
    Vec2 toDesign(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint64_t lastFrame_ = 0;  // performance counter at the start of the last frame of run()
    bool background_ = false;
    bool quit_ = false;
    bool statsShown_ = false;
    float statsTime_ = 0;
    int statsFrames_ = 0;
};

}  // namespace engine
