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

// One step of a draw sequence: which texture (0 = none, untextured), blend and clip (0 = off,
// else 1 + an index into kClips), and a clip turned on and off again before the quad with
// nothing drawn under it (0 = none), as a clip layer with no visible child does.
struct Step {
    int texture;
    BlendFunc blend = BlendFunc::normal();
    int clip = 0;
    int emptyClip = 0;
};

const Rect kClips[] = {{0, 0, 32, 64}, {32, 0, 32, 64}};

void setClip(engine::Renderer* r, int clip) {
    if (clip) r->setScissorInPoints(kClips[clip - 1]);
    r->setScissorEnabled(clip != 0);
}

struct BatchCase {
    const char* name;
    std::vector<Step> steps;
    size_t drawCalls;
};

// The draw calls must be exactly the state runs of what was queued, counted from the recorded
// order rather than by the batcher, and every draw call has one cause.
TEST_F(RendererTest, DrawsEachRunOfOneStateInOneDrawCall) {
    auto image = makeImage(4, 4, [](int, int) { return kWhite; });
    auto a = makeTexture(image.get());
    auto b = makeTexture(image.get());
    engine::Texture2D* textures[] = {nullptr, a.get(), b.get()};
    const std::vector<BatchCase> cases = {
        {"one texture", {{1}, {1}, {1}, {1}}, 1},
        {"texture change and back", {{1}, {2}, {1}}, 3},
        {"blend change", {{1}, {1, BlendFunc::additive()}, {1}}, 3},
        {"untextured between", {{1}, {0}, {0}, {1}}, 3},
        {"clip on between", {{1}, {1, BlendFunc::normal(), 1}, {1}}, 3},
        {"clip rect changes", {{1, BlendFunc::normal(), 1}, {1, BlendFunc::normal(), 2}}, 2},
        // These two split the batch while a clip change flushed at once, drawn or not.
        {"a clip around nothing", {{1}, {1, BlendFunc::normal(), 0, 1}, {1}}, 1},
        {"a nested clip around nothing",
         {{1, BlendFunc::normal(), 1}, {1, BlendFunc::normal(), 1, 2}},
         1},
    };
    renderer()->setRecordingDrawOrder(true);
    for (const auto& c : cases) {
        renderer()->beginFrame();
        for (const Step& s : c.steps) {
            if (s.emptyClip) {
                setClip(renderer(), s.emptyClip);
                setClip(renderer(), s.clip);
            }
            setClip(renderer(), s.clip);
            renderer()->drawQuad(rectQuad({0, 0, 4, 4}, kWhite), textures[s.texture], s.blend);
        }
        setClip(renderer(), 0);
        renderer()->endFrame();
        const engine::FrameStats& f = renderer()->lastFrame();
        EXPECT_EQ(f.drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(engine::countStateRuns(renderer()->drawOrder()), c.drawCalls) << c.name;
        EXPECT_EQ(f.quads, c.steps.size()) << c.name;
        size_t flushes = 0;
        for (size_t n : f.flushes) flushes += n;
        EXPECT_EQ(flushes, f.drawCalls) << c.name;
    }
}

TEST_F(RendererTest, CountsEachDrawCallByWhatEndedItsBatch) {
    using engine::FlushCause;
    auto image = makeImage(4, 4, [](int, int) { return kWhite; });
    auto a = makeTexture(image.get());
    auto b = makeTexture(image.get());
    const engine::Quad q = rectQuad({0, 0, 4, 4}, kWhite);
    renderer()->beginFrame();
    renderer()->drawQuad(q, a.get(), BlendFunc::normal());
    renderer()->drawQuad(q, b.get(), BlendFunc::normal());    // texture
    renderer()->drawQuad(q, b.get(), BlendFunc::additive());  // blend
    renderer()->drawQuad(q, nullptr, BlendFunc::normal());    // shader (and blend)
    setClip(renderer(), 1);
    renderer()->drawQuad(q, nullptr, BlendFunc::normal());  // scissor
    renderer()->readPixels(0, 0, 1, 1);                     // request
    renderer()->drawQuad(q, nullptr, BlendFunc::normal());
    setClip(renderer(), 0);
    renderer()->endFrame();  // frame end
    const engine::FrameStats& f = renderer()->lastFrame();
    EXPECT_EQ(f.drawCalls, 6u);
    for (FlushCause c : {FlushCause::Texture, FlushCause::Blend, FlushCause::Shader,
                         FlushCause::Scissor, FlushCause::Request, FlushCause::FrameEnd})
        EXPECT_EQ(f.flushesFor(c), 1u) << static_cast<int>(c);
    EXPECT_EQ(f.flushesFor(FlushCause::Full), 0u);
}

// The clip travels with its batch: a batch drawn after the clip has changed (at the next
// quad, or at the end of the frame) is still cut by the clip it was queued under.
TEST_F(RendererTest, EachBatchIsCutByTheClipItWasQueuedUnder) {
    const Color4B kRed{255, 0, 0, 255};
    renderer()->beginFrame();
    setClip(renderer(), 1);
    renderer()->drawQuad(rectQuad({0, 0, 64, 32}, kWhite), nullptr, BlendFunc::normal());
    setClip(renderer(), 2);
    renderer()->drawQuad(rectQuad({0, 32, 64, 32}, kRed), nullptr, BlendFunc::normal());
    setClip(renderer(), 0);
    renderer()->endFrame();
    EXPECT_TRUE(near(pixel(10, 10), kWhite));
    EXPECT_TRUE(near(pixel(50, 10), kBlack));
    EXPECT_TRUE(near(pixel(50, 50), kRed));
    EXPECT_TRUE(near(pixel(10, 50), kBlack));
}

TEST_F(RendererTest, ARunLongerThanTheQuadBufferTakesOneMoreDrawCall) {
    auto tex = makeTexture(makeImage(2, 2, [](int, int) { return kWhite; }).get());
    std::vector<engine::Quad> quads(engine::Renderer::kMaxQuadsPerBatch + 10,
                                    rectQuad({0, 0, 1, 1}, kWhite));
    renderer()->beginFrame();
    renderer()->drawQuads(quads.data(), quads.size(), tex.get(), BlendFunc::normal());
    renderer()->endFrame();
    EXPECT_EQ(renderer()->lastFrame().drawCalls, 2u);
    EXPECT_EQ(renderer()->lastFrame().flushesFor(engine::FlushCause::Full), 1u);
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

// A view narrower than its frame leaves bars: a quad bigger than the view draws up to the
// shown rect and no further, in the same place as without bars.
TEST_F(RendererTest, QuadsStayInsideTheShownPixels) {
    renderer()->setViewport({64, 64}, {2, 2}, {8, 0}, {16, 0, 32, 64});
    renderer()->setClearColor(kBlack);
    renderer()->beginFrame();
    renderer()->drawQuad(rectQuad({-10, 0, 60, 32}, kWhite), nullptr, BlendFunc::normal());
    renderer()->drawQuad(rectQuad({10, 0, 2, 32}, {255, 0, 0, 255}), nullptr,
                         BlendFunc::normal());  // pixels x 28..32
    renderer()->endFrame();
    EXPECT_TRUE(near(pixel(16, 10), kWhite));
    EXPECT_TRUE(near(pixel(47, 10), kWhite));
    EXPECT_TRUE(near(pixel(15, 10), kBlack));
    EXPECT_TRUE(near(pixel(48, 10), kBlack));
    EXPECT_TRUE(near(pixel(28, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(27, 10), kWhite));
    EXPECT_TRUE(near(pixel(32, 10), kWhite));
}

// Corners reach the rasteriser rounded to a sixteenth of a pixel, the coarsest grid GL ES 2.0
// allows: Mesa's (1/256) then covers and shades the pixels that the browser's SwiftShader (1/16)
// does. Each case draws a quad with edges off the grid and one with the edges it rounds to, whose
// pixels must be the same, under the view's scale and origin too; the edges lie a few hundredths
// beside pixel centres, which a finer grid leaves on the other side of them.
TEST_F(RendererTest, CornersRoundToASixteenthOfAPixel) {
    struct Case {
        float from, to;              // the quad's edges in pixels, on both axes
        float fromOnGrid, toOnGrid;  // where they round to
    };
    const Case cases[] = {
        {10.52f, 40.52f, 10.5f, 40.5f},
        {10.53f, 40.47f, 10.5f, 40.5f},
        {12.47f, 30.56f, 12.5f, 30.5625f},
    };
    struct View {
        engine::Vec2 scale, origin;
    };
    const View views[] = {{{1, 1}, {0, 0}}, {{0.75f, 0.75f}, {3, 1}}};
    auto frame = [&](const View& v, float from, float to) {
        renderer()->setViewport({64, 64}, v.scale, v.origin);
        renderer()->beginFrame();
        const float x0 = (from - v.origin.x) / v.scale.x, x1 = (to - v.origin.x) / v.scale.x;
        const float y0 = (from - v.origin.y) / v.scale.y, y1 = (to - v.origin.y) / v.scale.y;
        engine::Quad q = rectQuad({x0, y0, x1 - x0, y1 - y0}, kWhite);
        q.tr.color = {255, 0, 0, 255};  // a gradient, so that shading shows the corners too
        renderer()->drawQuad(q, nullptr, BlendFunc::normal());
        renderer()->endFrame();
        return renderer()->readPixels(0, 0, 64, 64);
    };
    for (const View& v : views) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "edges " << c.from << ", " << c.to << " at scale " << v.scale.x);
            const auto onGrid = frame(v, c.fromOnGrid, c.toOnGrid);
            EXPECT_TRUE(frame(v, c.from, c.to) == onGrid);
        }
    }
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

// Premultiplied and packed in one pass: half-transparent red over black is half red in every
// format, at the format's precision (4 bits: 8/15, 5 bits: 16/31; RGB565 keeps no alpha, so
// the premultiplied colour is drawn opaque).
TEST_F(RendererTest, TexturesFromImagesWithAlphaArePremultiplied) {
    struct Case {
        PixelFormat format;
        uint8_t red;
    };
    const Case cases[] = {
        {PixelFormat::RGBA8888, 128}, {PixelFormat::RGBA4444, 136}, {PixelFormat::RGB565, 132}};
    auto image = makeImage(2, 2, [](int, int) { return Color4B{255, 0, 0, 128}; });
    for (const Case& c : cases) {
        auto tex = makeTexture(image.get(), c.format);
        EXPECT_TRUE(tex->hasPremultipliedAlpha());
        renderer()->beginFrame();
        renderer()->drawQuad(rectQuad({0, 0, 64, 64}, kWhite), tex.get(), BlendFunc::normal());
        renderer()->endFrame();
        EXPECT_TRUE(near(pixel(5, 5), {c.red, 0, 0, 255}, 2)) << static_cast<int>(c.format);
    }
}

// A texture converted over its image's own pixels draws what one converted into a buffer of its
// own draws, in every format, over a picture of several of the conversion's blocks whose
// boundaries fall inside rows.
TEST_F(RendererTest, TexturesConvertedInPlaceDrawAsConvertedCopies) {
    const PixelFormat saved = engine::Texture2D::defaultPixelFormat();
    auto fill = [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 6),
                       static_cast<uint8_t>((x * y) % 256), static_cast<uint8_t>(60 + x + y)};
    };
    for (PixelFormat format : {PixelFormat::RGBA8888, PixelFormat::RGBA4444, PixelFormat::RGB565}) {
        auto frameOf = [&](engine::Texture2D* tex) {
            renderer()->beginFrame();
            renderer()->drawQuad(rectQuad({0, 0, 64, 64}, kWhite), tex, BlendFunc::normal());
            renderer()->endFrame();
            return renderer()->readPixels(0, 0, 64, 64);
        };
        const auto copied = makeTexture(makeImage(61, 47, fill).get(), format);
        engine::Texture2D::setDefaultPixelFormat(format);
        engine::RefPtr<engine::Texture2D> inPlace(new engine::Texture2D);
        inPlace->release();
        ASSERT_TRUE(inPlace->initWithImageInPlace(makeImage(61, 47, fill).get()));
        engine::Texture2D::setDefaultPixelFormat(saved);
        EXPECT_EQ(inPlace->pixelFormat(), format);
        EXPECT_TRUE(inPlace->hasPremultipliedAlpha());
        EXPECT_EQ(frameOf(inPlace.get()), frameOf(copied.get())) << static_cast<int>(format);
    }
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
