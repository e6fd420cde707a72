// The game's start-up, headless on EGL (Mesa's software renderer):
//   - ColdStartToFirstTitleFrame: a new GL context, the launch sequence (record loaded and
//     saved, the title page built) and the first frame drawn, with every engine cache empty
//     (each iteration shuts the engine down as the program does at exit);
//   - MainPageToFirstFrame: the main page's scene factory and its first frame, in a running
//     game, the way the title hands over to it;
//   - PageTextures/<page>: the texture memory each page holds (below).
// The main page's counters give its draw calls and quads, and its texture memory by format.
#include <benchmark/benchmark.h>

#include <memory>

#include "AppDelegate.h"
#include "PageScene.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "morvane_plist.h"
#include "morvane_scene.h"
#include "pages/PageBegin.h"
#include "pages/PageBuy.h"
#include "pages/PageGame.h"
#include "pages/PageHelp.h"
#include "pages/PageMain.h"
#include "pages/PageMiniGame.h"
#include "pages/PageShop.h"
#include "pages/PageShow.h"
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

// The game launched on `host` and its title drawn; false, and the benchmark skipped, without a
// headless GL context.
bool launch(engine::EglHeadlessHost& host, AppDelegate& app, benchmark::State& state) {
    if (!host.open({}) || !app.applicationDidFinishLaunching()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    host.step();
    return true;
}

void MainPageToFirstFrame(benchmark::State& state) {
    testing_support::TempDir dir;
    useTempSettings(dir);
    engine::EglHeadlessHost host;
    AppDelegate app;
    if (!launch(host, app, state)) return;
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

// The texture memory of every page: each page is built by its scene factory in a running game
// and shown for a few frames, and then every texture no live node or sprite frame holds is
// dropped, so that the cache holds what that page needs and no more (the cache itself keeps
// every texture it has loaded until it is pruned). The time is the page's build and first
// frames. Counters: tex_MB (the cache after pruning: the sheets and fonts the page shows),
// live_MB (every texture alive, labels and captures included) and textures (files in the
// cache).
using SceneFactory = ZqScene* (*)();

void PageTextures(benchmark::State& state, SceneFactory factory) {
    testing_support::TempDir dir;
    useTempSettings(dir);
    engine::EglHeadlessHost host;
    AppDelegate app;
    if (!launch(host, app, state)) return;
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache& textures = engine::TextureCache::instance();
    for (auto _ : state) {
        director->replaceScene(buildPageScene(factory));
        for (int frame = 0; frame < 3; ++frame) host.step();
        state.PauseTiming();
        // The page before is gone after these frames; what it alone held goes now.
        zq_plist_remove_unused_png1();
        textures.removeUnusedTextures();
        state.ResumeTiming();
    }
    state.counters["tex_MB"] = static_cast<double>(textures.memoryBytes()) / 1048576;
    state.counters["live_MB"] = static_cast<double>(engine::Texture2D::liveBytes()) / 1048576;
    state.counters["textures"] = static_cast<double>(textures.size());
}

BENCHMARK_CAPTURE(PageTextures, title, &PageBegin::__scene1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, main, &PageMain::__scene1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, slot, &PageShow::__scene1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, minigame_select, &PageGame::__scene1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, minigame, &PageMiniGame::__scene1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, item_shop, &PageShop::__scene1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, coin_store, &PageBuy::__scene1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTextures, help, &PageHelp::__scene1)->Unit(benchmark::kMillisecond);

}  // namespace
