// A frame of 2,000 sprites from one sheet: the CPU time to visit the scene and submit its
// quads (the GPU work is waited for outside the timing), and the same frame including the
// software rasteriser. Draw calls and quads per frame are reported beside the time; the
// frame is written to the test output folder to be looked at.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

// A 256 × 256 sheet of sixteen 64 × 64 frames, each a disc of its own colour.
void writeSheet(const std::filesystem::path& dir) {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int cell = (y / 64) * 4 + x / 64;
            const float dx = static_cast<float>(x % 64) - 31.5f,
                        dy = static_cast<float>(y % 64) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &px[static_cast<size_t>((y * 256 + x) * 4)];
            p[0] = static_cast<uint8_t>(80 + cell * 11);
            p[1] = static_cast<uint8_t>(255 - cell * 13);
            p[2] = static_cast<uint8_t>(40 + (cell * 37) % 200);
            p[3] = static_cast<uint8_t>(d < 28 ? 255 : d < 31 ? (31 - d) * 85 : 0);
        }
    }
    Image img;
    img.initWithRawData(px.data(), 256, 256, true);
    img.saveToFile((dir / "bench.png").string(), true);
    std::string plist = "<plist><dict><key>frames</key><dict>";
    for (int i = 0; i < 16; ++i) {
        plist +=
            "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
            std::to_string(i % 4 * 64) + "," + std::to_string(i / 4 * 64) +
            "},{64,64}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            "<key>sourceSize</key><string>{64,64}</string></dict>";
    }
    plist +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>bench.png</string></dict></dict></plist>";
    std::ofstream(dir / "bench.plist") << plist;
}

struct Bench {
    testing_support::TempDir dir;
    EglHeadlessHost host;
    Scene* scene = nullptr;

    Bench() {
        writeSheet(dir.path());
        FileUtils::instance().addSearchPath(dir.path().string() + "/");
        HostOptions options;
        options.frameSize = {1280, 768};
        host.open(options);
        host.getView().setDesignResolutionSize(1280, 768, ResolutionPolicy::NoBorder);
        SpriteFrameCache::instance().addSpriteFramesWithFile("bench.plist");
        scene = Scene::create();
        scene->addChild(LayerColor::create({16, 24, 48, 255}));
        uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (int i = 0; i < 2000; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName("f" + std::to_string(i % 16) + ".png");
            s->setPosition(static_cast<float>(next() % 1280), static_cast<float>(next() % 768));
            s->setRotation(static_cast<float>(next() % 360));
            s->setScale(0.4f + static_cast<float>(next() % 100) / 125.f);
            s->setOpacity(static_cast<uint8_t>(160 + next() % 96));
            scene->addChild(s);
        }
        Director::getInstance()->runWithScene(scene);
        host.step();
    }
    ~Bench() { FileUtils::instance().clearSearchPaths(); }
};

void report(benchmark::State& state, Renderer* r) {
    state.counters["draw_calls"] = static_cast<double>(r->lastFrame().drawCalls);
    state.counters["quads"] = static_cast<double>(r->lastFrame().quads);
}

void BM_VisitAndSubmit2000Sprites(benchmark::State& state) {
    Bench b;
    Renderer* r = b.host.renderer();
    for (auto _ : state) {
        r->beginFrame();
        b.scene->visit(r, AffineTransform::identity());
        r->endFrame();
        state.PauseTiming();
        r->readPixels(0, 0, 1, 1);  // waits for the rasteriser, outside the measured time
        state.ResumeTiming();
    }
    report(state, r);
    b.host.saveScreenshot((testing_support::outputDir() / "bench-render-sprites.png").string(),
                          false);
}
BENCHMARK(BM_VisitAndSubmit2000Sprites)->Unit(benchmark::kMicrosecond);

// The scene-graph walk alone (transforms, no quads), to tell the engine's share from the GL
// driver's in the figure above.
void BM_VisitOnly2000Sprites(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.scene->visit(nullptr, AffineTransform::identity());
}
BENCHMARK(BM_VisitOnly2000Sprites)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame2000SpritesOnTheSoftwareRasteriser(benchmark::State& state) {
    Bench b;
    Renderer* r = b.host.renderer();
    for (auto _ : state) {
        b.host.step();
        r->readPixels(0, 0, 1, 1);
    }
    report(state, r);
}
BENCHMARK(BM_WholeFrame2000SpritesOnTheSoftwareRasteriser)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
