// The texture memory of every page, headless on EGL: each page is built by its scene factory
// in a running game, shown for a few frames, and then every texture no live node or sprite
// frame holds is dropped, so that the cache holds what that page needs and no more (the cache
// itself keeps every texture it has loaded until it is pruned). The time is the page's build and
// first frames.
//
// Counters: tex_MB (the cache after pruning: the sheets and fonts the page shows), live_MB
// (every texture alive, labels and captures included) and textures (files in the cache).
#include <benchmark/benchmark.h>

#include "AppDelegate.h"
#include "PageScene.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "morvane_plist.h"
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

using SceneFactory = ZqScene* (*)();

void PageTextures(benchmark::State& state, SceneFactory factory) {
    testing_support::TempDir dir;
    engine::FileUtils::instance().setWritablePath(dir.path().string() + "/");
    engine::SettingsStore::instance().open(dir.path() / "settings.txt");
    engine::EglHeadlessHost host;
    AppDelegate app;
    if (!host.open({}) || !app.applicationDidFinishLaunching()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    host.step();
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
