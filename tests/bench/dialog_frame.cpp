// A message box over the running game, headless on EGL (Mesa's software renderer), with the
// boxes drawn in the frame as the desktop program draws them:
//   - MainPageFrame/0: a frame of the main page with no box;
//   - MainPageFrame/1: the same frame under the share box (the backdrop, the panel, the text
//     and the button drawn over the page);
//   - BoxToFirstFrame: a box opened and its first frame drawn, which builds its panel, button
//     and texts.
// The counters give the frame's draw calls and quads.
#include <benchmark/benchmark.h>

#include "AppDelegate.h"
#include "PageScene.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SettingsStore.h"
#include "pages/PageMain.h"
#include "support/TestPaths.h"

namespace {

constexpr const char* kShareText =
    "Check out Tarvolo on Google Play! https://play.google.com/store/apps/details?id=org.tarvolo."
    "game\n\nYour picture is saved as /home/player/Pictures/Tarvolo/share.png.";

// The main page running in a launched game, boxes drawn in the frame.
struct RunningGame {
    testing_support::TempDir dir;
    engine::EglHeadlessHost host;
    AppDelegate app;
    bool ok = false;

    RunningGame() {
        engine::FileUtils::instance().setWritablePath(dir.path().string() + "/");
        engine::SettingsStore::instance().open(dir.path() / "settings.txt");
        engine::HostOptions options;
        options.dialogs = true;
        ok = host.open(options) && app.applicationDidFinishLaunching();
        if (!ok) return;
        host.step();
        engine::Director::getInstance()->replaceScene(buildPageScene(&PageMain::__scene1));
        host.step(2);
    }
    void counters(benchmark::State& state) const {
        const engine::FrameStats& frame = host.renderer()->lastFrame();
        state.counters["draw_calls"] = static_cast<double>(frame.drawCalls);
        state.counters["quads"] = static_cast<double>(frame.quads);
    }
};

void MainPageFrame(benchmark::State& state) {
    RunningGame game;
    if (!game.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (state.range(0) == 1) {
        engine::MessageBox::show("Share", kShareText);
        game.host.step();
    }
    for (auto _ : state) {
        game.host.step();
        // The frame is finished when its pixels are: wait for the rasteriser.
        benchmark::DoNotOptimize(game.host.renderer()->readPixels(0, 0, 1, 1));
    }
    game.counters(state);
    if (state.range(0) == 1) {
        game.host.saveScreenshot((testing_support::outputDir() / "bench-dialog.png").string(),
                                 false);
    }
    engine::MessageBox::closePending();
}
BENCHMARK(MainPageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BoxToFirstFrame(benchmark::State& state) {
    RunningGame game;
    if (!game.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        engine::MessageBox::show("Share", kShareText);
        game.host.step();
        benchmark::DoNotOptimize(game.host.renderer()->readPixels(0, 0, 1, 1));
        state.PauseTiming();
        engine::MessageBox::closePending();
        game.host.step();
        state.ResumeTiming();
    }
    engine::MessageBox::closePending();
}
BENCHMARK(BoxToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
