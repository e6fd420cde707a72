// The web page host: emscripten's EGL on the canvas, html5 events, the page's frames.
#include "engine/host/BrowserHost.h"

#include <EGL/egl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/host/EglTeardown.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/services/SaveSync.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

// Runs the game on a page's canvas by turning browser callbacks into calls on one BrowserHost.
// open() sets up EGL, sizes the view and only then registers the event handlers. run() launches
// the application and leaves a frame callback with the browser, which calls tick() until the
// Director ends or a replay stops. Input arrives in CSS pixels and goes through toDesign() before
// it is passed on. The session log decides between live and replay behaviour, both for the canvas
// size and for how many steps a tick takes.
constexpr const char* kTag = "host";
constexpr const char* kCanvas = "#canvas";
// A tab that was in the background comes back as one slow frame, not a jump in game time.
constexpr float kMaxFrameTime = 0.1f;
// A replay's frames in one animation frame: about one display interval of work, in ms.
constexpr double kReplayBudget = 15;

// The pointer is the `this` that open() and run() register with each callback.
BrowserHost& hostOf(void* user) {
    return *static_cast<BrowserHost*>(user);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // Only the primary button presses and releases. Moves skip the test, because a move is not
    // caused by a button and its button field says nothing useful.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    using Phase = SessionLog::TouchPhase;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Began
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::Ended
                                                           : Phase::Moved;
    hostOf(user).mouse(phase, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    using Phase = SessionLog::TouchPhase;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Began
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Moved
                        : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::Ended
                                                             : Phase::Cancelled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list holds the fingers that merely rest on the screen too. When a second finger
        // lands beside a first, the event lists two touches but only the new one is changed;
        // without this test the first would begin twice.
        if (!t.isChanged) continue;
        hostOf(user).touch(phase, t.identifier, static_cast<float>(t.targetX),
                           static_cast<float>(t.targetY));
    }
    // Taken here, the touch does not also scroll the page or come back as a mouse click.
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    const bool back = std::strcmp(e->key, "Escape") == 0;
    // Alt+Enter is left to the browser, as is every key other than Escape and plain Enter.
    const bool enter = std::strcmp(e->key, "Enter") == 0 && !e->altKey;
    if (!back && !enter) return EM_FALSE;
    hostOf(user).key(enter ? DialogLayer::Key::Return : DialogLayer::Key::Escape, e->repeat != 0);
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    hostOf(user).visibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
    hostOf(user).updateFrameSize();
    return EM_FALSE;
}

// The page may want to know when the game has drawn (a loading text goes, a test measures).
EM_JS(void, tellFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

void onFrame(void* user) {
    hostOf(user).tick();
}

}  // namespace

bool BrowserHost::open(const HostOptions& options) {
    if (display_) {
        logWrite(LogPriority::Error, kTag, "browser host opened twice");
        return false;
    }
    options_ = options;
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        logWrite(LogPriority::Error, kTag, "browser host: no WebGL");
        return false;
    }
    // Kept before the later steps, so that the destructor can release the display even when one of
    // them fails. From here on a second open() is refused.
    display_ = display;
    // No alpha in the drawing buffer: the page behind the canvas must not show through.
    const EGLint configAttribs[] = {EGL_RED_SIZE,   8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE,    8,
                                    EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 0, EGL_STENCIL_SIZE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is tested as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        logWrite(LogPriority::Error, kTag, "browser host: no WebGL configuration");
        return false;
    }
    surface_ = eglCreateWindowSurface(display, config, 0, nullptr);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, static_cast<EGLSurface>(surface_),
                        static_cast<EGLSurface>(surface_), static_cast<EGLContext>(context_))) {
        logWrite(LogPriority::Error, kTag, "browser host: cannot create a WebGL 1 context");
        return false;
    }
    updateFrameSize();
    if (!attach()) return false;
    if (!options.mute) AudioEngine::instance().useWebAudio();
    // Handlers are registered after the last step that can fail, so a host whose open() failed
    // receives no events.
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    return true;
}

// A canvas has two sizes: its drawing buffer in device pixels and its CSS size on the page. A live
// game derives the buffer from the page's layout: 800 CSS pixels at a ratio of 1.5 give 1200. A
// replay goes the other way: a recorded width of 1280 at a ratio of 2 is shown 640 CSS pixels
// wide.
void BrowserHost::updateFrameSize() {
    const double ratio = emscripten_get_device_pixel_ratio();
    if (SessionLog::instance().isReplaying()) {
        // The recording's pixels, one for one: its frames only match at its size.
        const Size size = options_.frameSize;
        emscripten_set_canvas_element_size(kCanvas, static_cast<int>(size.width),
                                           static_cast<int>(size.height));
        emscripten_set_element_css_size(kCanvas, size.width / ratio, size.height / ratio);
        view_.setFrameSize(size);
        if (isOpen()) syncViewport();
        return;
    }
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const int w = static_cast<int>(std::lround(cssWidth * ratio));
    const int h = static_cast<int>(std::lround(cssHeight * ratio));
    // A canvas without a layout size, such as a hidden one, keeps the previous frame size.
    if (w <= 0 || h <= 0) return;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    view_.setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
    if (isOpen()) syncViewport();
}

// Scales by the measured frame and CSS sizes, not by the device pixel ratio, so it follows
// whatever size the canvas has now. With a 1200 pixel frame shown 800 wide, x = 200 becomes frame
// pixel 300, which the view then maps to design points. The floor of 1 prevents a division by
// zero.
Vec2 BrowserHost::toDesign(float cssX, float cssY) const {
    double cssWidth = 1, cssHeight = 1;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const Size frame = view_.getFrameSize();
    return view_.windowToDesign(
        {cssX * frame.width / static_cast<float>(std::max(cssWidth, 1.0)),
         cssY * frame.height / static_cast<float>(std::max(cssHeight, 1.0))});
}

void BrowserHost::mouse(TouchPhase phase, float cssX, float cssY) {
    mouseInput(phase, toDesign(cssX, cssY));
}

void BrowserHost::touch(TouchPhase phase, long identifier, float cssX, float cssY) {
    fingerInput(phase, identifier, toDesign(cssX, cssY));
}

void BrowserHost::visibility(bool hidden) {
    // A repeated state returns before it reaches the session log. When the log answers false,
    // background_ stays as it was and the application hears nothing.
    if (hidden == background_ || !SessionLog::instance().appState(hidden)) return;
    background_ = hidden;
    if (!app_) return;
    if (hidden) {
        app_->applicationDidEnterBackground();
        // What the last frames and the background save wrote goes to storage now.
        SaveSync::instance().setHidden(true);
    } else {
        SaveSync::instance().setHidden(false);
        app_->applicationWillEnterForeground();
    }
}

// Returns 0 as soon as the loop is registered, not when the game is over, so the host and the
// application must outlive this call. A result of 1 means that nothing was started.
int BrowserHost::run(Application& app) {
    if (!isOpen() || running_) return 1;
    app_ = &app;
    if (!app.applicationDidFinishLaunching()) {
        app_ = nullptr;
        return 1;
    }
    running_ = true;
    // 0 frames per second: the page's own animation frames pace the game.
    emscripten_set_main_loop_arg(onFrame, this, 0, EM_FALSE);
    return 0;
}

// Seconds since the previous call, and 0 for the first, which has nothing to measure from. A 16 ms
// gap gives 0.016; a 5 s gap is cut to 0.1.
float BrowserHost::frameTime() {
    const double now = emscripten_get_now();
    const double last = lastFrame_;
    lastFrame_ = now;
    if (last == 0) return 0;
    return std::min(kMaxFrameTime, static_cast<float>((now - last) / 1000));
}

void BrowserHost::tick() {
    Director* d = Director::getInstance();
    if (SessionLog::instance().isReplaying()) {
        const double start = emscripten_get_now();
        // The budget is checked after each step, so at least one runs however slow it is. Steps of
        // 4 ms give four per tick: 12 ms is still under the budget, 16 ms is not.
        do {
            step();  // the log's dt
        } while (!d->isEnded() && !replayStopped() && emscripten_get_now() - start < kReplayBudget);
    } else if (!d->isEnded()) {
        step(1, frameTime());
    }
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        tellFirstFrame();
    }
    // Checked after stepping, so a game that ended in this tick stops now and not one animation
    // frame later.
    if (d->isEnded() || replayStopped()) stop();
}

void BrowserHost::stop() {
    emscripten_cancel_main_loop();
    running_ = false;
    // The screenshot must come before close(), while the host can still read the picture.
    if (!options_.screenshotPath.empty()) saveScreenshot(options_.screenshotPath);
    close();
    app_ = nullptr;
    // Called last, with the loop cancelled, the host closed and app_ cleared, so the callback
    // meets no half-stopped state.
    if (onStop_) onStop_();
}

BrowserHost::~BrowserHost() {
    // The loop holds a bare pointer to this host, so it must be cancelled before the object goes.
    // After stop() running_ is already false and this is skipped.
    if (running_) emscripten_cancel_main_loop();
    close();
    releaseEgl(display_, surface_, context_);
}

}  // namespace engine
