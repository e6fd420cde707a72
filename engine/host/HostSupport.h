// What the two hosts share: tying the Director to a view and a renderer, keeping the
// renderer's viewport on the view's mapping, and the orderly shutdown that leaves no engine
// object behind the GL context.
#pragma once

#include <string>

namespace engine {

class GLView;
class Renderer;

namespace host_support {

// Sets view and renderer on the Director, with empty texture, frame and font caches.
void attach(GLView& view, Renderer& renderer);
// The renderer draws design points where the view's policy puts them.
void syncViewport(const GLView& view, Renderer& renderer);
// Ends the Director if it still runs scenes, detaches view and renderer, and drops every
// cached texture, frame and font while the context that owns them is still current.
void shutDown(GLView& view, Renderer& renderer);
// Writes the current frame to `path` as PNG; false (logged) on failure.
bool saveScreenshot(Renderer& renderer, const std::string& path, bool withAlpha);

}  // namespace host_support
}  // namespace engine
