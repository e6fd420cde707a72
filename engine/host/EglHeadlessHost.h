// EglHeadlessHost: renders offscreen into an EGL pbuffer, with no window and no display
// server. Mesa's software renderer is enough, so the game, its tests and screenshots run on
// any machine. The surfaceless platform is tried first (no display needed), then the default
// display.
//
// run() launches the application and runs frames of a fixed 1/60 s (maxFrames of them, or
// until the Director ends), then writes the screenshot if one was asked for. Tests and tools
// may instead open the host and call step() themselves. Nothing is presented: no message box,
// no sound (the audio engine keeps its silent, recording output), questions stay pending for a
// test to answer. Closing (the destructor) ends the session as HostBase describes.
#pragma once

#include "engine/host/HostBase.h"

namespace engine {

class EglHeadlessHost : public HostBase {
public:
    EglHeadlessHost() = default;
    ~EglHeadlessHost() override;

    bool open(const HostOptions& options) override;
    // A new pbuffer of that many pixels; the view's policy is applied to the new frame size.
    bool resize(Size frame);

private:
    bool createSurface(int width, int height);

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace engine
