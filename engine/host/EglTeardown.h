// releaseEgl(): the end of an EGL host's context, shared by the headless host and the browser's.
//
// The host calls it last, after HostBase::close() has run with the context still current: the
// context is made not current, then the surface and the context are destroyed. The display
// stays initialised: every host of the process shares it, and on the desktop terminating it
// unloads the driver, whose last allocations would then show up as leaks. Handles are opaque
// (EGLDisplay, EGLSurface, EGLContext) so that the hosts' headers need no EGL header; a null
// display (the host never opened) does nothing, a null surface or context is skipped.
#pragma once

namespace engine {

void releaseEgl(void* display, void* surface, void* context);

}  // namespace engine
