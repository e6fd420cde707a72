// The JVM of the bridge's test and benchmark.
#include "TestJvm.h"

#include <string>

#include "morvane_jni_natives.h"

// The JVM takes this program as the "tarvolo" library built into it.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_tarvolo(JavaVM*, void*) {
    // A library linked into the program must report at least version 1.8 from its own JNI_OnLoad_
    // function, or the JVM does not accept it as built in.
    return JNI_VERSION_1_8;
}

// The JVM looks the natives up by name at run time; naming them here links them in.
using AnyFunction = void (*)();
// Nothing reads this array, so the used attribute keeps the compiler from dropping it and the
// references with it. The casts only let functions of different signatures share one array, and no
// call goes through it.
[[gnu::used]] const AnyFunction kNatives[] = {
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_init),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_pauseGame),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_resumeGame),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_neverRate),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_getAdmobID),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_getAdmobSign),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_RaVavad_cached),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_TarvoloRenderer_nativeSetPaths),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_TarvoloRenderer_nativeInit),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_TarvoloRenderer_nativeRender),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_TarvoloRenderer_nativeTouch),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_TarvoloRenderer_nativeOnPause),
    reinterpret_cast<AnyFunction>(&Java_org_tarvolo_game_TarvoloRenderer_nativeOnResume),
};

Jvm& Jvm::get(bool checkJni) {
    // The static is built once, so checkJni counts only in the first call and later callers get
    // that same JVM whatever they pass.
    static Jvm jvm(checkJni);
    return jvm;
}

Jvm::Jvm(bool checkJni) {
    // The option below holds a pointer into this string, so the string has to live until
    // JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + TARVOLO_JNI_TEST_CLASSES;
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    // The check option stands last in the array, so a count of 1 leaves it out.
    args.nOptions = checkJni ? 2 : 1;
    args.options = options;
    // On failure the classes and the bridge stay null, and get() keeps returning this object
    // without another attempt.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return;
    bridgeClass = global(env->FindClass("org/tarvolo/game/RaVavad"));
    rendererClass = global(env->FindClass("org/tarvolo/game/TarvoloRenderer"));
    sdkClass = global(env->FindClass("com/chartboost/sdk/Chartboost"));
    if (!bridgeClass) return;
    jobject local = env->NewObject(bridgeClass, env->GetMethodID(bridgeClass, "<init>", "()V"));
    bridge = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
}

// Turns a local class reference into a global one that lasts as long as the JVM. A failed
// FindClass leaves an exception pending, which is printed and cleared here because the next lookup
// must not run with one pending.
jclass Jvm::global(jclass local) {
    if (!local) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return nullptr;
    }
    auto ref = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return ref;
}
