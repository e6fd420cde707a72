// The JVM of the bridge's test and benchmark: one per process (a process can create only one),
// with the test's Java classes on its class path and this program as the "tarvolo" library the
// classes load, so the JVM finds the library's natives in the program itself.
#pragma once

#include <jni.h>

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass bridgeClass = nullptr, rendererClass = nullptr, sdkClass = nullptr;
    jobject bridge = nullptr;  // a new RaVavad

    // The first call creates it; `checkJni` turns on the JVM's checks of every JNI call (the
    // test wants them, a timing does not).
    static Jvm& get(bool checkJni);

private:
    explicit Jvm(bool checkJni);
    jclass global(jclass local);
};
