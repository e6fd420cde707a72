// EglHeadlessHost: renders offscreen into an EGL pbuffer, with no window and no display
// server. Mesa's software renderer is enough, so the game, its tests and screenshots run on
// any machine. The surfaceless platform is tried first (no display needed), then the default
// display.
//
// run() launches the application and runs frames of a fixed 1/60 s (maxFrames of them, or
// until the Director ends), then writes the screenshot if one was asked for. Tests and tools
// may instead open the host and call step() themselves. Closing (the destructor) ends the
// Director and drops the caches while the context is still current.
#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/GLView.h"
#include "engine/host/Host.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class EglHeadlessHost : public Host {
public:
    static constexpr float kFrame = 1.f / 60;

    EglHeadlessHost() = default;
    ~EglHeadlessHost() override;
    EglHeadlessHost(const EglHeadlessHost&) = delete;
    EglHeadlessHost& operator=(const EglHeadlessHost&) = delete;

    bool open(const HostOptions& options) override;
    int run(Application& app) override;
    GLView& getView() override { return view_; }

    bool isOpen() const { return renderer_ != nullptr && renderer_->valid(); }
    Renderer* renderer() const { return renderer_.get(); }
    // Runs `frames` frames of kFrame seconds.
    void step(int frames = 1);
    // A new pbuffer of that many pixels; the view's policy is applied to the new frame size.
    bool resize(Size frame);
    RefPtr<Image> captureFrame();
    bool saveScreenshot(const std::string& path, bool withAlpha = true);

private:
    bool createSurface(int width, int height);

    HostOptions options_;
    GLView view_;
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
