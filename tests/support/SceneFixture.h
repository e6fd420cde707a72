// Fixtures of the drawing-node tests: a small sprite sheet, a bitmap font and a headless host
// running a real scene at a design resolution equal to its frame (one point, one pixel),
// unless a test asks for another.
//
// The sheet (64 × 64, format 2):
//   "red.png"     16 × 16 solid red at (0, 0)
//   "white.png"    8 × 8 white at (32, 0)
//   "trim.png"     8 × 8 blue at (16, 0), untrimmed 16 × 16, offset (4, -4): the picture is
//                  the bottom-right quarter of its box
//   "turned.png"  20 × 10, left half green, right half yellow, stored turned 90° clockwise
//                  at (0, 16) (so it covers 10 × 20 texels)
// The font: line height 12, 'A' an 8 × 8 white square advancing 10, 'B' a 4 × 8 white bar
// advancing 6, with a kerning of -2 between A and B.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <span>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "support/RenderFixture.h"

namespace render_test {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kYellow{255, 255, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kNothing{0, 0, 0, 0};

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

inline void writeSheet(const std::filesystem::path& dir) {
    auto atlas = makeImage(64, 64, [](int x, int y) {
        if (x < 16 && y < 16) return kRed;
        if (x >= 32 && x < 40 && y < 8) return kWhite;
        if (x >= 16 && x < 24 && y < 8) return kBlue;
        // Turned clockwise: the picture's row r, column c lands on texel (9 - r, 16 + c).
        if (x < 10 && y >= 16 && y < 36) return y - 16 < 10 ? kGreen : kYellow;
        return kNothing;
    });
    atlas->saveToFile((dir / "sheet.png").string(), true);
    writeText(dir / "sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>red.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string></dict>
  <key>white.png</key><dict><key>frame</key><string>{{32,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
  <key>trim.png</key><dict><key>frame</key><string>{{16,0},{8,8}}</string><key>offset</key><string>{4,-4}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{16,16}</string></dict>
  <key>turned.png</key><dict><key>frame</key><string>{{0,16},{20,10}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/><key>sourceSize</key><string>{20,10}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
}

inline void writeFont(const std::filesystem::path& dir) {
    auto page = makeImage(
        16, 8, [](int x, int) { return x < 8 || (x >= 10 && x < 14) ? kWhite : kNothing; });
    page->saveToFile((dir / "font.png").string(), true);
    writeText(dir / "font.fnt",
              "info face=\"Test\" size=12\n"
              "common lineHeight=12 base=10 scaleW=16 scaleH=8 pages=1\n"
              "page id=0 file=\"font.png\"\n"
              "chars count=2\n"
              "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=0\n"
              "char id=66 x=10 y=0 width=4 height=8 xoffset=1 yoffset=2 xadvance=6 page=0\n"
              "kernings count=1\n"
              "kerning first=65 second=66 amount=-2\n");
}

// A pixel of the frame, what it shows and the colour it should have.
struct Probe {
    const char* what;
    int x, y;
    Color4B expected;
};

class SceneTest : public RenderTest {
protected:
    explicit SceneTest(int w = 128, int h = 128) : RenderTest(w, h) {}

    void SetUp() override {
        RenderTest::SetUp();
        writeSheet(dir_.path());
        writeFont(dir_.path());
        engine::FileUtils::instance().addSearchPath(dir_.path().string() + "/");
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_.get());
    }

    void TearDown() override {
        RenderTest::TearDown();
        engine::FileUtils::instance().clearSearchPaths();
    }

    // One frame drawn.
    void frame(int frames = 1) { host_.step(frames); }
    const engine::FrameStats& stats() { return renderer()->lastFrame(); }
    // Each probed pixel of the last frame is near its colour.
    void expectPixels(std::span<const Probe> probes) {
        for (const Probe& p : probes) EXPECT_TRUE(near(pixel(p.x, p.y), p.expected)) << p.what;
    }

    testing_support::TempDir dir_;
    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace render_test
