// The renderer on a real GL ES 2.0 context: batching and its counters, blending, scissor
// through the view scale, pixel formats and frame read-back.
#include <gtest/gtest.h>

#include "support/RenderFixture.h"

namespace render_test {
namespace {

using engine::BlendFunc;
using engine::PixelFormat;
using engine::Rect;

const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

class RendererTest : public RenderTest {};

// One step of a draw sequence: which texture (0 = none, untextured), blend and scissor.
struct Step {
    int texture;
    BlendFunc blend = BlendFunc::normal();
    bool scissor = false;
};

struct BatchCase {
    const char* name;
    std::vector<Step> steps;
    size_t drawCalls;
};

TEST_F(RendererTest, MergesConsecutiveQuadsOfOneKeyAndBreaksOnEveryKeyChange) {
    auto image = makeImage(4, 4, [](int, int) { return kWhite; });
    auto a = makeTexture(image.get());
    auto b = makeTexture(image.get());
    engine::Texture2D* textures[] = {nullptr, a.get(), b.get()};
    const std::vector<BatchCase> cases = {
        {"one texture", {{1}, {1}, {1}, {1}}, 1},
        {"texture change and back", {{1}, {2}, {1}}, 3},
        {"blend change", {{1}, {1, BlendFunc::additive()}, {1}}, 3},
        {"untextured between", {{1}, {0}, {0}, {1}}, 3},
        {"scissor on between", {{1}, {1, BlendFunc::normal(), true}, {1}}, 3},
    };
    for (const auto& c : cases) {
        renderer()->beginFrame();
        for (const Step& s : c.steps) {
            renderer()->setScissorEnabled(s.scissor);
            renderer()->drawQuad(rectQuad({0, 0, 4, 4}, kWhite), textures[s.texture], s.blend);
        }
        renderer()->endFrame();
        EXPECT_EQ(renderer()->lastFrame().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer()->lastFrame().quads, c.steps.size()) << c.name;
    }
}

TEST_F(RendererTest, ARunLongerThanTheQuadBufferTakesOneMoreDrawCall) {
    auto tex = makeTexture(makeImage(2, 2, [](int, int) { return kWhite; }).get());
    std::vector<engine::Quad> quads(engine::Renderer::kMaxQuadsPerBatch + 10,
                                    rectQuad({0, 0, 1, 1}, kWhite));
    renderer()->beginFrame();
    renderer()->drawQuads(quads.data(), quads.size(), tex.get(), BlendFunc::normal());
    renderer()->endFrame();
    EXPECT_EQ(renderer()->lastFrame().drawCalls, 2u);
    EXPECT_EQ(renderer()->lastFrame().quads, quads.size());
}

TEST_F(RendererTest, BlendFunctionsMixWithWhatIsBelow) {
    auto white = makeTexture(makeImage(2, 2, [](int, int) { return kWhite; }).get());
    auto red = makeTexture(makeImage(2, 2, [](int, int) { return Color4B{255, 0, 0, 255}; }).get());
    renderer()->setClearColor({0, 200, 0, 255});
    renderer()->beginFrame();
    // Normal blend at half opacity: premultiplied vertex colour (128, 128, 128, 128).
    renderer()->drawQuad(rectQuad({0, 0, 32, 64}, {128, 128, 128, 128}), white.get(),
                         BlendFunc::normal());
    // Additive: red light on green gives yellow.
    renderer()->drawQuad(rectQuad({32, 0, 32, 64}, kWhite), red.get(), BlendFunc::additive());
    renderer()->endFrame();
    EXPECT_TRUE(near(pixel(10, 10), {128, 228, 128, 255}, 3));
    EXPECT_TRUE(near(pixel(50, 10), {255, 200, 0, 255}));
}

TEST_F(RendererTest, ScissorInPointsGoesThroughTheViewScaleAndOrigin) {
    // Design points scaled by 2 with the design origin 8 pixels right of the framebuffer's.
    renderer()->setViewport({64, 64}, {2, 2}, {8, 0});
    renderer()->beginFrame();
    renderer()->setScissorEnabled(true);
    renderer()->setScissorInPoints({4, 4, 8, 8});  // pixels x 16..32, y 8..24
    renderer()->drawQuad(rectQuad({0, 0, 28, 32}, kWhite), nullptr, BlendFunc::normal());
    renderer()->setScissorEnabled(false);
    renderer()->endFrame();
    EXPECT_TRUE(near(pixel(16, 8), kWhite));
    EXPECT_TRUE(near(pixel(31, 23), kWhite));
    EXPECT_TRUE(near(pixel(15, 12), kBlack));
    EXPECT_TRUE(near(pixel(32, 12), kBlack));
    EXPECT_TRUE(near(pixel(20, 24), kBlack));
    EXPECT_TRUE(near(pixel(20, 7), kBlack));
}

TEST_F(RendererTest, PixelFormatsStoreTheirPrecision) {
    struct Case {
        PixelFormat format;
        Color4B expected;  // what (0x12, 0x34, 0x56) reads back as
    };
    const Case cases[] = {
        {PixelFormat::RGBA8888, {0x12, 0x34, 0x56, 255}},
        {PixelFormat::RGBA4444, {0x11, 0x33, 0x55, 255}},
        {PixelFormat::RGB565, {0x10, 0x34, 0x52, 255}},
    };
    auto image = makeImage(2, 2, [](int, int) { return Color4B{0x12, 0x34, 0x56, 255}; });
    for (const Case& c : cases) {
        auto tex = makeTexture(image.get(), c.format);
        EXPECT_EQ(tex->pixelFormat(), c.format);
        renderer()->beginFrame();
        renderer()->drawQuad(rectQuad({0, 0, 64, 64}, kWhite), tex.get(), BlendFunc::opaque());
        renderer()->endFrame();
        EXPECT_TRUE(near(pixel(30, 30), c.expected, 1)) << static_cast<int>(c.format);
    }
}

TEST_F(RendererTest, NewTexturesTakeTheDefaultPixelFormat) {
    const PixelFormat saved = engine::Texture2D::defaultPixelFormat();
    engine::Texture2D::setDefaultPixelFormat(PixelFormat::RGBA4444);
    engine::RefPtr<engine::Texture2D> tex(new engine::Texture2D);
    tex->release();
    EXPECT_TRUE(tex->initWithImage(makeImage(2, 2, [](int, int) { return kWhite; }).get()));
    engine::Texture2D::setDefaultPixelFormat(saved);
    EXPECT_EQ(tex->pixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(static_cast<int>(PixelFormat::RGBA4444), 6);
}

TEST_F(RendererTest, TexturesFromImagesWithAlphaArePremultiplied) {
    auto tex = makeTexture(makeImage(2, 2, [](int, int) { return Color4B{255, 0, 0, 128}; }).get());
    EXPECT_TRUE(tex->hasPremultipliedAlpha());
    renderer()->beginFrame();
    renderer()->drawQuad(rectQuad({0, 0, 64, 64}, kWhite), tex.get(), BlendFunc::normal());
    renderer()->endFrame();
    EXPECT_TRUE(near(pixel(5, 5), {128, 0, 0, 255}, 2));
}

TEST_F(RendererTest, CapturedFrameIsTopRowFirstAndReadPixelsBottomRowFirst) {
    renderer()->beginFrame();
    renderer()->drawQuad(rectQuad({0, 32, 64, 32}, {255, 0, 0, 255}), nullptr, BlendFunc::normal());
    renderer()->endFrame();
    auto frame = renderer()->captureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 64);
    EXPECT_EQ(frame->height(), 64);
    const auto top = frame->pixelAt(3, 0);
    const auto bottom = frame->pixelAt(3, 63);
    EXPECT_TRUE(near({top.r, top.g, top.b, top.a}, {255, 0, 0, 255}));
    EXPECT_TRUE(near({bottom.r, bottom.g, bottom.b, bottom.a}, kBlack));
    EXPECT_TRUE(near(pixel(3, 0), kBlack));
}

}  // namespace
}  // namespace render_test
