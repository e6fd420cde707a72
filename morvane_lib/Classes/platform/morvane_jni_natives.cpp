// The native methods of the bridge class and of the renderer.
#include "morvane_jni_natives.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/GLView.h"
#include "engine/director/Director.h"
#include "engine/host/ApplicationFactory.h"
#include "engine/host/HostSupport.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"
#include "morvane_jni.h"
#include "morvane_log.h"
#include "morvane_platform.h"
#include "morvane_text.h"

namespace {

// What the app's surface drives: made by the first nativeInit, kept for the process (the
// activity keeps its GL context across pauses).
struct Surface {
    engine::GLView view;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Application> app;
    std::chrono::steady_clock::time_point lastFrame;
};

Surface& surface() {
    static Surface s;
    return s;
}

// A long stall (the app was stopped, a slow first frame) is one long frame, not a jump in time.
constexpr float kMaxFrameTime = 0.1f;

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_init(JNIEnv* env, jobject, jobject bridge) {
    __zq_android_set_ravavad(env, bridge);
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_pauseGame(JNIEnv*, jobject) {
    engine::Director::getInstance()->pause();
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_resumeGame(JNIEnv*, jobject) {
    engine::Director::getInstance()->resume();
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_neverRate(JNIEnv*, jobject) {
    __zq_platform_never_rate();
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                        jint height) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView()) return;
    Surface& s = surface();
    s.renderer = std::make_unique<engine::Renderer>();
    if (!s.renderer->valid()) {
        // No usable GL context: nothing is attached, so the next call tries again.
        engine::logWrite(engine::LogPriority::Error, "JNI", "the GL context cannot draw");
        s.renderer.reset();
        return;
    }
    s.view.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    engine::host_support::attach(s.view, *s.renderer);
    s.app = engine::createApplication();
    s.lastFrame = std::chrono::steady_clock::now();
    s.app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeRender(JNIEnv*, jclass) {
    Surface& s = surface();
    if (!s.app) return;
    const auto now = std::chrono::steady_clock::now();
    const float dt =
        std::min(kMaxFrameTime, std::chrono::duration<float>(now - s.lastFrame).count());
    s.lastFrame = now;
    engine::host_support::syncViewport(s.view, *s.renderer);
    engine::Director::getInstance()->mainLoop(dt);
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeTouch(JNIEnv*, jclass,
                                                                         jint action, jint id,
                                                                         jfloat x, jfloat y) {
    if (!surface().app) return;
    engine::TouchDispatcher& touches = engine::Director::getInstance()->getTouchDispatcher();
    const engine::Vec2 point = surface().view.windowToDesign({x, y});
    switch (action) {
        case kTouchBegan:
            touches.touchBegan(id, point);
            break;
        case kTouchMoved:
            touches.touchMoved(id, point);
            break;
        case kTouchEnded:
            touches.touchEnded(id, point);
            break;
        case kTouchCancelled:
            touches.touchCancelled(id);
            break;
        default:
            break;
    }
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (surface().app) surface().app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeOnResume(JNIEnv*, jclass) {
    Surface& s = surface();
    if (!s.app) return;
    // The time spent in the background is not a frame.
    s.lastFrame = std::chrono::steady_clock::now();
    s.app->applicationWillEnterForeground();
}

}  // extern "C"
