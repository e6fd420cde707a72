// EGL set-up of the headless host.
#include "engine/host/EglHeadlessHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cmath>
#include <string>

#include "engine/host/EglTeardown.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Brings up an offscreen OpenGL ES 2.0 context in stages: display, config, context, pbuffer, then
// HostBase::attach() for the renderer. Each handle is stored in its member once its stage
// succeeds, so open() can give up at any stage and the destructor still releases what was made.
// createSurface() serves both open() and resize(); a resize replaces the pbuffer and keeps config
// and context.
constexpr const char* kTag = "host";

// Returns a display that is already initialised, or EGL_NO_DISPLAY. A failure at any step of the
// surfaceless attempt falls through to the default display. The query on EGL_NO_DISPLAY yields
// null where EGL has no client extensions, hence the null check before the search.
EGLDisplay openDisplay() {
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (ext && std::string(ext).find("EGL_MESA_platform_surfaceless") != std::string::npos) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

// Once a display has been found, a later call is refused even if this one fails further on; only a
// failure to find a display leaves display_ null.
bool EglHeadlessHost::open(const HostOptions& options) {
    if (display_) {
        logWrite(LogPriority::Error, kTag, "headless host opened twice");
        return false;
    }
    options_ = options;
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        logWrite(LogPriority::Error, kTag, "headless host: no EGL display");
        return false;
    }
    display_ = display;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so a count of 0 has to be checked
    // separately.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        logWrite(LogPriority::Error, kTag, "headless host: no RGBA8 pbuffer config for GL ES 2.0");
        return false;
    }
    config_ = config;
    // Must come before eglCreateContext, which creates a context for the API currently bound.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        logWrite(LogPriority::Error, kTag, "headless host: cannot create a GL ES 2.0 context");
        return false;
    }
    context_ = context;
    const auto w = static_cast<int>(std::lround(options.frameSize.width));
    const auto h = static_cast<int>(std::lround(options.frameSize.height));
    // Leaves the context current, as attach() requires.
    if (!createSurface(w, h)) return false;
    view_.setFrameSize(options.frameSize);
    return attach();
}

// The new pbuffer is made current before the old one is destroyed, so a failure on the way leaves
// surface_ as it was.
bool EglHeadlessHost::createSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        logWrite(LogPriority::Error, kTag,
                 "headless host: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    EGLDisplay display = display_;
    const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, static_cast<EGLConfig>(config_), attribs);
    if (surface == EGL_NO_SURFACE) {
        logWrite(LogPriority::Error, kTag,
                 "headless host: cannot create a pbuffer of " + std::to_string(width) + "x" +
                     std::to_string(height));
        return false;
    }
    if (!eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(context_))) {
        eglDestroySurface(display, surface);
        logWrite(LogPriority::Error, kTag, "headless host: cannot make the context current");
        return false;
    }
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    surface_ = surface;
    return true;
}

// The view learns the new size only after the pbuffer exists, so a failed resize does not change
// the view's mapping.
bool EglHeadlessHost::resize(Size frame) {
    if (!isOpen() || !createSurface(static_cast<int>(std::lround(frame.width)),
                                    static_cast<int>(std::lround(frame.height)))) {
        return false;
    }
    view_.setFrameSize(frame);
    syncViewport();
    return true;
}

// close() has to run first, because it frees the renderer and the textures while the context is
// still current.
EglHeadlessHost::~EglHeadlessHost() {
    close();
    releaseEgl(display_, surface_, context_);
}

}  // namespace engine
