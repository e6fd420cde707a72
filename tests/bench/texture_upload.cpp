// A decoded 2048 x 1024 sheet with alpha made into a texture, headless on EGL (Mesa's software
// renderer): the conversion to the pixel format (premultiplied, packed to 16 bits for the
// game's RGBA4444) and the upload, as the start does it for every sheet it loads. The time is
// the main thread's processor time; `pixels` is the sheet's pixels a second of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

void TextureFromImage(benchmark::State& state) {
    const auto format = static_cast<PixelFormat>(state.range(0));
    EglHeadlessHost host;
    if (!host.open({})) {
        state.SkipWithError("no headless GL context");
        return;
    }
    constexpr int kWidth = 2048, kHeight = 1024;
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    Image image;
    image.initWithRawData(px.data(), kWidth, kHeight, true);
    for (auto _ : state) {
        Texture2D* texture = new Texture2D;
        if (!texture->initWithImage(&image, format)) state.SkipWithError("upload failed");
        texture->release();
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TextureFromImage)
    ->Arg(static_cast<int>(PixelFormat::RGBA4444))
    ->Arg(static_cast<int>(PixelFormat::RGBA8888))
    ->Unit(benchmark::kMillisecond);

}  // namespace
