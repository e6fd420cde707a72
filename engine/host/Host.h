// Host: drives the engine on one platform. A host owns the drawing surface and the GLView,
// sets them (and its Renderer) on the Director, tells the Application that launching has
// finished, turns platform input into touches in design points (GLView::windowToDesign, then
// the TouchDispatcher), and calls Director::mainLoop(dt) once per frame until
// Director::isEnded() or the platform closes; it reports going to the background and back.
// The window host passes measured frame time (clamped), the headless host a fixed interval.
// Both are built on HostBase, which holds the frame loop and the orderly close they share.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class Application;
class GLView;

struct HostOptions {
    Size frameSize{1280, 768};  // pixels
    std::string title = "Tarvolo";
    uint64_t maxFrames = 0;      // 0: until the Director ends or the window closes
    std::string screenshotPath;  // when set, the last frame is written there as PNG
    bool mute = false;           // the window host keeps the silent output instead of the mixer
    // Message boxes and questions drawn in the frame (DialogLayer), for a player to answer.
    // Off, a message is only recorded and a question waits for MessageBox::answerPending().
    bool dialogs = false;
};

class Host {
public:
    virtual ~Host() = default;
    // Creates the surface and the view; false (reported) when the platform cannot.
    virtual bool open(const HostOptions& options) = 0;
    // Launches app and runs frames; returns the process exit status: 1 when the launch or the
    // screenshot fails, else the application's exitStatus().
    virtual int run(Application& app) = 0;
    virtual GLView& getView() = 0;
};

}  // namespace engine
