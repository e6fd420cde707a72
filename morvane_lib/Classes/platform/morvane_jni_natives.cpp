// The native methods of the bridge class and of the renderer.
#include "morvane_jni_natives.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/director/Director.h"
#include "engine/host/ApplicationFactory.h"
#include "engine/host/HostBase.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "morvane_ad.h"
#include "morvane_jni.h"
#include "morvane_log.h"
#include "morvane_platform.h"
#include "morvane_text.h"

namespace engine {
// A weak reference: every program that links the library gets these natives, but only the app's
// own library (and the bridge's test) has an application to create, and a weak reference does
// not pull the game's application object into the others.
[[gnu::weak]] std::unique_ptr<Application> createApplication();
}  // namespace engine

namespace {

// The app's surface as a host: Java owns the GL context and asks for each frame. It never
// closes: the context goes with the process.
class JavaSurfaceHost final : public engine::HostBase {
public:
    bool open(const engine::HostOptions& options) override {
        options_ = options;
        view_.setFrameSize(options.frameSize);
        return attach();
    }
};

// What the app's surface drives: made by the first nativeInit, kept for the process (the
// activity keeps its GL context across pauses).
struct Surface {
    JavaSurfaceHost host;
    std::unique_ptr<engine::Application> app;
    std::chrono::steady_clock::time_point lastFrame;
};

Surface& surface() {
    // Never destroyed: the app's process ends without running its clean-ups, and the renderer
    // must not outlive the engine's own statics at a normal exit either.
    static Surface* s = new Surface;
    return *s;
}

// A long stall (the app was stopped, a slow first frame) is one long frame, not a jump in time.
constexpr float kMaxFrameTime = 0.1f;

jstring adValue(JNIEnv* env, const std::string& value) {
    return __zq_jni_new_string(env, zq_utf8_to_wchar(value));
}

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

JNIEXPORT jstring JNICALL Java_org_tarvolo_game_RaVavad_getAdmobID(JNIEnv* env, jobject) {
    call_zq_callback();
    return adValue(env, zq_ad_get_admob_id());
}

JNIEXPORT jstring JNICALL Java_org_tarvolo_game_RaVavad_getAdmobSign(JNIEnv* env, jobject) {
    call_zq_callback();
    if (zq_ad_get_admob_id().empty() || zq_ad_get_admob_sign().empty()) {
        zq_msg_utf8("call zq_set_android_admob() first", "%s", "call zq_set_android_admob() first");
    }
    return adValue(env, zq_ad_get_admob_sign());
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_cached(JNIEnv*, jobject, jint first) {
    zq_ad_set_cached(first);
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                            jstring resourceDir,
                                                                            jstring writableDir) {
    engine::FileUtils& files = engine::FileUtils::instance();
    // A new surface (after the context was lost) sets the same paths again.
    files.clearSearchPaths();
    files.addSearchPath(zq_wchar_to_utf8(__zq_jni_get_string(env, resourceDir)));
    files.setWritablePath(zq_wchar_to_utf8(__zq_jni_get_string(env, writableDir)));
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                        jint height) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView()) return;
    if (!engine::createApplication) {
        engine::logWrite(engine::LogPriority::Error, "JNI", "this program has no application");
        return;
    }
    Surface& s = surface();
    engine::HostOptions options;
    options.frameSize = {static_cast<float>(width), static_cast<float>(height)};
    if (!s.host.open(options)) {
        // No usable GL context: nothing is attached, so the next call tries again.
        engine::logWrite(engine::LogPriority::Error, "JNI", "the GL context cannot draw");
        return;
    }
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
    s.host.step(1, dt);
}

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeTouch(JNIEnv*, jclass,
                                                                         jint action, jint id,
                                                                         jfloat x, jfloat y) {
    if (!surface().app) return;
    engine::TouchDispatcher& touches = engine::Director::getInstance()->getTouchDispatcher();
    const engine::Vec2 point = surface().host.getView().windowToDesign({x, y});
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
