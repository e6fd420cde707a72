// A session on the main page, recorded with its touches, replays in the desktop program to the
// same record, the same coin ledger and the same last frame, bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PageMain.h"
#include "engine/render/Image.h"
#include "engine/services/SessionLog.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using ReplayTest = GameTest;

TEST_F(ReplayTest, RecordedMainPageSessionReplaysToTheSameRecordLedgerAndPixels) {
    const char* program = std::getenv("TARVOLO_PROGRAM");
    ASSERT_NE(program, nullptr) << "TARVOLO_PROGRAM names the desktop program";
    const std::filesystem::path log = dir_.path() / "session.log";
    engine::SessionLog& session = engine::SessionLog::instance();
    std::string error;
    ASSERT_TRUE(session.record(log, options_.frameSize, &error)) << error;

    ASSERT_TRUE(launch());
    advance(4.5);  // the title, the slide and the car's hop to city 1
    PageMain* page = running<PageMain>();
    const engine::Vec2 start = page->getMapView()->getContentOffset();
    drag({640, 300}, {0, -120});
    // Two minutes on: the time bonus is ready when the countdown next looks, and the tap
    // below collects it.
    engine::Clock::advance(120'000'000);
    advanceWithClock(3);
    drag({900, 500}, {-40, -120}, 1);
    tap(page->getTimeButton());
    step(30);
    EXPECT_NE(page->getMapView()->getContentOffset(), start) << "the drags moved the map";
    const std::string data = engine::SettingsStore::instance().getString("data");
    const std::vector<LedgerEntry> entries = ledger();
    ASSERT_EQ(entries.size(), 2u) << "the start and the time bonus";
    EXPECT_EQ(entries[1].reason, CoinReason::FreeCoins);
    const engine::RefPtr<engine::Image> last = host().captureFrame();
    ASSERT_TRUE(last);
    session.stop();

    const testing_support::TempDir replayDir;
    const std::filesystem::path shot = replayDir.path() / "replay.png";
    const std::string command = std::string(program) + " --headless --replay " + log.string() +
                                " --data-dir " + (replayDir.path() / "data").string() +
                                " --screenshot " + shot.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    engine::SettingsStore replayed;
    ASSERT_TRUE(replayed.open(replayDir.path() / "data" / "settings.txt"));
    EXPECT_EQ(replayed.getString("data"), data);
    EXPECT_EQ(LedgerFile::readAll(replayDir.path() / "data"), entries);
    engine::Image image;
    ASSERT_TRUE(image.initWithPngFile(shot.string()));
    ASSERT_EQ(image.width(), last->width());
    ASSERT_EQ(image.height(), last->height());
    // The screenshot keeps no alpha; colour for colour, every pixel is the recorded one.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto a = image.pixelAt(x, y);
            const auto b = last->pixelAt(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    EXPECT_EQ(differing, 0);
    if (differing) {
        const std::filesystem::path out = testing_support::outputDir();
        std::filesystem::create_directories(out);
        last->saveToFile((out / "replay-recorded.png").string(), false);
        std::filesystem::copy_file(shot, out / "replay-replayed.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace game_test
