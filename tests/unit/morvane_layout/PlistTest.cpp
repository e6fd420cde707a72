// Sheets as layout: "png1" frames, their design positions and sizes, loading by name and
// range, the frame-to-sheet registry, and the dropping of frames nobody uses.
#include <gtest/gtest.h>

#include "ZqPositionsOfPlist.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/PropertyList.h"
#include "morvane_plist.h"
#include "support/LayoutFixture.h"

namespace layout_test {
namespace {

using engine::Size;
using engine::Vec2;

ZqPositionsOfPlist* positions() {
    return ZqPositionsOfPlist::shareZqPositionsOfPlist();
}

// As on a page change: the frame in which the sheet was loaded is over (its pool drained).
void removeUnused() {
    engine::AutoreleasePool::instance().drain();
    zq_plist_remove_unused_png1();
}

class PlistTest : public GlTest {};

// The packer's trim data read back in every supported sheet format: a full-screen portrait
// element trimmed to 40 x 60 whose centre sits 100 left of and 200 above the picture's centre.
TEST_F(PlistTest, Png1FramesStandAtTheirTrimmedCentre) {
    for (int format : {0, 1, 2}) {
        std::string sheet = unique("f" + std::to_string(format) + ".plist");
        std::string k = unique("p1-06-" + std::to_string(format) + ".png");
        std::string k1 = k + "1";
        writeSheet(sheet, {{k, {4, 2, 40, 60}, {-100, 200}, {768, 1280}}}, format);
        zq_add_plist(sheet.c_str(), -1, -1);
        ASSERT_TRUE(positions()->isLoaded(sheet)) << "format " << format;
        EXPECT_EQ(zq_point_of(k.c_str()), Vec2(384, 640)) << "format " << format;
        EXPECT_EQ(zq_point_of(k1.c_str()), Vec2(284, 840)) << "format " << format;
        EXPECT_EQ(zq_size_of(k.c_str()), Size(768, 1280)) << "format " << format;
        EXPECT_EQ(zq_size_of(k1.c_str()), Size(40, 60)) << "format " << format;

        // The trimmed frame is the picture alone: no offset, its own size as untrimmed size.
        engine::SpriteFrame* f1 = engine::SpriteFrameCache::instance().spriteFrameByName(k1);
        ASSERT_NE(f1, nullptr);
        EXPECT_EQ(f1->getRect(), engine::Rect(4, 2, 40, 60));
        EXPECT_EQ(f1->getOffset(), Vec2());
        EXPECT_EQ(f1->getOriginalSize(), Size(40, 60));
    }
    EXPECT_EQ(zq_point_of("no-such-frame.png1"), Vec2());
    EXPECT_EQ(zq_size_of("no-such-frame.png1"), Size());
}

// Untrimmed sizes of format 0 are taken as absolute values, also at the ends of the int
// range, where the absolute value of the lowest int is no int at all.
TEST_F(PlistTest, Format0SizesAtTheEndsOfTheIntRange) {
    std::string k = unique("edge.png");
    const engine::PlistValue sheet = engine::PropertyList::parseText(
        "<plist><dict><key>frames</key><dict><key>" + k +
        "</key><dict><key>width</key><real>8</real><key>height</key><real>8</real>"
        "<key>originalWidth</key><integer>-2147483648</integer>"
        "<key>originalHeight</key><real>1e300</real></dict></dict></dict></plist>");
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D);
    texture->release();
    positions()->addPng1s(unique("edge.plist").c_str(), sheet, texture.get());
    EXPECT_EQ(zq_point_of(k.c_str()), Vec2(1073741824.f, 1073741824.f));
    EXPECT_EQ(zq_size_of((k + "1").c_str()), Size(8, 8));
}

TEST_F(PlistTest, AddPlistFormatsEachNameOfARange) {
    for (int i = 1; i <= 3; ++i) {
        writeSheet(unique("map/map" + std::to_string(i) + ".plist"),
                   {{unique("m" + std::to_string(i) + ".png"), {0, 0, 8, 8}, {}, {8, 8}}});
    }
    std::string literal = unique("single.plist");
    writeSheet(literal, {{unique("s.png"), {0, 0, 8, 8}, {}, {8, 8}}});

    std::string fmt = unique("map/map%d.plist");
    zq_add_plist(fmt.c_str(), 1, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(positions()->isLoaded(unique("map/map" + std::to_string(i) + ".plist"))) << i;
    }
    zq_add_plist(literal.c_str(), -1, 5);
    EXPECT_TRUE(positions()->isLoaded(literal));
    zq_add_plist(nullptr, 1, 3);
    zq_add_plist("", -1, -1);
}

// A sheet is read once; after its frames were dropped the next request reads it again.
TEST_F(PlistTest, SheetIsLoadedOnceUntilItsFramesAreDropped) {
    std::string sheet = unique("once.plist");
    std::string k1 = unique("e.png") + "1";
    writeSheet(sheet, {{unique("e.png"), {0, 0, 8, 8}, {10, 0}, {100, 100}}});
    zq_add_plist(sheet.c_str(), -1, -1);
    EXPECT_EQ(zq_point_of(k1.c_str()), Vec2(60, 50));

    writeSheet(sheet, {{unique("e.png"), {0, 0, 8, 8}, {20, 0}, {100, 100}}});
    zq_add_plist(sheet.c_str(), -1, -1);
    EXPECT_EQ(zq_point_of(k1.c_str()), Vec2(60, 50)) << "read a loaded sheet again";

    removeUnused();
    EXPECT_FALSE(positions()->isLoaded(sheet));
    EXPECT_EQ(zq_point_of(k1.c_str()), Vec2(60, 50)) << "positions outlive the pictures";
    zq_add_plist(sheet.c_str(), -1, -1);
    EXPECT_EQ(zq_point_of(k1.c_str()), Vec2(70, 50));
}

// A frame held by anything besides the registry and the engine's frame cache stays; the
// others go, from both.
TEST_F(PlistTest, RemoveUnusedKeepsOnlyFramesSomebodyHolds) {
    std::string sheet = unique("use.plist");
    std::string a = unique("a.png"), b = unique("b.png");
    writeSheet(sheet, {{a, {0, 0, 8, 8}, {}, {8, 8}}, {b, {8, 0, 8, 8}, {}, {8, 8}}});
    zq_add_plist(sheet.c_str(), -1, -1);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    engine::RefPtr<engine::SpriteFrame> held = cache.spriteFrameByName(a + "1");
    ASSERT_TRUE(held);

    removeUnused();
    EXPECT_EQ(positions()->frameOf(a + "1"), held.get());
    EXPECT_EQ(cache.spriteFrameByName(a + "1"), held.get());
    for (const std::string& gone : {a, b, b + "1"}) {
        EXPECT_EQ(positions()->frameOf(gone), nullptr) << gone;
        EXPECT_EQ(cache.spriteFrameByName(gone), nullptr) << gone;
    }
    EXPECT_FALSE(positions()->isLoaded(sheet));

    // Loaded again; once its last user lets go, the frame in use goes too.
    zq_add_plist(sheet.c_str(), -1, -1);
    EXPECT_NE(cache.spriteFrameByName(a + "1"), nullptr);
    EXPECT_NE(cache.spriteFrameByName(b + "1"), nullptr);
    held.reset();
    removeUnused();
    EXPECT_EQ(cache.spriteFrameByName(a + "1"), nullptr);
}

// At engine shutdown the registry lets go of its frames (their textures go with the context);
// the positions stay.
TEST_F(PlistTest, ShutdownReleasesTheFramesButKeepsThePositions) {
    std::string sheet = unique("exit.plist");
    std::string k1 = unique("x.png") + "1";
    writeSheet(sheet, {{unique("x.png"), {0, 0, 8, 8}, {1, 2}, {10, 10}}});
    zq_add_plist(sheet.c_str(), -1, -1);
    ASSERT_NE(positions()->frameOf(k1), nullptr);
    engine::Director::getInstance()->end();
    EXPECT_TRUE(ended());
    EXPECT_EQ(positions()->frameOf(k1), nullptr);
    EXPECT_FALSE(positions()->isLoaded(sheet));
    EXPECT_EQ(zq_point_of(k1.c_str()), Vec2(6, 7));
}

TEST_F(PlistTest, MissingTextureLeavesTheSheetUnloadedAndSilent) {
    std::string sheet = unique("notex.plist");
    std::string k = unique("n.png");
    writeSheet(sheet, {{k, {0, 0, 8, 8}, {5, 5}, {100, 100}}});
    std::filesystem::remove(dir_.path() / (unique("notex") + ".png"));
    zq_add_plist(sheet.c_str(), -1, -1);
    EXPECT_FALSE(positions()->isLoaded(sheet));
    EXPECT_EQ(zq_point_of((k + "1").c_str()), Vec2());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(PlistTest, FrameOfTwoSheetsEndsTheProgramWhileTheCheckIsOn) {
    std::string shared = unique("shared.png");
    std::string first = unique("one.plist"), second = unique("two.plist");
    writeSheet(first, {{shared, {0, 0, 8, 8}, {}, {8, 8}}});
    writeSheet(second, {{shared, {0, 0, 8, 8}, {}, {8, 8}}});
    zq_add_plist(first.c_str(), -1, -1);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    zq_add_plist(second.c_str(), -1, -1);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text,
              "ERROR：■■■■相同SpriteName，不同的plist。sprite1 " + shared + ", plist1 " + second +
                  ", plist2 " + first);
    EXPECT_TRUE(ended());

    // Without the check (as the game runs) a third sheet may share the name.
    engine::MessageBox::clearShown();
    std::string third = unique("three.plist");
    writeSheet(third, {{shared, {0, 0, 8, 8}, {}, {8, 8}}});
    zq_disable_FrameNameToPlist_check();
    zq_add_plist(third.c_str(), -1, -1);
    EXPECT_TRUE(positions()->isLoaded(third));
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    positions()->setFrameNameToPlistCheck(true);
}

TEST_F(PlistTest, Format3SheetEndsTheProgram) {
    std::string sheet = unique("f3.plist");
    writeSheet(sheet, {{unique("x.png"), {0, 0, 8, 8}, {}, {8, 8}}}, 3);
    zq_add_plist(sheet.c_str(), -1, -1);
    ASSERT_FALSE(engine::MessageBox::shown().empty());
    EXPECT_EQ(engine::MessageBox::shown().back().text,
              "■■■■ 不支持 plist 格式 format==3, " + sheet + "■■■■");
    EXPECT_TRUE(ended());
}

TEST_F(PlistTest, RegisteredSheetsAnswerForTheirFrames) {
    std::string a = unique("ra.plist"), b = unique("rb.plist"), c = unique("rc.plist");
    std::string fa = unique("fa.png"), fb = unique("fb.png"), fc = unique("f0c.png");
    writeSheet(a, {{fa, {0, 0, 8, 8}, {}, {8, 8}}});
    writeSheet(b, {{fb, {0, 0, 8, 8}, {}, {8, 8}}});
    // c repeats a's frame after one of its own (frames are read in name order).
    writeSheet(c, {{fc, {0, 0, 8, 8}, {}, {8, 8}}, {fa, {0, 0, 8, 8}, {}, {8, 8}}});
    zq_reg_plist(a.c_str(), -1, -1);
    zq_reg_plist(a.c_str(), -1, -1);  // twice is once
    zq_reg_plist(b.c_str(), -1, -1);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_STREQ(zq_get_plist_for_png(fa.c_str()), a.c_str());
    EXPECT_STREQ(zq_get_plist_for_png((fb + "1").c_str()), b.c_str());
    EXPECT_EQ(zq_get_plist_for_png("unknown.png"), nullptr);
    EXPECT_FALSE(positions()->isLoaded(a)) << "registration loads nothing";

    zq_reg_plist(c.c_str(), -1, -1);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text,
              "调用zq_reg_plist()时，出现了大问题, plist=" + c + ", png=" + fa + "已存在于" + a);
    EXPECT_STREQ(zq_get_plist_for_png(fc.c_str()), c.c_str());
}

TEST_F(PlistTest, AToBKeepsTheDesignDistance) {
    std::string sheet = unique("ab.plist");
    std::string a = unique("a.png") + "1", b = unique("b.png") + "1";
    writeSheet(sheet, {{unique("a.png"), {0, 0, 8, 8}, {-100, 0}, {1280, 768}},
                       {unique("b.png"), {8, 0, 8, 8}, {50, 30}, {1280, 768}}});
    zq_add_plist(sheet.c_str(), -1, -1);
    engine::Node* nodeA = engine::Node::create();
    engine::Node* nodeB = engine::Node::create();
    nodeA->setPosition(300, 200);
    EXPECT_EQ(zq_a_to_b(a.c_str(), nodeA, b.c_str(), nodeB), Vec2(450, 230));
    EXPECT_EQ(nodeB->getPosition(), Vec2(450, 230));
    EXPECT_EQ(zq_a_to_b(a.c_str(), nodeA, b.c_str(), nullptr), Vec2(450, 230));
}

}  // namespace
}  // namespace layout_test
