// The SDL2 window host.
#include "engine/host/SdlWindowHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

// Opens a desktop window with a GL ES 2.0 context and feeds SDL events to the engine as
// design-point touches, back keys and background changes. open() builds things in a fixed order:
// video, GL attributes, window, context, frame size, attach, then sound. After that each frame
// takes its time step from frameTime() and ends in presentFrame(), which drains the event queue
// through handle() and swaps the buffers. Pointer positions pass through the view, so
// updateFrameSize() must keep its frame size current. The destructor takes everything down in
// reverse dependency order.
constexpr const char* kTag = "host";
// A stall (a debugger, a drag of the window) is one slow frame, not a jump in game time.
constexpr float kMaxFrameTime = 0.1f;

// SDL's video and its GL library start once and stay for the process: unloading the GL driver
// when the last window closes would drop the driver's own allocations on the floor, and a
// later window would load it all again.
bool startVideo() {
    // The static initialiser runs once, so a failed start is remembered too: later calls return
    // false without trying again.
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 &&
                                SDL_GL_LoadLibrary(nullptr) == 0;
    return started;
}

}  // namespace

bool SdlWindowHost::open(const HostOptions& options) {
    // A host opens one window in its life; window_ is set from the first successful creation until
    // the destructor.
    if (window_) {
        logWrite(LogPriority::Error, kTag, "window host opened twice");
        return false;
    }
    // Kept because showStats() builds its titles from the plain one and puts that back when the
    // statistics go off.
    options_ = options;
    // Touches and the mouse are separate inputs here; SDL would otherwise echo one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!startVideo()) {
        logWrite(LogPriority::Error, kTag, std::string("SDL video: ") + SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(std::lround(options.frameSize.width)),
                         static_cast<int>(std::lround(options.frameSize.height)),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        logWrite(LogPriority::Error, kTag, std::string("SDL window: ") + SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) {
        logWrite(LogPriority::Error, kTag, std::string("GL ES 2.0 context: ") + SDL_GetError());
        return false;
    }
    context_ = context;
    // Asks for vsync. The result is not checked, since frameTime() paces the loop by itself when
    // the swap does not block.
    SDL_GL_SetSwapInterval(1);
    // The view needs the real drawable size before attach() ties it to the Director; the size
    // asked for may not be the one granted.
    updateFrameSize();
    if (!attach()) return false;
    // Without a sound device the game still runs, silent (the reason is logged).
    if (!options.mute) AudioEngine::instance().useSdlMixer();
    return true;
}

void SdlWindowHost::updateFrameSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A drawable without area keeps the last good frame size, so the view's mapping never has to
    // deal with a zero width or height.
    if (w > 0 && h > 0) view_.setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
    // open() calls this before attach(), when there is no viewport to bring up to date yet.
    if (isOpen()) syncViewport();
}

Vec2 SdlWindowHost::toDesign(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size frame = view_.getFrameSize();
    // Mouse events count in window points, while the view expects frame pixels. With an 800-point
    // window over a 1600-pixel frame, x = 100 becomes 100 * 1600 / 800 = 200 before the view maps
    // it. The max with 1 keeps a window of zero size from dividing by zero.
    return view_.windowToDesign({windowX * frame.width / static_cast<float>(std::max(ww, 1)),
                                 windowY * frame.height / static_cast<float>(std::max(wh, 1))});
}

void SdlWindowHost::handle(const SDL_Event& e) {
    const Size frame = view_.getFrameSize();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                updateFrameSize();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background_ &&
                       SessionLog::instance().appState(true)) {
                // The flag changes only when appState() agrees, and it is tested before that call.
                // Repeated minimise events therefore reach neither the log nor the application,
                // and a restore is passed on only after a minimise that was.
                background_ = true;
                if (app_) app_->applicationDidEnterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && background_ &&
                       SessionLog::instance().appState(false)) {
                background_ = false;
                if (app_) app_->applicationWillEnterForeground();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseInput(
                    e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                    toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion goes on whether or not the button is down; telling a drag from a hover is
            // left to mouseInput().
            mouseInput(TouchPhase::Moved,
                       toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // SDL gives finger positions as fractions of the window, so scaling by the frame size
            // yields frame pixels directly, without the step through window points that the mouse
            // needs.
            fingerInput(
                e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                             : TouchPhase::Ended,
                static_cast<long long>(e.tfinger.fingerId),
                view_.windowToDesign({e.tfinger.x * frame.width, e.tfinger.y * frame.height}));
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool back = key == SDLK_ESCAPE || key == SDLK_AC_BACK;
            // Alt+Return is the full-screen switch; a held key does not answer box after box.
            const bool enter =
                (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) == 0;
            if (back || enter)
                keyInput(enter ? DialogLayer::Key::Return : DialogLayer::Key::Escape,
                         e.key.repeat != 0);
            break;
        }
        default:
            break;
    }
}

float SdlWindowHost::frameTime() {
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    // Zero means no frame has been timed yet: the first one has no predecessor to measure from and
    // gets a step of 0.
    if (lastFrame_ == 0) {
        lastFrame_ = now;
        return 0;
    }
    // Without vsync (or minimised) the loop would spin: wait out the frame interval.
    const double wait = Director::getInstance()->getAnimationInterval() -
                        static_cast<double>(now - lastFrame_) / frequency;
    if (wait > 0.001) {
        // The cast cuts to whole milliseconds, so the request never exceeds the time left: at an
        // interval of 16.7 ms with 10 ms gone, 6.7 ms remain and the delay is 6 ms.
        SDL_Delay(static_cast<uint32_t>(wait * 1000));
        now = SDL_GetPerformanceCounter();
    }
    const auto dt = static_cast<float>(static_cast<double>(now - lastFrame_) / frequency);
    // The full time is booked here although the result is clamped, so a stall of 3 s yields one
    // step of 0.1 s and the rest is dropped, not caught up later.
    lastFrame_ = now;
    return std::min(kMaxFrameTime, dt);
}

void SdlWindowHost::presentFrame(float dt) {
    showStats(Director::getInstance()->isDisplayStats(), dt);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    SDL_GL_SwapWindow(window_);
}

void SdlWindowHost::showStats(bool on, float dt) {
    if (!on) {
        // The title is restored once, on the first frame after the switch goes off; later frames
        // find statsShown_ false.
        if (statsShown_) SDL_SetWindowTitle(window_, options_.title.c_str());
        statsShown_ = false;
        return;
    }
    statsTime_ += dt;
    ++statsFrames_;
    // Twice a second is readable; every frame would flicker.
    if (statsShown_ && statsTime_ < 0.5f) return;
    const FrameStats& f = renderer()->lastFrame();
    const std::string title =
        options_.title + " - " +
        std::to_string(std::lround(statsFrames_ / std::max(statsTime_, 1e-3f))) + " fps, " +
        std::to_string(f.drawCalls) + " draw calls, " + std::to_string(f.quads) + " quads";
    SDL_SetWindowTitle(window_, title.c_str());
    statsShown_ = true;
    statsTime_ = 0;
    statsFrames_ = 0;
}

DialogLayer::SystemDialog SdlWindowHost::systemDialog() {
    return [this](const MessageBox::Box& box) -> std::optional<bool> {
        std::vector<SDL_MessageBoxButtonData> buttons;
        // Return takes the first button and Escape the last, as in the frame's own boxes.
        for (size_t i = 0; i < box.buttons.size(); ++i) {
            Uint32 flags = 0;
            if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i + 1 == box.buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            // The button id is its index, which the result is compared with below. The text
            // pointers refer to the box's own strings, which must stay in place until the dialog
            // returns. A box with one button gets both key flags, so Return and Escape both answer
            // it with true.
            buttons.push_back({flags, static_cast<int>(i), box.buttons[i].c_str()});
        }
        const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                                      window_,
                                      box.title.c_str(),
                                      box.text.c_str(),
                                      static_cast<int>(buttons.size()),
                                      buttons.data(),
                                      nullptr};
        int button = -1;
        if (SDL_ShowMessageBox(&data, &button) != 0) {
            logWrite(LogPriority::Warn, kTag,
                     std::string("cannot show the system dialog: ") + SDL_GetError());
            // No value means that no dialog was shown, which the caller can tell from false, an
            // answer other than the first button.
            return std::nullopt;
        }
        // Closing it by its window button gives -1: not the first button.
        return button == 0;
    };
}

SdlWindowHost::~SdlWindowHost() {
    // The mixer goes with the window.
    close();
    AudioEngine& audio = AudioEngine::instance();
    if (audio.isUsingSdlMixer()) audio.useNullOutput();
    // The context goes before the window it was made for, and both outlast close(), so the
    // engine's shutdown still finds them.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

}  // namespace engine
