// The game's start-up, headless on EGL (Mesa's software renderer):
//   - ColdStartToFirstTitleFrame: a new GL context, the launch sequence (record loaded and
//     saved, the title page built) and the first frame drawn, with every engine cache empty
//     (each iteration shuts the engine down as the program does at exit);
//   - MainPageToFirstFrame: the main page's scene factory and its first frame, in a running
//     game, the way the title hands over to it.
// The main page's counters give its draw calls and quads, and its texture memory by format.
#include <benchmark/benchmark.h>

#include <memory>

#include "AppDelegate.h"
#include "PageScene.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "morvane_scene.h"
#include "pages/PageMain.h"
#include "support/TestPaths.h"

namespace {

void useTempSettings(const testing_support::TempDir& dir) {
    engine::FileUtils::instance().setWritablePath(dir.path().string() + "/");
    engine::SettingsStore::instance().open(dir.path() / "settings.txt");
}

void ColdStartToFirstTitleFrame(benchmark::State& state) {
    testing_support::TempDir dir;
    useTempSettings(dir);
    for (auto _ : state) {
        auto host = std::make_unique<engine::EglHeadlessHost>();
        AppDelegate app;
        if (!host->open({}) || !app.applicationDidFinishLaunching()) {
            state.SkipWithError("no headless GL context");
            break;
        }
        host->step();
        state.PauseTiming();
        host.reset();
        __zq_scene_stack_clear();
        state.ResumeTiming();
    }
}
BENCHMARK(ColdStartToFirstTitleFrame)->Unit(benchmark::kMillisecond);

void MainPageToFirstFrame(benchmark::State& state) {
    testing_support::TempDir dir;
    useTempSettings(dir);
    engine::EglHeadlessHost host;
    AppDelegate app;
    if (!host.open({}) || !app.applicationDidFinishLaunching()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    host.step();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->replaceScene(buildPageScene(&PageMain::__scene1));
        host.step();
    }
    const engine::FrameStats& frame = host.renderer()->lastFrame();
    state.counters["draw_calls"] = static_cast<double>(frame.drawCalls);
    state.counters["quads"] = static_cast<double>(frame.quads);
    const engine::TextureCache& textures = engine::TextureCache::instance();
    state.counters["tex_MB_RGBA4444"] =
        static_cast<double>(textures.memoryBytes(engine::PixelFormat::RGBA4444)) / 1048576;
    state.counters["tex_MB_RGBA8888"] =
        static_cast<double>(textures.memoryBytes(engine::PixelFormat::RGBA8888)) / 1048576;
    state.counters["tex_MB_RGB565"] =
        static_cast<double>(textures.memoryBytes(engine::PixelFormat::RGB565)) / 1048576;
    state.counters["textures"] = static_cast<double>(textures.size());
    host.saveScreenshot((testing_support::outputDir() / "bench-main.png").string(), false);
}
BENCHMARK(MainPageToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
