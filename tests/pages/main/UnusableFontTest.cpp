// A bitmap font the pages cannot use ends the game the way a missing picture does: the player is
// told which file, once, and the game stops at the end of the frame instead of crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PageMain.h"
#include "engine/scene/BitmapFont.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

struct BadFont {
    const char* name;
    const char* text;
};

// The large font of the pages replaced by a file that cannot be used, found before the
// generated one.
class UnusableFontTest : public GameTest, public ::testing::WithParamInterface<BadFont> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::create_directories(fonts_.path() / "font");
        std::ofstream(fonts_.path() / "font/Dfpopw5-64.fnt") << GetParam().text;
        engine::FileUtils::instance().addSearchPath(fonts_.path().string());
        engine::BitmapFont::purgeCache();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::FileUtils::instance().clearSearchPaths();
        engine::BitmapFont::purgeCache();
    }

    testing_support::TempDir fonts_;
};

// The map numbers its cities in this font: a null label once went on into the map's view.
TEST_P(UnusableFontTest, ReachingTheMapSaysWhichFontOnceAndEnds) {
    ASSERT_TRUE(launch());
    advance(6);  // the title runs its course and the map comes in, as a player sees it
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u) << "one message for the font";
    EXPECT_NE(engine::MessageBox::shown()[0].text.find("font/Dfpopw5-64.fnt"), std::string::npos)
        << engine::MessageBox::shown()[0].text;
    EXPECT_TRUE(director()->isEnded());
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, UnusableFontTest,
    ::testing::Values(BadFont{"Empty", ""}, BadFont{"NoPage", "common lineHeight=64 base=50\n"},
                      BadFont{"MissingPicture",
                              "common lineHeight=64 base=50\npage id=0 file=\"gone.png\"\n"}),
    [](const ::testing::TestParamInfo<BadFont>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game_test
