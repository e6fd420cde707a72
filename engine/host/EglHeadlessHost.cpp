// EGL set-up of the headless host.
#include "engine/host/EglHeadlessHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Every host of the process shares the one display; the last to go terminates it.
int g_liveDisplays = 0;

EGLDisplay openDisplay() {
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (ext && std::string(ext).find("EGL_MESA_platform_surfaceless") != std::string::npos) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

EglHeadlessHost::EglHeadlessHost(int width, int height) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        logWrite(LogPriority::Error, "render", "headless host: no EGL display");
        return;
    }
    display_ = display;
    ++g_liveDisplays;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        logWrite(LogPriority::Error, "render", "headless host: no RGBA8 pbuffer config for GL ES 2.0");
        return;
    }
    config_ = config;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        logWrite(LogPriority::Error, "render", "headless host: cannot create a GL ES 2.0 context");
        return;
    }
    context_ = context;
    if (!createSurface(width, height)) return;
    renderer_ = std::make_unique<Renderer>();
    renderer_->setViewport(size_, {1, 1}, {});
}

bool EglHeadlessHost::createSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        logWrite(LogPriority::Error, "render", "headless host: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    EGLDisplay display = display_;
    const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, static_cast<EGLConfig>(config_), attribs);
    if (surface == EGL_NO_SURFACE) {
        logWrite(LogPriority::Error, "render", "headless host: cannot create a pbuffer of " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    if (!eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(context_))) {
        eglDestroySurface(display, surface);
        logWrite(LogPriority::Error, "render", "headless host: cannot make the context current");
        return false;
    }
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    surface_ = surface;
    size_ = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool EglHeadlessHost::resize(int width, int height) {
    if (!context_ || !createSurface(width, height)) return false;
    if (renderer_) renderer_->setViewport(size_, renderer_->scale(), renderer_->origin());
    return true;
}

EglHeadlessHost::~EglHeadlessHost() {
    renderer_.reset();
    if (!display_) return;
    EGLDisplay display = display_;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    if (--g_liveDisplays == 0) eglTerminate(display);
}

}  // namespace engine
