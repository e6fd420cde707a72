// Shared host plumbing.
#include "engine/host/HostSupport.h"

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/Log.h"

namespace engine::host_support {

namespace {

// Ties the Director singleton to one view and one renderer, and unties it again. attach() empties
// the caches, sets both pointers and syncs the viewport; shutDown() ends the scenes, clears the
// pointers and empties the same caches, so both ends of a host's life go through this helper.
void dropCaches() {
    SpriteFrameCache::instance().removeAllSpriteFrames();
    BitmapFont::purgeCache();
    TextureCache::instance().removeAllTextures();
}

}  // namespace

void attach(GLView& view, Renderer& renderer) {
    // Whatever was cached before belongs to no context or to another one.
    dropCaches();
    Director* d = Director::getInstance();
    d->setOpenGLView(&view);
    d->setRenderer(&renderer);
    syncViewport(view, renderer);
}

void syncViewport(const GLView& view, Renderer& renderer) {
    renderer.setViewport(view.getFrameSize(), {view.getScaleX(), view.getScaleY()},
                         view.getViewPortRect().origin);
}

void shutDown(GLView& view, Renderer& renderer) {
    Director* d = Director::getInstance();
    if (d->getRunningScene() || d->getSceneCount() > 0) {
        d->startAnimation();
        d->end();
        d->mainLoop(0);
    }
    // Each pointer is cleared only while it still names this host's object, so a host that closes
    // after another one has attached leaves the newer one in place.
    if (d->getRenderer() == &renderer) d->setRenderer(nullptr);
    if (d->getOpenGLView() == &view) d->setOpenGLView(nullptr);
    // The pool is drained before the caches are emptied, so references still waiting in it are
    // given up first.
    AutoreleasePool::instance().drain();
    dropCaches();
}

bool saveScreenshot(Renderer& renderer, const std::string& path, bool withAlpha) {
    const RefPtr<Image> frame = renderer.captureFrame();
    if (!frame) {
        logWrite(LogPriority::Error, "host", "no frame to write to " + path);
        return false;
    }
    return frame->saveToFile(path, withAlpha);
}

}  // namespace engine::host_support
