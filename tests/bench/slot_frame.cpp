// The busiest frames of the game, on the slot page: mid-spin (210 strip sprites scrolling under
// the reel clip, the frame, the labels, the sparkle) and a jackpot won (the strips at rest, the
// jackpot dialog and its fountain of particles, the sparkle). No particle system lives during a
// spin: the fountain belongs to the dialog, which opens after the reels have stopped and keeps
// the spin button off until it closes.
//
// The frame's cost split four ways: the walk alone (the tree and its transforms, no quads), the
// engine's CPU (walk, quads and batch build, and the GL calls), the part of it spent in GL calls
// (the renderer's submit time), and the wait for the software rasteriser. Beside them the draw
// calls, quads and the state runs the frame's draw order allows: the fewest draw calls that
// order can be drawn in, counted from the renderer's record of what it was asked to draw.
#include <benchmark/benchmark.h>

#include <chrono>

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
using Clocked = std::chrono::steady_clock;

enum class Busy { MidSpin, Jackpot };

struct SlotPage {
    testing_support::TempDir dir;
    EglHeadlessHost host;
    Busy busy;
    bool first = true;

    explicit SlotPage(Busy b) : busy(b) {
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
        if (busy == Busy::MidSpin) {
            Director::getInstance()->runWithScene(buildPageScene(&PageShow::__scene1));
            host.step();
        }
        again();
    }
    ~SlotPage() { FileUtils::instance().clearSearchPaths(); }

    // Brings the page back to its busiest moment.
    void again() {
        if (busy == Busy::MidSpin) {
            if (!first) host.step(300);  // the last spin is over
            first = false;
            page()->do_j_spin(nullptr);
            host.step(90);  // 1.5 s in: every reel runs at full speed
        } else {
            // The jackpot of a spin that ended on another page opens as the page is entered.
            PageData::shareData()->jackpotPool = 5000;
            PageData::shareData()->jackpotPending = 1;
            Director* director = Director::getInstance();
            if (director->getRunningScene()) {
                director->replaceScene(buildPageScene(&PageShow::__scene1));
            } else {
                director->runWithScene(buildPageScene(&PageShow::__scene1));
            }
            host.step(49);  // 0.8 s in: the fountain has emitted most of its particles
        }
        // The frames stepped here are queued in the driver, not drawn: a timed frame that
        // waited for them would count hundreds of milliseconds that are not its own.
        host.renderer()->readPixels(0, 0, 1, 1);
    }
    // How many frames after again() the page stays at its busiest.
    int busyFrames() const { return busy == Busy::MidSpin ? 120 : 20; }

    static PageShow* page() {
        auto* scene = dynamic_cast<ZqScene*>(Director::getInstance()->getRunningScene());
        return scene ? dynamic_cast<PageShow*>(scene->getSceneLayer()) : nullptr;
    }
    static Node* running() { return Director::getInstance()->getRunningScene(); }
};

const char* name(Busy b) {
    return b == Busy::MidSpin ? "mid-spin" : "jackpot";
}

// Draw calls and quads of the renderer's last frame, and the state runs of the same scene drawn
// once more with its draw order recorded.
void reportBatches(benchmark::State& state, Renderer* r) {
    state.counters["draw_calls"] = static_cast<double>(r->lastFrame().drawCalls);
    state.counters["quads"] = static_cast<double>(r->lastFrame().quads);
    r->setRecordingDrawOrder(true);
    r->beginFrame();
    SlotPage::running()->visit(r, AffineTransform::identity());
    r->endFrame();
    state.counters["state_runs"] = static_cast<double>(countStateRuns(r->drawOrder()));
    r->setRecordingDrawOrder(false);
}

double micros(Clocked::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The engine's CPU for one frame of the still scene: walk, quads, batches and the GL calls that
// hand them over; the wait for the rasteriser is timed apart, outside the measured time.
void BM_SlotFrameEngineCpu(benchmark::State& state, Busy busy) {
    SlotPage b(busy);
    Renderer* r = b.host.renderer();
    Clocked::duration frame{}, submit{}, wait{};
    for (auto _ : state) {
        const auto start = Clocked::now();
        r->beginFrame();
        SlotPage::running()->visit(r, AffineTransform::identity());
        r->endFrame();
        const auto drawn = Clocked::now();
        frame += drawn - start;
        submit += r->lastFrame().submitTime;
        state.PauseTiming();
        r->readPixels(0, 0, 1, 1);  // waits until the rasteriser has drawn the frame
        wait += Clocked::now() - drawn;
        state.ResumeTiming();
    }
    // Wall-clock parts of the frame: the walk with its quads and batches, and the GL calls.
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["build_us"] = benchmark::Counter(micros(frame - submit), avg);
    state.counters["submit_us"] = benchmark::Counter(micros(submit), avg);
    state.counters["gpu_wait_us"] = benchmark::Counter(micros(wait), avg);
    reportBatches(state, r);
    b.host.saveScreenshot(
        (testing_support::outputDir() / (std::string("bench-slot-") + name(busy) + ".png"))
            .string(),
        false);
}
BENCHMARK_CAPTURE(BM_SlotFrameEngineCpu, MidSpin, Busy::MidSpin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SlotFrameEngineCpu, Jackpot, Busy::Jackpot)->Unit(benchmark::kMicrosecond);

int visibleNodes(const Node* node) {
    if (!node->isVisible()) return 0;
    int n = 1;
    for (const Node* child : node->getChildren()) n += visibleNodes(child);
    return n;
}

// The walk alone: every visible node visited and its world transform composed, no quad built
// (a null renderer). The nodes' own transforms are cached from the last frame, as they are for
// every node that did not move; the counter says how many nodes the walk reaches.
void BM_SlotFrameWalkOnly(benchmark::State& state, Busy busy) {
    SlotPage b(busy);
    for (auto _ : state) SlotPage::running()->visit(nullptr, AffineTransform::identity());
    state.counters["nodes"] = visibleNodes(SlotPage::running());
}
BENCHMARK_CAPTURE(BM_SlotFrameWalkOnly, MidSpin, Busy::MidSpin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SlotFrameWalkOnly, Jackpot, Busy::Jackpot)->Unit(benchmark::kMicrosecond);

// Whole frames with the page moving on: scheduler, actions, visit, draw and the rasteriser.
void BM_SlotWholeFrameOnTheSoftwareRasteriser(benchmark::State& state, Busy busy) {
    SlotPage b(busy);
    Renderer* r = b.host.renderer();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % b.busyFrames() == 0) {
            state.PauseTiming();
            b.again();
            state.ResumeTiming();
        }
        b.host.step();
        r->readPixels(0, 0, 1, 1);
    }
    reportBatches(state, r);
}
BENCHMARK_CAPTURE(BM_SlotWholeFrameOnTheSoftwareRasteriser, MidSpin, Busy::MidSpin)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SlotWholeFrameOnTheSoftwareRasteriser, Jackpot, Busy::Jackpot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
