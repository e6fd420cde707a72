// Capturing a full 1280 × 768 frame, as the overlay pages do for their backdrop and the share
// buttons for their picture: the frame-buffer read and the row flip into an image, and the
// same into a sprite's texture. The frame is drawn once before the timing; the figures are
// the read path alone.
#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "morvane_server.h"
#include "morvane_share.h"

namespace {

using namespace engine;

struct Bench {
    EglHeadlessHost host;

    Bench() {
        // The view's first use runs the library's initialisation, which posts the
        // configuration request: to a port that refuses, never to the build's server.
        zq_manager_set_server("http://127.0.0.1:1/config");
        HostOptions options;
        options.frameSize = {1280, 768};
        host.open(options);
        host.getView().setDesignResolutionSize(1280, 768, ResolutionPolicy::NoBorder);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({16, 24, 48, 255}));
        scene->addChild(LayerColor::create({200, 120, 40, 255}, 640, 384));
        Director::getInstance()->runWithScene(scene);
        host.step();
    }
};

// One capture an iteration; what it made is released at once, as a frame's pool drain does.
template <typename Capture>
void BM_Capture1280x768(benchmark::State& state, Capture capture) {
    Bench b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(capture());
        AutoreleasePool::instance().drain();
    }
    state.SetBytesProcessed(state.iterations() * 1280 * 768 * 4);
}
BENCHMARK_CAPTURE(BM_Capture1280x768, image, zq_screen_image)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Capture1280x768, sprite, zq_screen_sprite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
