// EglHeadlessHost: renders offscreen into an EGL pbuffer, with no window and no display
// server. Mesa's software renderer is enough, so the game, its tests and screenshots run on
// any machine. The surfaceless platform is tried first (no display needed), then the default
// display.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class EglHeadlessHost {
public:
    // Creates the context and a pbuffer of width × height pixels; check valid().
    EglHeadlessHost(int width, int height);
    ~EglHeadlessHost();
    EglHeadlessHost(const EglHeadlessHost&) = delete;
    EglHeadlessHost& operator=(const EglHeadlessHost&) = delete;

    bool valid() const { return renderer_ != nullptr && renderer_->valid(); }
    Renderer* renderer() const { return renderer_.get(); }
    Size framebufferSize() const { return size_; }
    // A new pbuffer of the given size (the old picture is gone).
    bool resize(int width, int height);

private:
    bool createSurface(int width, int height);

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    Size size_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
