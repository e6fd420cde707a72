// Sharing: the share message and its texts, the screen capture against the frame buffer, and
// the saved "share.png". The capture cases render a known frame headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/MessageBox.h"
#include "morvane_ad.h"
#include "morvane_layout.h"
#include "morvane_platform.h"
#include "morvane_share.h"
#include "morvane_text.h"
#include "support/RecordingPlatform.h"
#include "support/TestPaths.h"

namespace {

using testing_support::RecordingPlatform;
using Message = engine::MessageBox::Message;

const char kMissing[] =
    "please call zq_set_share_url_android() or zq_set_share_url_iphone() first.";

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sharing runs the configuration call-back first; run it now, so that the texts a
        // case sets are the ones it shares with.
        call_zq_callback();
        recorder_ = &RecordingPlatform::use();
        engine::MessageBox::clearShown();
    }
    // The platform is installed process-wide, so it is removed before the next case.
    void TearDown() override { ZqPlatform::install(nullptr); }
    RecordingPlatform& platform() { return *recorder_; }

    RecordingPlatform* recorder_ = nullptr;
};

// The configuration call-back registers the build's values, once however often it is asked.
TEST(AppConfig, RegistersTheBuildsValuesOnce) {
    // The first call registers the build's values. The setters below then replace them, and three
    // more calls must leave the replacements alone.
    call_zq_callback();
    EXPECT_EQ(zq_get_share_game_name(), "Tarvolo");
    EXPECT_EQ(zq_get_share_url(), TARVOLO_TEST_STORE_URL);
    EXPECT_EQ(zq_ad_get_admob_id(), TARVOLO_TEST_ANDROID_AD_ID);
    EXPECT_EQ(zq_ad_get_admob_sign(), TARVOLO_TEST_ANDROID_AD_SIGN);
    zq_set_share_url_android("Changed", "https://play.example/changed");
    zq_set_android_admob("", "");
    for (int i = 0; i < 3; ++i) {
        call_zq_callback();
        EXPECT_EQ(zq_get_share_game_name(), "Changed");
        EXPECT_EQ(zq_ad_get_admob_id(), "");
    }
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(ShareTest, MessageNeedsBothTexts) {
    struct Case {
        std::string name, address;
        std::string message;  // what zq_get_share_msg gives
        bool complaint;
    };
    // The order of the cases matters. The last two expect the message built by the second, because
    // a missing text leaves the previous message in place.
    const Case cases[] = {
        {"", "", "", true},
        {"Tarvolo", "https://play.example/t",
         "Check out Tarvolo on Google Play! https://play.example/t", false},
        // Missing again: the message box, and the message stays the previous one.
        {"Tarvolo", "", "Check out Tarvolo on Google Play! https://play.example/t", true},
        {"", "https://play.example/u", "Check out Tarvolo on Google Play! https://play.example/t",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.address);
        engine::MessageBox::clearShown();
        zq_set_share_url_android(c.name, c.address);
        EXPECT_EQ(zq_get_share_game_name(), c.name);
        EXPECT_EQ(zq_get_share_url(), c.address);
        EXPECT_EQ(zq_get_share_msg(), c.message);
        // The box uses the same text as its title and as its body.
        const std::vector<Message> expected =
            c.complaint ? std::vector<Message>{{kMissing, kMissing}} : std::vector<Message>{};
        EXPECT_EQ(engine::MessageBox::shown(), expected);
    }
}

TEST_F(ShareTest, TheOtherPlatformsStoreIsReportedButKept) {
    const std::string link = "https://itunes.apple.com/app/id1";
    zq_set_share_url_android("Tarvolo", link);
    // The complaint does not stop the setter: the link is stored all the same, as the check after
    // it shows.
    EXPECT_EQ(engine::MessageBox::shown(),
              (std::vector<Message>{{"ERROR", "can't use app store on play store."}}));
    EXPECT_EQ(zq_get_share_url(), link);

    engine::MessageBox::clearShown();
    zq_set_share_url_iphone("Other", "https://play.example/x");
    EXPECT_EQ(zq_get_share_game_name(), "Tarvolo") << "the other platform's setter does nothing";
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

// A frame of an odd height whose every row and the left columns differ, drawn 1:1.
class CaptureTest : public ShareTest {
protected:
    // An odd height has a middle row, 16, which a vertical flip must leave where it is.
    static constexpr int kW = 40, kH = 33;

    void SetUp() override {
        // The base part comes first, so that the recording platform is in place and the texts are
        // registered before anything is drawn.
        ShareTest::SetUp();
        engine::HostOptions options;
        options.frameSize = engine::Size(kW, kH);
        ASSERT_TRUE(host_.open(options)) << "no GL ES 2.0 context";
        // The design size equals the frame size, so one scene unit is one pixel and each row below
        // fills exactly one line of the frame.
        host_.getView().setDesignResolutionSize(kW, kH, engine::ResolutionPolicy::ExactFit);
        auto* scene = engine::Scene::create();
        for (int y = 0; y < kH; ++y) {
            auto* row = engine::LayerColor::create(rowColour(y), kW, 1);
            // Scene y grows upwards, so rowColour(0) is the bottom line, which is the last row of
            // a picture stored top row first.
            row->setPosition({0, static_cast<float>(y)});
            scene->addChild(row);
        }
        // Added last and so drawn over the rows. White on the left side only, it makes a picture
        // mirrored left to right differ from the frame.
        auto* mark = engine::LayerColor::create({255, 255, 255, 255}, 3, kH);
        scene->addChild(mark);
        engine::Director::getInstance()->runWithScene(scene);
        // Draws the frame; until then there is nothing for glRows() or a capture to read.
        host_.step();
    }

    static engine::Color4B rowColour(int y) {
        // For y from 0 to 32 red runs from 0 to 224, green from 250 down to 26 and blue from 20 to
        // 116. Nothing wraps in a byte, so no two rows share a colour.
        return {static_cast<uint8_t>(y * 7), static_cast<uint8_t>(250 - y * 7),
                static_cast<uint8_t>(y * 3 + 20), 255};
    }

    // The frame buffer as GL holds it: rows bottom to top.
    std::vector<uint8_t> glRows() { return host_.renderer()->readPixels(0, 0, kW, kH); }

    // Whether picture (top row first, 4 bytes a pixel) is the GL frame, pixel for pixel.
    static ::testing::AssertionResult sameAsFrame(const engine::Image& picture,
                                                  const std::vector<uint8_t>& gl) {
        // The size is checked first, because the loops below index both pictures with kW and kH.
        if (picture.width() != kW || picture.height() != kH) {
            return ::testing::AssertionFailure() << picture.width() << "x" << picture.height();
        }
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const auto p = picture.pixelAt(x, y);
                // Turns a top-first row into GL's bottom-first one: y = 0 is GL row 32, which
                // starts at byte 32 * 40 * 4 = 5120. Alpha is not compared, so pictures saved
                // without it can be checked too.
                const uint8_t* g = &gl[static_cast<size_t>(((kH - 1 - y) * kW + x) * 4)];
                if (p.r != g[0] || p.g != g[1] || p.b != g[2]) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << int(p.r) << "," << int(p.g)
                           << "," << int(p.b) << ", the frame has " << int(g[0]) << "," << int(g[1])
                           << "," << int(g[2]);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    engine::EglHeadlessHost host_;
};

TEST_F(CaptureTest, ImageIsTheFrameTopRowFirst) {
    // Read before the capture, so that the reference cannot be affected by it.
    const auto gl = glRows();
    engine::Image* image = zq_screen_image();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(sameAsFrame(*image, gl));
    // The middle row of the odd height stays in place; the top row is the last GL row.
    const auto middle = image->pixelAt(20, kH / 2);
    // Column 20 lies to the right of the white mark, so the row colours show: red is 16 * 7 = 112
    // in the middle and 32 * 7 = 224 at the top.
    EXPECT_EQ(middle.r, rowColour(kH / 2).r);
    EXPECT_EQ(image->pixelAt(20, 0).r, rowColour(kH - 1).r);
}

TEST_F(CaptureTest, SharedScreenshotIsSavedAsRgbAndHandedToTheShareSheet) {
    testing_support::TempDir dir;
    // The share picture is written to the folder the platform reports, here a temporary one.
    platform().sdCardDir = dir.path().wstring();
    zq_set_share_url_android("Tarvolo", "https://play.example/t");
    const auto gl = glRows();
    zq_share_screen_gbk("nihao");

    const std::filesystem::path file = dir.path() / "share.png";
    engine::RefPtr<engine::Image> saved(new engine::Image);
    saved->release();
    // Reads the file back from disk, so the checks that follow cover the written PNG and not the
    // image in memory.
    ASSERT_TRUE(saved->initWithPngFile(file.string()));
    EXPECT_FALSE(saved->hasAlpha());
    EXPECT_TRUE(sameAsFrame(*saved, gl));
    EXPECT_EQ(platform().calls,
              std::vector<std::wstring>{L"share Check out Tarvolo on Google Play! "
                                        L"https://play.example/t|" +
                                        file.wstring()});
    // Keeps a copy of the picture with the test output. Without overwrite_existing the copy would
    // fail on a second run.
    std::filesystem::copy_file(file, testing_support::outputDir() / "share.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(CaptureTest, WithoutAPathTheShareSheetGetsNoPicture) {
    zq_set_share_url_android("Tarvolo", "https://play.example/t");
    struct Case {
        std::optional<std::wstring> dir;
    };
    // No path at all, and a path where nothing can be written.
    const Case cases[] = {{std::nullopt}, {L"/nonexistent-folder/for-sure"}};
    for (const auto& c : cases) {
        // Emptied for each case, so that the whole record can be compared with a single call.
        platform().calls.clear();
        platform().sdCardDir = c.dir;
        // A null text is accepted here. "(null)" in the record means that the share sheet was
        // given no picture path, although the message still goes out.
        zq_share_screen_utf8(nullptr);
        EXPECT_EQ(platform().calls,
                  std::vector<std::wstring>{
                      L"share Check out Tarvolo on Google Play! https://play.example/t|(null)"});
    }
}

TEST_F(CaptureTest, SpriteCoversTheViewAndShowsTheFrameAgain) {
    const auto gl = glRows();
    // The RefPtr keeps the sprite alive through the scene change below.
    engine::RefPtr<engine::Sprite> sprite(zq_screen_sprite());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getPosition(), zq_view_mm_relate(0, 0));
    // The picture is 40 pixels wide, so this scale stretches it to the full width of the view.
    EXPECT_FLOAT_EQ(sprite->getScale(), zq_view_width() / kW);

    // Drawn as the only content, the backdrop is the frame it was taken from.
    auto* scene = engine::Scene::create();
    scene->addChild(sprite.get());
    engine::Director::getInstance()->replaceScene(scene);
    host_.step(2);
    engine::RefPtr<engine::Image> redrawn = host_.captureFrame();
    ASSERT_TRUE(redrawn);
    // Compares with the frame read before the sprite was made, so an error in flipping, position
    // or scale shows as a differing pixel.
    EXPECT_TRUE(sameAsFrame(*redrawn, gl));
}

}  // namespace
