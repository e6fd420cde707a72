// What one crossing of the bridge costs: a fact getter (Java string back), a dialog call with
// five strings, and a signature build alone, next to the desktop side answering the same fact.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "TestJvm.h"
#include "ZqDesktopPlatform.h"
#include "morvane_jni.h"
#include "morvane_platform.h"

namespace {

void initBridge(benchmark::State& state) {
    Jvm& jvm = Jvm::get(false);
    if (!jvm.bridge) {
        state.SkipWithError("no JVM");
        return;
    }
    jmethodID init = jvm.env->GetMethodID(jvm.bridgeClass, "init", "(Lorg/tarvolo/game/RaVavad;)V");
    jvm.env->CallVoidMethod(jvm.bridge, init, jvm.bridge);
}

void BM_FactThroughTheBridge(benchmark::State& state) {
    initBridge(state);
    for (auto _ : state) benchmark::DoNotOptimize(zq_platform_get_app_title());
}
BENCHMARK(BM_FactThroughTheBridge);

void BM_DialogWithFiveTexts(benchmark::State& state) {
    initBridge(state);
    Jvm& jvm = Jvm::get(false);
    jmethodID takeCalls =
        jvm.env->GetMethodID(jvm.bridgeClass, "takeCalls", "()[Ljava/lang/String;");
    const std::wstring text = L"\u65B0\u6E38\u620F \U0001F3B0 try our new game";
    int64_t calls = 0;
    for (auto _ : state) {
        zq_platform_confirm_ad(text, text, L"https://example.org/", L"Yes", L"No");
        // The test class records every call: drop them now and then so the list stays short
        // (pausing the timer for it would cost more than the call).
        if (++calls % 1024 == 0) {
            jvm.env->DeleteLocalRef(jvm.env->CallObjectMethod(jvm.bridge, takeCalls));
        }
    }
}
BENCHMARK(BM_DialogWithFiveTexts);

void BM_SignatureBuild(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(jni_get_sig_args(
            6, JSIG_OBJECT, 0, "java.lang.String", JSIG_OBJECT, 0, "java.lang.String", JSIG_OBJECT,
            0, "java.lang.String", JSIG_OBJECT, 0, "java.lang.String", JSIG_OBJECT, 0,
            "java.lang.String", JSIG_VOID, 0, nullptr));
    }
}
BENCHMARK(BM_SignatureBuild);

void BM_DesktopDeviceId(benchmark::State& state) {
    ZqDesktopPlatform desktop;
    for (auto _ : state) benchmark::DoNotOptimize(desktop.fact(ZqPlatformFact::DeviceId));
}
BENCHMARK(BM_DesktopDeviceId);

}  // namespace
