// The EGL teardown both EGL hosts share.
#include "engine/host/EglTeardown.h"

#include <EGL/egl.h>

namespace engine {

void releaseEgl(void* display, void* surface, void* context) {
    if (!display) return;
    const auto d = static_cast<EGLDisplay>(display);
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface) eglDestroySurface(d, static_cast<EGLSurface>(surface));
    if (context) eglDestroyContext(d, static_cast<EGLContext>(context));
}

}  // namespace engine
