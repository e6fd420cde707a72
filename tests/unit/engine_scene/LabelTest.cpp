// Bitmap-font and TrueType labels: glyph placement and size from the metrics, tint, batching
// next to sprites, fonts resolved by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/FontRasterizer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Log.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

using engine::Label;
using engine::LabelTTF;

// Builds bitmap-font and TrueType labels on a test scene, draws a frame and reads pixels back,
// then checks the font code below the labels on its own. The scene tests place a node, add it to
// scene_, call frame() and only then look at pixels, since brightPixels captures what the renderer
// has drawn. brightPixels counts lit pixels in a box and can hand back one of them, which is how
// tint and emptiness are checked for text whose exact outline depends on the font. The
// FontRasterizer tests need no scene: they cover name lookup, decoding and wrapping.
class LabelTest : public SceneTest {
protected:
    // Pixels of the frame inside `box` (frame pixels) whose red channel is above 128.
    int brightPixels(engine::Rect box, Color4B* sample = nullptr) {
        auto frame = renderer()->captureFrame();
        int n = 0;
        const int h = frame->height();
        for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
            for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
                // Boxes count y upwards while the frame's rows count down from the top, so y is
                // flipped: in a frame 128 high, y 0 is row 127.
                const auto p = frame->pixelAt(x, h - 1 - y);
                if (p.r > 128) {
                    ++n;
                    // Overwritten at each hit, so the caller gets the last bright pixel of the
                    // scan; with none bright, sample stays as it was.
                    if (sample) *sample = {p.r, p.g, p.b, p.a};
                }
            }
        }
        return n;
    }
};

TEST_F(LabelTest, GlyphsStandWhereTheMetricsAndKerningPutThem) {
    Label* label = Label::create("AB", "font.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), engine::Size(14, 12));  // advances 10 - 2 + 6; one line
    label->setPosition(64, 64);  // centred: the box spans x 57..71, y 58..70
    scene_->addChild(label);
    Label* red = Label::create("A\nA", "font.fnt");
    red->setColor({255, 0, 0});
    red->setPosition(20, 30);  // 8 × 24 box from (16, 18)
    scene_->addChild(red);
    frame();
    // The label's line runs from y 58 to 70 and the glyphs start 2 below its top, at 68, so pixel
    // row 68 is the first empty one above them. The red label is centred on y 30, so its lines
    // span 30..42 and 18..30, and y 29 falls in the 2 empty rows at the top of the second.
    const Probe probes[] = {
        {"A", 60, 64, kWhite},
        {"B", 67, 64, kWhite},
        {"the kerned gap between A and B", 65, 64, kBlack},
        {"right of B's bar", 70, 64, kBlack},
        {"below the glyphs (yoffset 2 from a 12 line)", 60, 59, kBlack},
        {"above the glyphs", 60, 68, kBlack},
        {"red first line", 20, 35, kRed},
        {"red second line", 20, 23, kRed},
        {"between the lines", 20, 29, kBlack},
    };
    expectPixels(probes);
    // Two lines of 12 make 24; the width is that of the widest line, and a lone A advances by 10.
    EXPECT_EQ(red->getContentSize(), engine::Size(10, 24));
}

TEST_F(LabelTest, SetStringResizesAndMissingGlyphsAreSkipped) {
    Label* label = Label::create("A", "font.fnt");
    EXPECT_EQ(label->getContentSize().width, 10);
    engine::LogCapture log;
    label->setString("AzB");
    // The message gives the code point in decimal: z is 122.
    EXPECT_TRUE(log.contains("U+122"));
    // 14 is again 10 - 2 + 6, so the skipped z does not part the kerning pair; without the kerning
    // the width would be 16.
    EXPECT_EQ(label->getContentSize().width, 14) << "z has no glyph";
    label->setString("");
    // An empty text has no width but still keeps the height of one line.
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 12));
    EXPECT_EQ(Label::create("A", "missing.fnt"), nullptr);
}

TEST_F(LabelTest, AFontWithoutItsPageOrCommonLineIsRefused) {
    writeText(dir_.path() / "nopage.fnt",
              "common lineHeight=12 base=10\npage id=0 file=\"gone.png\"\n");
    writeText(dir_.path() / "nocommon.fnt",
              "page id=0 file=\"font.png\"\nchar id=65 x=0 y=0 width=8 height=8 xadvance=10\n");
    // The common line and the page are present here, which leaves the char line, without its size
    // and advance, as the reason for the refusal.
    writeText(dir_.path() / "badchar.fnt",
              "common lineHeight=12\npage id=0 file=\"font.png\"\nchar id=65 x=0\n");
    for (const char* f : {"nopage.fnt", "nocommon.fnt", "badchar.fnt"}) {
        // A new capture for each font, so the name looked for must come from this load.
        engine::LogCapture log;
        EXPECT_EQ(Label::create("A", f), nullptr) << f;
        EXPECT_TRUE(log.contains(f)) << f;
    }
}

TEST_F(LabelTest, ALabelBetweenSpritesOfOneSheetBreaksTheBatch) {
    auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto* s = engine::Sprite::createWithSpriteFrameName("red.png");
            // A grid of ten by ten, 10 apart: sprite 37 stands at (70, 30).
            s->setPosition(static_cast<float>(i % 10 * 10), static_cast<float>(i / 10 * 10));
            scene_->addChild(s);
        }
    };
    add(100);
    // Children of equal z draw in the order they were added, so the label falls between the two
    // groups and the second hundred cannot join the first.
    scene_->addChild(Label::create("ABAB", "font.fnt"));
    add(100);
    frame();
    EXPECT_EQ(stats().drawCalls, 3u);
    // One quad for each sprite and each glyph: 100 + 4 + 100.
    EXPECT_EQ(stats().quads, 204u);
}

TEST_F(LabelTest, TrueTypeTextIsWhiteTintedByColourAndSizedByTheFont) {
    LabelTTF* label = LabelTTF::create("Hi", "Arial", 32);
    ASSERT_NE(label, nullptr);
    // Kept by value: the box and the width comparison below need the size of "Hi", even after the
    // text changes.
    const engine::Size size = label->getContentSize();
    EXPECT_GT(size.width, 20);
    EXPECT_GE(size.height, 32);
    EXPECT_LE(size.height, 48);
    label->setPosition(64, 64);
    label->setColor({255, 0, 0});
    scene_->addChild(label);
    frame();
    Color4B sample;
    const engine::Rect box(64 - size.width / 2, 64 - size.height / 2, size.width, size.height);
    // The red tint leaves the red channel high, so the count by red still finds the text.
    EXPECT_GT(brightPixels(box, &sample), 40);
    // Untinted white text would have green as high as red.
    EXPECT_LT(sample.g, 40) << "tinted red";
    // The strip stops a pixel short of the label's lower edge, so a soft glyph edge there is not
    // counted.
    EXPECT_EQ(brightPixels({0, 0, 128, box.minY() - 1}), 0) << "nothing drawn below the label";

    const float wide = size.width;
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, wide);
    EXPECT_EQ(label->getString(), "Hi there");
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(label->getFontSize(), 32);
}

TEST_F(LabelTest, ATrueTypeLabelsTextureAndRectMakeASpriteFrame) {
    LabelTTF* label = LabelTTF::create("OK", "DejaVu Sans", 24);
    ASSERT_NE(label, nullptr);
    // The label itself is never added to the scene, so what is drawn later can only come from the
    // sprite using its texture.
    engine::SpriteFrame* frameOfText =
        engine::SpriteFrame::create(label->getTexture(), label->getTextureRect());
    engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(frameOfText);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), label->getContentSize());
    copy->setPosition(64, 64);
    scene_->addChild(copy);
    frame();
    const engine::Size s = copy->getContentSize();
    EXPECT_GT(brightPixels({64 - s.width / 2, 64 - s.height / 2, s.width, s.height}), 20);
}

TEST(FontRasterizerTest, FontNamesResolveToFilesWithAFallback) {
    const std::string arial = engine::FontRasterizer::resolveFont("Arial");
    EXPECT_TRUE(arial.ends_with("fonts/Arial.ttf")) << "the shipped face comes first: " << arial;
    // An unknown family still yields some font file, not an empty path.
    EXPECT_FALSE(engine::FontRasterizer::resolveFont("No Such Family 12345").empty());
    const std::string dejavu = engine::FontRasterizer::resolveFont("DejaVu Sans");
    EXPECT_NE(dejavu.find("DejaVu"), std::string::npos) << dejavu;
    EXPECT_EQ(engine::FontRasterizer::resolveFont(dejavu), dejavu)
        << "a font file is used as it is";
    engine::LogCapture log;
    // Size 0 gives no image at all.
    EXPECT_FALSE(engine::FontRasterizer::render("x", "Arial", 0));
}

TEST(FontRasterizerTest, Utf8DecodesAndMalformedBytesBecomeReplacements) {
    using engine::FontRasterizer;
    // Sequences of one, two and three bytes: C3 A9 carries the bits 00011 and 101001, which make
    // E9.
    EXPECT_EQ(FontRasterizer::codePoints("a\xC3\xA9\xE4\xB8\xAD"),
              (std::vector<uint32_t>{'a', 0xE9, 0x4E2D}));
    // FF can never start a character and the final C3 lacks its second byte; each becomes one
    // U+FFFD, and the b after the bad byte survives. The literal is split because \xFFb would be
    // read as one hex escape.
    EXPECT_EQ(FontRasterizer::codePoints("\xFF"
                                         "b\xC3"),
              (std::vector<uint32_t>{0xFFFD, 'b', 0xFFFD}));
}

// Wrapped text: every line fits the width when drawn, no character is lost or added but the
// line ends, and the text's own line ends stay.
TEST(FontRasterizerTest, WrappedLinesFitTheWidthAndKeepEveryCharacter) {
    using engine::FontRasterizer;
    const std::string font = "DejaVu Sans";
    struct Case {
        const char* name;
        std::string text;
        float width;
    };
    const Case cases[] = {
        {"words", "Thank you. Your coins are in your purse, and the next spin is on us.", 200},
        {"a word wider than a line", "/home/player/Pictures/Tarvolo/share-0123456789.png", 120},
        {"own line ends", "Check out Tarvolo!\n\nYour picture is saved.", 150},
        {"text without spaces",
         "\xe9\x87\x91\xe5\xb8\x81\xe9\x87\x91\xe5\xb8\x81"
         "\xe9\x87\x91\xe5\xb8\x81",
         30},
        {"fits already", "OK", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wrapped = FontRasterizer::wrap(c.text, font, 24, c.width);
        std::string joined;
        size_t start = 0;
        // With <=, a text that ends in a line end still gives its last, empty line. For "ab\ncd"
        // start goes 0, 3, 6 and stops past the size of 5.
        while (start <= wrapped.size()) {
            // find returns npos on the last line; min turns that into the end of the text.
            const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
            const std::string line = wrapped.substr(start, end - start);
            // The text's own blank lines come through here empty and have nothing to render or
            // measure.
            if (!line.empty()) {
                const auto image = FontRasterizer::render(line, font, 24);
                ASSERT_TRUE(image);
                EXPECT_LE(static_cast<float>(image->width()), c.width) << line;
            }
            joined += line + (end < wrapped.size() ? " " : "");
            start = end + 1;
        }
        // A line end stands for a space it replaced, for the text's own line end, or between
        // two characters of a word: compare without them.
        auto squeeze = [](std::string s) {
            std::erase_if(s, [](char ch) { return ch == ' ' || ch == '\n'; });
            return s;
        };
        // Proves that the other characters survive in order, but not where the lines break; the
        // exact strings below cover that.
        EXPECT_EQ(squeeze(joined), squeeze(c.text));
    }
    EXPECT_EQ(FontRasterizer::wrap("a b", font, 24, 1000), "a b");
    // The space at the break becomes the line end and is not kept on either line.
    EXPECT_EQ(FontRasterizer::wrap("one two", font, 24, 60), "one\ntwo");
}

}  // namespace
}  // namespace render_test
