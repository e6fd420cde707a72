// The fixture of the render tests: a headless GL context of a few pixels, helpers to make
// textures and quads, and pixel probes. A test that fails leaves its frame as a PNG in the
// test output folder, named after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/TestPaths.h"

namespace render_test {

using engine::Color4B;

// A picture built pixel by pixel; fill(x, y) with (0, 0) the top-left pixel.
inline engine::RefPtr<engine::Image> makeImage(int w, int h,
                                               const std::function<Color4B(int, int)>& fill,
                                               bool alpha = true) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = fill(x, y);
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    engine::RefPtr<engine::Image> image(new engine::Image);
    image->release();
    image->initWithRawData(px.data(), w, h, alpha);
    return image;
}

inline engine::RefPtr<engine::Texture2D> makeTexture(
    const engine::Image* image, engine::PixelFormat format = engine::PixelFormat::RGBA8888) {
    engine::RefPtr<engine::Texture2D> t(new engine::Texture2D);
    t->release();
    EXPECT_TRUE(t->initWithImage(image, format));
    return t;
}

// An axis-aligned quad over `r` (world points) showing the texture rect `uv` (0..1).
inline engine::Quad rectQuad(const engine::Rect& r, Color4B c,
                             const engine::Rect& uv = {0, 0, 1, 1}) {
    engine::Quad q;
    q.bl = {{r.minX(), r.minY()}, {uv.minX(), uv.maxY()}, c};
    q.br = {{r.maxX(), r.minY()}, {uv.maxX(), uv.maxY()}, c};
    q.tl = {{r.minX(), r.maxY()}, {uv.minX(), uv.minY()}, c};
    q.tr = {{r.maxX(), r.maxY()}, {uv.maxX(), uv.minY()}, c};
    return q;
}

class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(int w = 64, int h = 64) {
        engine::HostOptions options;
        options.frameSize = engine::Size(static_cast<float>(w), static_cast<float>(h));
        opened_ = host_.open(options);
    }

    void SetUp() override { ASSERT_TRUE(opened_ && host_.isOpen()) << "no GL ES 2.0 context"; }

    void TearDown() override {
        if (HasFailure()) saveFrame("FAILED-");
    }

    // Writes the current frame to the test output folder; returns the file.
    std::string saveFrame(const std::string& prefix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix + info->test_suite_name() + "." + info->name() + ".png";
        for (char& ch : name) {
            if (ch == '/') ch = '_';
        }
        const std::string path = (testing_support::outputDir() / name).string();
        if (auto frame = renderer()->captureFrame()) frame->saveToFile(path, true);
        return path;
    }

    engine::Renderer* renderer() { return host_.renderer(); }

    // The framebuffer pixel at (x, y), y counted from the bottom like world points.
    Color4B pixel(int x, int y) {
        const auto px = renderer()->readPixels(x, y, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    engine::EglHeadlessHost host_;
    bool opened_ = false;
};

// Channel-wise closeness, printed as RGBA on failure.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << ", " << int(actual.a) << ") expected (" << int(expected.r) << ", "
               << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ") ±"
               << tolerance;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace render_test
