// Sprites from a sheet on a real frame: placement (trim offsets, rotated frames, flips),
// tint, opacity and blending; and the sheet loader's errors.
#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

using engine::Sprite;
using engine::SpriteFrameCache;

class SpriteTest : public SceneTest {};

// A frame name that is not in the cache is recorded as a failure with that name, and the result is
// null. ASSERT_NE cannot be used here, because it needs a function that returns void.
Sprite* addSprite(engine::Scene* scene, const char* frame, engine::Vec2 at) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    EXPECT_NE(s, nullptr) << frame;
    if (!s) return nullptr;
    s->setPosition(at);
    scene->addChild(s);
    return s;
}

TEST_F(SpriteTest, FramesStandWhereTheirPositionTrimAndRotationPutThem) {
    addSprite(scene_.get(), "red.png", {40, 40});
    Sprite* trimmed = addSprite(scene_.get(), "trim.png", {100, 40});
    Sprite* turned = addSprite(scene_.get(), "turned.png", {64, 100});
    Sprite* flipped = addSprite(scene_.get(), "turned.png", {64, 70});
    flipped->setFlipX(true);
    frame();
    // The content size is the untrimmed box, not the smaller picture left in the sheet.
    EXPECT_EQ(trimmed->getContentSize(), engine::Size(16, 16));
    // A frame stored turned in the sheet reports its upright size, 20 wide and 10 high.
    EXPECT_EQ(turned->getContentSize(), engine::Size(20, 10));

    // Positions are sprite centres and y grows upwards. The 16-point red sprite at 40 spans 32 to
    // 48, so 33 and 47 lie just inside and 31 just outside. The turned frame spans 54 to 74, and
    // 58 and 70 fall on either side of its middle at 64.
    const Probe probes[] = {
        {"red sprite centre", 40, 40, kRed},
        {"red sprite inner edge", 33, 47, kRed},
        {"left of the red sprite", 31, 40, kBlack},
        {"trimmed picture: bottom-right quarter of its box", 104, 36, kBlue},
        {"trimmed box's empty top-left", 96, 44, kBlack},
        {"turned frame, left half", 58, 100, kGreen},
        {"turned frame, right half", 70, 100, kYellow},
        {"turned frame flipped, left half", 58, 70, kYellow},
        {"turned frame flipped, right half", 70, 70, kGreen},
    };
    expectPixels(probes);
}

TEST_F(SpriteTest, ColourTintsAndOpacityFadesOverWhatIsBelow) {
    scene_->addChild(engine::LayerColor::create({0, 0, 200, 255}));
    Sprite* tinted = addSprite(scene_.get(), "white.png", {20, 20});
    tinted->setColor({255, 128, 0});
    Sprite* faded = addSprite(scene_.get(), "white.png", {50, 20});
    faded->setOpacity(128);
    Sprite* both = addSprite(scene_.get(), "red.png", {80, 20});
    both->setOpacity(64);
    frame();
    // Tinting multiplies each channel, so white takes on exactly the tint colour.
    EXPECT_TRUE(near(pixel(20, 20), {255, 128, 0, 255}));
    // Opacity 128 is about 0.5: white gives 128 to each channel, and the layer keeps 200 × 127 /
    // 255, about 100, of its blue, which makes 228.
    EXPECT_TRUE(near(pixel(50, 20), {128, 128, 228, 255}, 3));
    // Opacity 64 is about a quarter: red gives 64, and 200 × 191 / 255 leaves about 150 of the
    // blue below.
    EXPECT_TRUE(near(pixel(80, 20), {64, 0, 150, 255}, 3));
}

TEST_F(SpriteTest, AdditiveBlendingAddsLight) {
    scene_->addChild(engine::LayerColor::create({0, 160, 0, 255}));
    Sprite* glow = addSprite(scene_.get(), "red.png", {64, 64});
    glow->setBlendFunc(engine::BlendFunc::additive());
    Sprite* halfGlow = addSprite(scene_.get(), "red.png", {30, 64});
    halfGlow->setBlendFunc(engine::BlendFunc::additive());
    halfGlow->setOpacity(128);
    frame();
    // The layer keeps its full green of 160 and the sprite's red is added on top. Normal blending
    // would have replaced the green with 0.
    EXPECT_TRUE(near(pixel(64, 64), {255, 160, 0, 255}));
    // Additive with "source alpha": half opacity adds a quarter (premultiplied texel × alpha).
    EXPECT_TRUE(near(pixel(30, 64), {64, 160, 0, 255}, 3));
}

// A node that clips its children to a rect of its own space, as clipping layers do.
class ClipNode : public engine::Node {
public:
    // The rect is in the node's own space and moves with it. The node comes back autoreleased, so
    // it has to be added to a parent or held before the pool drains.
    static ClipNode* create(engine::Rect r) {
        auto* n = new ClipNode;
        n->init();
        n->rect_ = r;
        n->autorelease();
        return n;
    }
    // The scissor is set before Node::visit draws the children and switched off after it, so
    // siblings visited later are drawn unclipped.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override {
        renderer->setScissorEnabled(true);
        // The node's own transform is combined with the parent's to bring the rect into world
        // points. The renderer turns points into pixels itself, so no view scale is applied here.
        renderer->setScissorInPoints(
            parentToWorld.concat(nodeToParentTransform()).applyToRect(rect_));
        Node::visit(renderer, parentToWorld);
        renderer->setScissorEnabled(false);
    }

private:
    engine::Rect rect_;
};

TEST_F(SpriteTest, ScissorClipCutsInPointsAtTheViewScale) {
    // 64 × 64 design points on the 128 × 128 frame: a point is two pixels.
    host_.getView().setDesignResolutionSize(64, 64, engine::ResolutionPolicy::ExactFit);
    // The rect spans 10 to 30 by 10 to 22 points, which is pixels 20 to 59 by 20 to 43. The probes
    // below sit on the first and last pixels inside and on those next to them.
    ClipNode* clip = ClipNode::create({10, 10, 20, 12});
    scene_->addChild(clip);
    Sprite* big = Sprite::createWithSpriteFrameName("white.png");
    // Without the clip this sprite would paint the whole window white, so a black pixel can only
    // come from the scissor.
    big->setScale(8);  // 64 points: the whole design
    big->setPosition(32, 32);
    clip->addChild(big);
    Sprite* outside = addSprite(scene_.get(), "red.png", {50, 50});
    frame();
    EXPECT_EQ(stats().drawCalls, 2u);  // the scissor change breaks the batch
    EXPECT_TRUE(near(pixel(20, 20), kWhite));
    EXPECT_TRUE(near(pixel(59, 43), kWhite));
    EXPECT_TRUE(near(pixel(19, 30), kBlack));
    EXPECT_TRUE(near(pixel(60, 30), kBlack));
    EXPECT_TRUE(near(pixel(30, 44), kBlack));
    // The red sprite covers 42 to 58 points, or pixels 84 to 116, well away from the clip rect.
    EXPECT_TRUE(near(pixel(100, 100), kRed)) << "the scissor is off again after the clip";
    EXPECT_EQ(outside->getParent(), scene_.get());
}

TEST_F(SpriteTest, TwoHundredSpritesOfOneSheetAreOneDrawCall) {
    for (int i = 0; i < 200; ++i) {
        // Upright and turned frames alternate, so neither a change of frame nor a rotated one may
        // break the batch. They stand 16 to a row, 8 points apart: sprite 199 lands at (56, 96).
        addSprite(scene_.get(), i % 2 ? "red.png" : "turned.png",
                  {static_cast<float>(i % 16 * 8), static_cast<float>(i / 16 * 8)});
    }
    frame();
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(stats().quads, 200u);
}

TEST_F(SpriteTest, SpritesOfFilesAndRectsAndTheirFrames) {
    Sprite* whole = Sprite::create("sheet.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), engine::Size(64, 64));
    // The rect picks a part of the image, and its size becomes the content size. Centred on (8,
    // 8), the part covers the window's first 16 points each way.
    Sprite* part = Sprite::create("sheet.png", {0, 0, 16, 16});
    ASSERT_NE(part, nullptr);
    part->setPosition(8, 8);
    scene_->addChild(part);
    frame();
    EXPECT_TRUE(near(pixel(8, 8), kRed));

    Sprite* s = Sprite::createWithSpriteFrameName("red.png");
    engine::SpriteFrame* trim = SpriteFrameCache::instance().spriteFrameByName("trim.png");
    // Changing the frame also replaces the size and trim offset, which the checks below read back.
    s->setDisplayFrame(trim);
    EXPECT_TRUE(s->isFrameDisplayed(trim));
    EXPECT_EQ(s->getContentSize(), engine::Size(16, 16));
    // This is the lower-left corner of the trimmed picture within its box. (8, 0) is the
    // bottom-right quarter, where the placement test finds its blue.
    EXPECT_EQ(s->getOffsetPosition(), engine::Vec2(8, 0));
    engine::SpriteFrame* copy = s->displayFrame();
    // The frames are compared by value, so displayFrame() is free to return a different object
    // from the one that was set.
    EXPECT_EQ(copy->getRect(), trim->getRect());
    EXPECT_EQ(copy->getOffset(), trim->getOffset());

    engine::LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("nope.png"));
}

TEST_F(SpriteTest, SheetFormatsZeroAndOneReadTheirOwnKeys) {
    // There is no metadata here, so the sheet is read as format 0, with a key of its own for each
    // number.
    const std::string format0 = R"(<plist><dict><key>frames</key><dict>
      <key>f0.png</key><dict><key>x</key><real>16</real><key>y</key><integer>0</integer>
        <key>width</key><integer>8</integer><key>height</key><integer>8</integer>
        <key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>
        <key>originalWidth</key><integer>-12</integer><key>originalHeight</key><integer>10</integer></dict>
    </dict></dict></plist>)";
    // Format 1 packs the numbers into strings. The rotated flag is put in on purpose, to show that
    // this format ignores it.
    const std::string format1 = R"(<plist><dict><key>frames</key><dict>
      <key>f1.png</key><dict><key>frame</key><string>{{32, 0}, {8, 8}}</string><key>offset</key><string>{0,1}</string>
        <key>sourceSize</key><string>{8,10}</string><key>rotated</key><true/></dict>
    </dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)";
    // Neither dictionary names a texture, so the caller passes one in.
    engine::Texture2D* tex = engine::TextureCache::instance().addImage("sheet.png");
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithDictionary(engine::PropertyList::parseText(format0), tex));
    ASSERT_TRUE(cache.addSpriteFramesWithDictionary(engine::PropertyList::parseText(format1), tex));
    engine::SpriteFrame* f0 = cache.spriteFrameByName("f0.png");
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(f0->getRect(), engine::Rect(16, 0, 8, 8));
    EXPECT_EQ(f0->getOffset(), engine::Vec2(1.5f, -2));
    // The sheet says -12 for the width; the sign is dropped.
    EXPECT_EQ(f0->getOriginalSize(), engine::Size(12, 10));
    engine::SpriteFrame* f1 = cache.spriteFrameByName("f1.png");
    ASSERT_NE(f1, nullptr);
    EXPECT_FALSE(f1->isRotated()) << "only format 2 has rotated frames";
    EXPECT_EQ(f1->getOriginalSize(), engine::Size(8, 10));
}

TEST_F(SpriteTest, BadSheetsAreReportedAndAddNothing) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text breaks one thing. The first has an empty but present frames dictionary, so the
    // format number is what fails, and the third has a rect whose size holds one number instead of
    // two.
    const Case cases[] = {
        {"unknown format",
         R"(<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>)"},
        {"no frames",
         R"(<plist><dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)"},
        {"bad rect",
         R"(<plist><dict><key>frames</key><dict><key>bad.png</key><dict><key>frame</key><string>{{0,0},{8}}</string>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}</string></dict></dict>
          <key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)"},
        {"malformed xml", "<plist><dict><key>frames</key>"},
    };
    auto& cache = SpriteFrameCache::instance();
    // The size is compared after each failure, so a sheet that added some frames before it was
    // refused would be noticed.
    const size_t before = cache.size();
    for (const Case& c : cases) {
        writeText(dir_.path() / "bad.plist", c.text);
        // A valid picture stands beside the plist, so a refusal comes from the text and not from a
        // missing texture.
        std::filesystem::copy_file(dir_.path() / "sheet.png", dir_.path() / "bad.png",
                                   std::filesystem::copy_options::overwrite_existing);
        // A fresh capture in each round makes every bad sheet log something of its own.
        engine::LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile("bad.plist")) << c.name;
        EXPECT_FALSE(log.entries().empty()) << c.name;
        EXPECT_EQ(cache.size(), before) << c.name;
    }
    engine::LogCapture log;
    // Now it is the other way round: the text is acceptable and the picture is gone.
    std::filesystem::remove(dir_.path() / "bad.png");
    writeText(dir_.path() / "bad.plist", R"(<plist><dict><key>frames</key><dict/></dict></plist>)");
    EXPECT_FALSE(cache.addSpriteFramesWithFile("bad.plist")) << "a sheet without its texture";
    EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.plist"));
}

TEST_F(SpriteTest, UnusedFramesGoAndASheetLoadedAgainBringsThemBack) {
    auto& cache = SpriteFrameCache::instance();
    // Holding a frame outside the cache is what counts as using it. No sprite is needed.
    engine::RefPtr<engine::SpriteFrame> held = cache.spriteFrameByName("red.png");
    engine::AutoreleasePool::instance()
        .drain();  // new frames are autoreleased until the frame ends
    cache.removeUnusedSpriteFrames();
    EXPECT_EQ(cache.spriteFrameByName("red.png"), held.get());
    EXPECT_EQ(cache.spriteFrameByName("white.png"), nullptr);
    // Loading the same sheet again fills in the names that were removed and leaves the held one
    // alone.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_NE(cache.spriteFrameByName("white.png"), nullptr);
    EXPECT_NE(cache.spriteFrameByName("white.png")->getTexture(), nullptr);
    EXPECT_EQ(cache.spriteFrameByName("red.png"), held.get()) << "a name in use keeps its frame";
}

}  // namespace
}  // namespace render_test
