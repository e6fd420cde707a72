// The frames, screenshots and session end that both hosts share.
#include "engine/host/HostBase.h"

#include "engine/base/Ref.h"
#include "engine/base/TaskQueue.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

// Runs the frames and the orderly end of a session for the hosts derived from it. After attach(),
// run() and step() pass each frame through frame(), which either records the caller's dt or, in a
// replay, takes dt and input from the SessionLog, and then calls Director::mainLoop(). Live and
// replayed touches meet in dispatchTouch(). renderer_ marks the session: attach() creates it and
// close() releases it last. The caches are emptied at both ends, so that no texture outlives its
// context or enters a new one.
void dropCaches() {
    SpriteFrameCache::instance().removeAllSpriteFrames();
    BitmapFont::purgeCache();
    TextureCache::instance().removeAllTextures();
}

void dispatchTouch(SessionLog::TouchPhase phase, int id, Vec2 point) {
    TouchDispatcher& touches = Director::getInstance()->getTouchDispatcher();
    switch (phase) {
        case SessionLog::TouchPhase::Began:
            touches.touchBegan(id, point);
            break;
        case SessionLog::TouchPhase::Moved:
            touches.touchMoved(id, point);
            break;
        case SessionLog::TouchPhase::Ended:
            touches.touchEnded(id, point);
            break;
        case SessionLog::TouchPhase::Cancelled:
            touches.touchCancelled(id);
            break;
    }
}

}  // namespace

bool HostBase::attach() {
    renderer_ = std::make_unique<Renderer>();
    // The invalid renderer stays in renderer_: isOpen() is then false, but close() still goes
    // through its steps and frees it.
    if (!renderer_->valid()) return false;
    // Whatever was cached before belongs to no context or to another one.
    dropCaches();
    Director* d = Director::getInstance();
    d->setOpenGLView(&view_);
    d->setRenderer(renderer_.get());
    // Works through the Director, so the view and the renderer have to be set on it first.
    syncViewport();
    if (options_.dialogs) {
        dialogs_ = DialogLayer::create(systemDialog());
        dialogs_->install();
    }
    return true;
}

void HostBase::syncViewport() {
    Director::getInstance()->syncView();
}

void HostBase::mouseInput(TouchPhase phase, Vec2 point) {
    // A press while the button is down, or anything else while it is up, fits nothing.
    const bool began = phase == TouchPhase::Began;
    // One comparison covers both cases: a second press gives true == true and a move with the
    // button up gives false == false, and both are dropped. A release while the button is down
    // gives false against true and passes.
    if (began == mouseDown_) return;
    if (phase != TouchPhase::Moved) mouseDown_ = began;
    dispatchTouch(phase, 0, point);
}

// Ids are not reused: with two fingers down as 1 and 2, lifting the first and putting it down
// again makes it 3. Events of a finger that is not in the map are ignored.
void HostBase::fingerInput(TouchPhase phase, long long finger, Vec2 point) {
    if (phase == TouchPhase::Began) {
        const int id = nextFinger_++;
        fingers_[finger] = id;
        dispatchTouch(phase, id, point);
        return;
    }
    const auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // Dispatched before the erase, since the id is read from the map entry.
    dispatchTouch(phase, it->second, point);
    if (phase != TouchPhase::Moved) fingers_.erase(it);
}

void HostBase::keyInput(DialogLayer::Key key, bool repeat) {
    if (!repeat && dialogs_ && dialogs_->keyPressed(key)) return;
    // A Return that no box takes ends here without effect.
    if (key == DialogLayer::Key::Escape) Director::getInstance()->dispatchBackKey();
}

// dt is passed by value, so a replay's logged dt reaches the Director while the caller still
// presents with its own.
bool HostBase::frame(float dt) {
    SessionLog& log = SessionLog::instance();
    Director* d = Director::getInstance();
    if (log.isReplaying()) {
        const std::optional<float> logged = log.replayFrame([this, d](const SessionLog::Input& in) {
            switch (in.kind) {
                case SessionLog::Input::Kind::Back:
                    d->dispatchBackKey();
                    break;
                case SessionLog::Input::Kind::Answer:
                    MessageBox::answerPending(in.yes);
                    break;
                case SessionLog::Input::Kind::Background:
                    // app_ is set only during run(); in a replay driven by step() these two
                    // reports are skipped.
                    if (app_) app_->applicationDidEnterBackground();
                    break;
                case SessionLog::Input::Kind::Foreground:
                    if (app_) app_->applicationWillEnterForeground();
                    break;
                case SessionLog::Input::Kind::Touch:
                    dispatchTouch(in.phase, in.id, in.point);
                    break;
            }
        });
        if (!logged) return false;
        dt = *logged;
    } else {
        log.recordFrame(dt);
    }
    d->mainLoop(dt);
    return true;
}

// Asked after each presented frame, so the loop ends with the frame that finished or failed the
// replay instead of starting another pass.
bool HostBase::replayStopped() {
    const SessionLog& log = SessionLog::instance();
    return log.isReplaying() && (log.finished() || !log.failure().empty());
}

void HostBase::step(int frames, float dt) {
    if (!isOpen()) return;
    Director* d = Director::getInstance();
    for (int i = 0; i < frames && !closeRequested() && !d->isEnded(); ++i) {
        if (!frame(dt)) return;
        presentFrame(dt);
        if (replayStopped()) return;
    }
}

int HostBase::run(Application& app) {
    if (!isOpen()) return 1;
    // Set before the launch, so that the application can already be reached while it starts; each
    // way out of run() clears it again.
    app_ = &app;
    if (!app.applicationDidFinishLaunching()) {
        app_ = nullptr;
        return 1;
    }
    Director* d = Director::getInstance();
    const uint64_t last = options_.maxFrames;
    bool owed = !options_.screenshotPath.empty();
    bool written = true;
    for (uint64_t n = 0; !closeRequested() && !d->isEnded() && (last == 0 || n < last); ++n) {
        const float dt = frameTime();
        if (!frame(dt)) break;
        // With maxFrames 3, n runs from 0 to 2 and the picture is taken at n = 2, before
        // presentFrame(). With maxFrames 0 this does not match, and the screenshot is left to the
        // code after the loop.
        if (owed && n + 1 == last) {
            written = saveScreenshot(options_.screenshotPath);
            owed = false;
        }
        presentFrame(dt);
        if (replayStopped()) break;
    }
    // Ended before its last frame, or run until closed: the screen as it was left.
    if (owed) written = saveScreenshot(options_.screenshotPath);
    app_ = nullptr;
    // A screenshot that could not be written outweighs the application's own status.
    return written ? app.exitStatus() : 1;
}

RefPtr<Image> HostBase::captureFrame() {
    return isOpen() ? renderer_->captureFrame() : RefPtr<Image>();
}

bool HostBase::saveScreenshot(const std::string& path, bool withAlpha) {
    const RefPtr<Image> image = captureFrame();
    if (!image) {
        logWrite(LogPriority::Error, "host", "no frame to write to " + path);
        return false;
    }
    return image->saveToFile(path, withAlpha);
}

// A second call finds renderer_ empty and returns, so a host may close early and again from its
// destructor.
void HostBase::close() {
    if (!renderer_) return;
    // The session's log ends with the session: what closing does is not part of it.
    SessionLog::instance().stop();
    // Nothing opens over a closing window: what is still open or opens now is answered below.
    if (dialogs_) {
        dialogs_->uninstall();
        dialogs_.reset();
    }
    // Owed answers first, while the pages their callbacks reach are still on stage.
    HttpClient::instance().cancelAll();
    MessageBox::closePending();
    TaskQueue& tasks = TaskQueue::mainThread();
    // Runs what the cancelled requests and closed questions have queued, before the scenes are
    // ended.
    tasks.runPending();
    Director* d = Director::getInstance();
    if (d->getRunningScene() || d->getSceneCount() > 0) {
        d->startAnimation();
        d->end();
        // The ending goes through one last frame of zero length, so no game time passes in it.
        // Without a running or stacked scene it is skipped.
        d->mainLoop(0);
    }
    // What the ending scenes posted on their way out, and any question they asked.
    MessageBox::closePending();
    tasks.runPending();
    // Detaches only what is still this host's own; another host may have attached its renderer and
    // view since.
    if (d->getRenderer() == renderer_.get()) d->setRenderer(nullptr);
    if (d->getOpenGLView() == &view_) d->setOpenGLView(nullptr);
    // Objects waiting in the pool are released while the renderer still exists, then the caches,
    // and the renderer last, since textures must go before the context that owns them.
    AutoreleasePool::instance().drain();
    dropCaches();
    renderer_.reset();
}

}  // namespace engine
