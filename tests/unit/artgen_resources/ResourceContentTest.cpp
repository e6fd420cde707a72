// The generated resources, loaded the way the game loads them: every sheet of the manifest
// through the engine's frame cache with all its frames, the bitmap fonts with every printable
// ASCII glyph, the particle descriptions and the sounds; and the rules the pictures must keep
// (shared names drawn alike, trimmed pictures inside their canvas, pay lines over their rows,
// the shop's rows round what the page puts on them, the intro texts off their dialog's rim).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"
#include "tools/artgen/Manifest.h"

namespace {

using engine::SpriteFrameCache;

// One GL context for the whole suite: textures need one to upload to.
class Resources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host_ = new engine::EglHeadlessHost;
        engine::HostOptions options;
        options.frameSize = engine::Size(64, 64);
        opened_ = host_->open(options);
    }
    static void TearDownTestSuite() {
        SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        delete host_;
        host_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(opened_) << "no GL ES 2.0 context"; }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // Loads a sheet's frames; the cache keeps the first frame of a name, so each sheet is
    // checked on a cache that holds only its own frames.
    static bool loadOnly(const std::string& sheet) {
        SpriteFrameCache::instance().removeAllSpriteFrames();
        return SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }

    static engine::EglHeadlessHost* host_;
    static bool opened_;
};

engine::EglHeadlessHost* Resources::host_ = nullptr;
bool Resources::opened_ = false;

std::string pngOf(const std::string& sheet) {
    return sheet.substr(0, sheet.rfind('.')) + ".png";
}

struct Pixels {
    engine::RefPtr<engine::Image> image;
    bool load(const std::string& resource) {
        image = new engine::Image;
        image->release();
        return image->initWithPngFile(engine::FileUtils::instance().fullPathForFilename(resource));
    }
    // Alpha of the texel at (x, y), top-left origin; 0 outside the image.
    int alpha(int x, int y) const { return rgba(x, y)[3]; }
    const uint8_t* rgba(int x, int y) const {
        static const uint8_t clear[4] = {0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= image->width() || y >= image->height()) return clear;
        return image->data() + (static_cast<size_t>(y) * image->width() + x) * 4;
    }
};

TEST_F(Resources, EverySheetLoadsWithEveryFrameInsideItsTextureAndCanvas) {
    for (const artgen::SheetNames& sheet : artgen::manifestSheets()) {
        SCOPED_TRACE(sheet.sheet);
        ASSERT_TRUE(loadOnly(sheet.sheet));
        // 2048 is the largest texture side that every GL ES 2 device of the game's range
        // takes.
        const engine::SpriteFrame* any =
            SpriteFrameCache::instance().spriteFrameByName(sheet.frames.front());
        ASSERT_NE(any, nullptr);
        EXPECT_LE(any->getTexture()->pixelsWide(), 2048);
        EXPECT_LE(any->getTexture()->pixelsHigh(), 2048);
        const engine::PlistValue plist = engine::PropertyList::parseFile(
            engine::FileUtils::instance().fullPathForFilename(sheet.sheet));
        EXPECT_EQ(plist["metadata"]["format"].asInt(), 2);
        EXPECT_EQ(plist["frames"].size(), sheet.frames.size()) << "frames the manifest lacks";
        std::vector<std::pair<std::string, engine::Rect>> placed;
        for (const std::string& name : sheet.frames) {
            SCOPED_TRACE(name);
            const engine::SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(name);
            ASSERT_NE(f, nullptr);
            // Packed pictures never share texels.
            for (const auto& [other, rect] : placed) {
                EXPECT_FALSE(rect.intersectsRect(f->getRect())) << "overlaps " << other;
            }
            placed.emplace_back(name, f->getRect());
            ASSERT_NE(f->getTexture(), nullptr);
            const engine::Rect r = f->getRect();
            EXPECT_FALSE(f->isRotated());
            EXPECT_GE(r.minX(), 0);
            EXPECT_GE(r.minY(), 0);
            EXPECT_LE(r.maxX(), f->getTexture()->pixelsWide());
            EXPECT_LE(r.maxY(), f->getTexture()->pixelsHigh());
            // The trimmed picture lies inside its untrimmed canvas, so a design position
            // never puts part of an element outside the design.
            const engine::Size o = f->getOriginalSize();
            const engine::Vec2 off = f->getOffset();
            EXPECT_LE(std::abs(off.x), (o.width - r.size.width) / 2 + 0.5f);
            EXPECT_LE(std::abs(off.y), (o.height - r.size.height) / 2 + 0.5f);
        }
    }
}

TEST_F(Resources, NamesInTwoSheetsShowTheSamePicture) {
    // The frame cache keeps the first frame of a name, so a second sheet's picture of the same
    // name is never seen: both must be the same.
    std::map<std::string, std::vector<std::string>> sheetsOf;
    for (const auto& sheet : artgen::manifestSheets()) {
        for (const auto& name : sheet.frames) sheetsOf[name].push_back(sheet.sheet);
    }
    int shared = 0;
    for (const auto& [name, sheets] : sheetsOf) {
        if (sheets.size() < 2) continue;
        ++shared;
        SCOPED_TRACE(name);
        struct Seen {
            engine::Rect rect;
            engine::Vec2 offset;
            engine::Size original;
            Pixels pixels;
        };
        std::vector<Seen> seen;
        for (const auto& sheet : sheets) {
            ASSERT_TRUE(loadOnly(sheet));
            const engine::SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(name);
            ASSERT_NE(f, nullptr) << sheet;
            Seen s{f->getRect(), f->getOffset(), f->getOriginalSize(), {}};
            ASSERT_TRUE(s.pixels.load(pngOf(sheet))) << sheet;
            seen.push_back(s);
        }
        const Seen& a = seen[0];
        for (size_t i = 1; i < seen.size(); ++i) {
            const Seen& b = seen[i];
            ASSERT_EQ(a.rect.size, b.rect.size) << sheets[i];
            EXPECT_EQ(a.offset, b.offset) << sheets[i];
            EXPECT_EQ(a.original, b.original) << sheets[i];
            int differing = 0;
            for (int y = 0; y < int(a.rect.size.height); ++y) {
                for (int x = 0; x < int(a.rect.size.width); ++x) {
                    const uint8_t* pa =
                        a.pixels.rgba(int(a.rect.minX()) + x, int(a.rect.minY()) + y);
                    const uint8_t* pb =
                        b.pixels.rgba(int(b.rect.minX()) + x, int(b.rect.minY()) + y);
                    if (std::memcmp(pa, pb, 4) != 0) ++differing;
                }
            }
            EXPECT_EQ(differing, 0) << "pixels differ from " << sheets[0] << " in " << sheets[i];
        }
    }
    EXPECT_GE(shared, 3);  // "p1-10.png", "p10-03.png", "p11-05.png"
}

TEST_F(Resources, PayLinesCrossTheirRowsOverTheReels) {
    // Rows of lines 1..20 on reels 1..5 (0 top, 1 middle, 2 bottom).
    static const int kRows[20][5] = {
        {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
        {0, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1},
        {1, 2, 2, 2, 1}, {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1}, {1, 2, 0, 2, 1}, {1, 0, 2, 0, 1},
        {2, 2, 0, 2, 2}, {0, 0, 2, 0, 0}, {2, 0, 0, 0, 2}, {0, 2, 2, 2, 0}, {0, 1, 1, 1, 2}};
    ASSERT_TRUE(loadOnly("show.plist"));
    const engine::SpriteFrame* window = SpriteFrameCache::instance().spriteFrameByName("p6-03.png");
    ASSERT_NE(window, nullptr);
    // The slot page's reel geometry, from the window's size: column and row centres relative
    // to the window's centre, y up.
    const double W = window->getRect().size.width, H = window->getRect().size.height;
    const double cw = W / 5, rh = (H - 30) / 3;
    static const int dx[5] = {-10, -8, -5, 0, 1};
    auto colX = [&](int c) { return -W / 2 + cw / 2 + cw * c + 6 + dx[c]; };
    auto rowY = [&](int r) { return -H / 2 + 10 - rh / 2 + 5 + (3 - r) * rh; };
    auto designCentre = [](const engine::SpriteFrame* f) {
        return engine::Vec2(f->getOriginalSize().width / 2 + f->getOffset().x,
                            f->getOriginalSize().height / 2 + f->getOffset().y);
    };
    const engine::Vec2 windowAt = designCentre(window);

    ASSERT_TRUE(loadOnly("line.plist"));
    Pixels pixels;
    ASSERT_TRUE(pixels.load("line.png"));
    for (int line = 0; line < 20; ++line) {
        const std::string name = artgen::fmtName("p7-%02d.png", line + 1);
        SCOPED_TRACE(name);
        const engine::SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(name);
        ASSERT_NE(f, nullptr);
        // The page places the line relative to the window by their design positions.
        const engine::Vec2 d = designCentre(f) - windowAt;
        const engine::Rect r = f->getRect();
        for (int c = 0; c < 5; ++c) {
            for (int row = 0; row < 3; ++row) {
                const int x = int(std::lround(r.minX() + r.size.width / 2 + colX(c) - d.x));
                const int y = int(std::lround(r.minY() + r.size.height / 2 - (rowY(row) - d.y)));
                const int a = pixels.alpha(x, y);
                if (row == kRows[line][c]) {
                    EXPECT_GE(a, 200) << "reel " << c + 1 << " row " << row << " not crossed";
                } else {
                    EXPECT_LE(a, 40) << "reel " << c + 1 << " row " << row << " crossed";
                }
            }
        }
    }
}

TEST_F(Resources, ShopRowsKeepTheMarkerOffTheCaptionAndThePlatesInsideTheirPanels) {
    ASSERT_TRUE(loadOnly("page_1.plist"));
    Pixels pixels;
    ASSERT_TRUE(pixels.load("page_1.png"));
    const engine::SpriteFrame* row = SpriteFrameCache::instance().spriteFrameByName("p10-03.png");
    const engine::SpriteFrame* marker =
        SpriteFrameCache::instance().spriteFrameByName("p10-10.png");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(marker, nullptr);
    const engine::Rect rr = row->getRect(), mr = marker->getRect();
    const float h = rr.size.height;
    // A point of the row picture (top-left origin) from the row's centre (y up).
    auto inRow = [&](float dx, float dy) {
        return engine::Vec2(rr.size.width / 2 + dx, h / 2 - dy);
    };
    auto rowPixel = [&](engine::Vec2 p) {
        return pixels.rgba(int(rr.minX() + p.x), int(rr.minY() + p.y));
    };
    for (int col = 0; col < 2; ++col) {
        SCOPED_TRACE("band " + std::to_string(col));
        // The shop page's offsets from the row's centre: the buy button, the in-use marker
        // (use button + (-550, 50)) and the price label (buy + (-617, -105)).
        const float buyY = h / 4 - col * h / 2 + 57 - (col ? 13 : 0);
        const engine::Vec2 markerAt = inRow(295 - 550, buyY - 100 + 50);
        const engine::Vec2 priceAt = inRow(295 - 617, buyY - 105);
        const float bandTop = col * (h / 2), bandBottom = bandTop + h / 2;

        // The caption's pink letters, wherever the picture writes them in this band, fall on
        // clear texels of the marker.
        int caption = 0, covered = 0;
        for (int y = int(bandTop); y < int(bandBottom); ++y) {
            for (int x = 0; x < int(rr.size.width); ++x) {
                const uint8_t* c = rowPixel({float(x), float(y)});
                if (!(c[0] > 230 && c[1] > 110 && c[1] < 170 && c[2] > 200)) continue;
                ++caption;
                const int mx = int(x - markerAt.x + mr.size.width / 2);
                const int my = int(y - markerAt.y + mr.size.height / 2);
                if (pixels.alpha(int(mr.minX()) + mx, int(mr.minY()) + my) > 60 && mx >= 0 &&
                    my >= 0 && mx < mr.size.width && my < mr.size.height) {
                    ++covered;
                }
            }
        }
        EXPECT_GT(caption, 50) << "no OWNED caption found";
        EXPECT_EQ(covered, 0) << "caption texels under the marker";

        // Down from the price label's centre: the cream plate, its edge, then the panel's own
        // purple before its gold rim.
        int y = int(priceAt.y);
        auto cream = [](const uint8_t* c) { return c[0] > 200 && c[1] > 170 && c[2] > 120; };
        while (y < int(bandBottom) && cream(rowPixel({priceAt.x, float(y)}))) ++y;
        bool purple = false;
        for (int k = 1; k <= 6 && !purple; ++k) {
            const uint8_t* c = rowPixel({priceAt.x, float(y + k)});
            purple = c[3] > 200 && c[2] > c[0] + 10 && c[0] < 120;
        }
        EXPECT_TRUE(purple) << "the plate ends on the rim at y " << y;
    }
}

TEST_F(Resources, IntroTextsKeepAMarginOffTheDialogRim) {
    static const std::pair<const char*, const char*> kIntros[] = {
        {"game/chest.plist", "p13-08.png"},    {"game/jigsaw.plist", "p15-30.png"},
        {"game/bigWheel.plist", "p16-06.png"}, {"game/poker.plist", "p14-21.png"},
        {"game/shuanshi.plist", "p17-07.png"}, {"game/flying.plist", "p20-09.png"}};
    for (const auto& [sheet, name] : kIntros) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loadOnly(sheet));
        Pixels pixels;
        ASSERT_TRUE(pixels.load(pngOf(sheet)));
        const engine::SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(name);
        ASSERT_NE(f, nullptr);
        const engine::Rect r = f->getRect();
        const int x0 = int(r.minX()), y0 = int(r.minY()), w = int(r.size.width);
        const int h = int(r.size.height);
        // The frame's right edge, across the middle of the picture.
        int edge = w - 1;
        while (edge > 0 && pixels.alpha(x0 + edge, y0 + h / 2) < 200) --edge;
        // The rightmost white letter of the text beside the icon, below the title ribbon.
        int text = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y) {
            for (int x = w / 2; x < edge; ++x) {
                const uint8_t* c = pixels.rgba(x0 + x, y0 + y);
                if (c[0] > 235 && c[1] > 235 && c[2] > 235 && c[3] > 200) text = std::max(text, x);
            }
        }
        EXPECT_GT(text, w / 2) << "no text found";
        EXPECT_GE(edge - text, 40) << "text ends " << edge - text << " px from the frame's edge";
    }
}

TEST_F(Resources, BitmapFontsHaveEveryPrintableAsciiGlyph) {
    for (const std::string& name : artgen::manifestFonts()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".fnt") != 0) continue;
        SCOPED_TRACE(name);
        const engine::BitmapFont* font = engine::BitmapFont::fontForFile(name);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->lineHeight(), 0);
        for (uint32_t c = 32; c <= 126; ++c) {
            const engine::BitmapFont::Glyph* g = font->glyph(c);
            ASSERT_NE(g, nullptr) << "glyph " << c;
            EXPECT_GT(g->xAdvance, 0) << "glyph " << c;
            const engine::Texture2D* page = font->page(g->page);
            ASSERT_NE(page, nullptr) << "glyph " << c;
            EXPECT_LE(g->rect.maxX(), page->pixelsWide()) << "glyph " << c;
            EXPECT_LE(g->rect.maxY(), page->pixelsHigh()) << "glyph " << c;
        }
    }
}

TEST_F(Resources, TheLabelTypefaceIsShipped) {
    for (const std::string& name : artgen::manifestFonts()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ttf") != 0) continue;
        const std::vector<uint8_t> data = engine::FileUtils::instance().getData(name);
        ASSERT_GE(data.size(), 4u) << name;
        const bool trueType = data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0;
        const bool openType = std::memcmp(data.data(), "OTTO", 4) == 0;
        EXPECT_TRUE(trueType || openType) << name;
    }
}

TEST_F(Resources, ParticleDescriptionsMakeSystemsWithTextures) {
    for (const std::string& name : artgen::manifestParticles()) {
        SCOPED_TRACE(name);
        engine::ParticleSystem* system = engine::ParticleSystem::create(name);
        ASSERT_NE(system, nullptr);
        EXPECT_NE(system->getTexture(), nullptr);
        EXPECT_GT(system->getTotalParticles(), 0u);
    }
}

// The fields of a WAV file's "fmt " chunk and the size of its "data" chunk.
struct WavInfo {
    int format = 0, channels = 0, bits = 0;
    uint32_t dataBytes = 0;
};

WavInfo readWav(const std::vector<uint8_t>& d) {
    WavInfo info;
    auto u16 = [&](size_t at) { return uint32_t(d[at] | d[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
        std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        return info;
    }
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0 && at + 24 <= d.size()) {
            info.format = int(u16(at + 8));
            info.channels = int(u16(at + 10));
            info.bits = int(u16(at + 22));
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            info.dataBytes = size;
        }
        at += 8 + size + (size & 1);
    }
    return info;
}

TEST_F(Resources, SoundsArePcmWaves) {
    for (const std::string& name : artgen::manifestSounds()) {
        SCOPED_TRACE(name);
        const WavInfo info = readWav(engine::FileUtils::instance().getData(name));
        EXPECT_EQ(info.format, 1);
        EXPECT_EQ(info.bits, 16);
        EXPECT_GE(info.channels, 1);
        EXPECT_GT(info.dataBytes, 0u);
    }
}

}  // namespace
