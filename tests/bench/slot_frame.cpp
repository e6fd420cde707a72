// The busiest frame of the game: the slot page mid-spin (210 strip sprites scrolling under
// the reel clip, the frame, the labels, the sparkle). The CPU time of the engine's share (the
// scene walk and the batch build, with the GPU waited for outside the timing), the walk alone,
// and the whole frame on the software rasteriser; draw calls and quads per frame beside them.
#include <benchmark/benchmark.h>

#include "PageData.h"
#include "PageScene.h"
#include "PageShow.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "morvane_plist.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

struct MidSpin {
    testing_support::TempDir dir;
    EglHeadlessHost host;

    MidSpin() {
        Clock::setTime({1'700'000'000, 0});
        FileUtils::instance().addSearchPath(testing_support::resourceDir().string() + "/");
        FileUtils::instance().setWritablePath(dir.path().string() + "/");
        SettingsStore::instance().open(dir.path() / "settings.txt");
        HostOptions options;
        options.frameSize = {1280, 768};
        host.open(options);
        host.getView().setDesignResolutionSize(1280, 768, ResolutionPolicy::NoBorder);
        zq_disable_FrameNameToPlist_check();
        PageData::shareData()->coins = 1'000'000'000;  // every spin of the run is paid for
        Director::getInstance()->runWithScene(buildPageScene(&PageShow::__scene1));
        host.step();
        page()->do_j_spin(nullptr);
        host.step(90);  // 1.5 s in: every reel runs at full speed
    }
    ~MidSpin() { FileUtils::instance().clearSearchPaths(); }

    static PageShow* page() {
        auto* scene = dynamic_cast<ZqScene*>(Director::getInstance()->getRunningScene());
        return scene ? dynamic_cast<PageShow*>(scene->getSceneLayer()) : nullptr;
    }
    static Node* running() { return Director::getInstance()->getRunningScene(); }
};

void report(benchmark::State& state, Renderer* r) {
    state.counters["draw_calls"] = static_cast<double>(r->lastFrame().drawCalls);
    state.counters["quads"] = static_cast<double>(r->lastFrame().quads);
}

void BM_SlotMidSpinVisitAndSubmit(benchmark::State& state) {
    MidSpin b;
    Renderer* r = b.host.renderer();
    for (auto _ : state) {
        r->beginFrame();
        MidSpin::running()->visit(r, AffineTransform::identity());
        r->endFrame();
        state.PauseTiming();
        r->readPixels(0, 0, 1, 1);  // waits for the rasteriser, outside the measured time
        state.ResumeTiming();
    }
    report(state, r);
    b.host.saveScreenshot((testing_support::outputDir() / "bench-slot-mid-spin.png").string(),
                          false);
}
BENCHMARK(BM_SlotMidSpinVisitAndSubmit)->Unit(benchmark::kMicrosecond);

void BM_SlotMidSpinVisitOnly(benchmark::State& state) {
    MidSpin b;
    for (auto _ : state) MidSpin::running()->visit(nullptr, AffineTransform::identity());
}
BENCHMARK(BM_SlotMidSpinVisitOnly)->Unit(benchmark::kMicrosecond);

// A whole frame, the reels moving on: scheduler, actions, visit, draw and the rasteriser.
void BM_SlotMidSpinWholeFrameOnTheSoftwareRasteriser(benchmark::State& state) {
    MidSpin b;
    Renderer* r = b.host.renderer();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 120 == 0) {  // keep the reels turning: a new spin every two seconds
            state.PauseTiming();
            b.host.step(300);
            MidSpin::page()->do_j_spin(nullptr);
            b.host.step(90);
            state.ResumeTiming();
        }
        b.host.step();
        r->readPixels(0, 0, 1, 1);
    }
    report(state, r);
}
BENCHMARK(BM_SlotMidSpinWholeFrameOnTheSoftwareRasteriser)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
