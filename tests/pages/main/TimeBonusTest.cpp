// The main page's time bonus: countdown, ready state, collecting and the coin shower.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PageMain.h"
#include "engine/scene/Label.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using TimeBonusTest = GameTest;

std::string timeLabel(const PageMain* page) {
    auto* label = dynamic_cast<engine::Label*>(page->getChildByTag(PageMain::kTimeLabelTag));
    return label ? label->getString() : "(none)";
}

std::string coinLabel(const PageMain* page) {
    auto* label = dynamic_cast<engine::Label*>(page->getChildByTag(PageMain::kCoinLabelTag));
    return label ? label->getString() : "(none)";
}

// The page built `elapsed` seconds after the last collection, with no coins waiting.
PageMain* openAfter(TimeBonusTest& t, int elapsed) {
    record()->bonusStartTime = kStart - elapsed;
    record()->bonusCoins = 0;
    return t.open<PageMain>();
}

int flyingCoins(const PageMain* page) {
    int n = 0;
    for (engine::Node* child : page->getChildren()) n += child->getZOrder() == 120;
    return n;
}

TEST_F(TimeBonusTest, PageBuiltAfterSomeTimeShowsTheCountdownOrTheCoins) {
    struct Case {
        int elapsed;
        const char* label;
        bool ready;
        int coins;
    };
    // Building the page late keeps the start time: every whole minute since it counts.
    for (const Case c :
         {Case{0, "02:00", false, 0}, Case{89, "00:31", false, 0}, Case{90, "30s", false, 0},
          Case{119, "01s", false, 0}, Case{120, "18", true, 18}, Case{600, "66", true, 66},
          Case{2700, "186", true, 186}}) {
        SCOPED_TRACE(c.elapsed);
        record()->bonusStartTime = kStart - c.elapsed;
        record()->bonusCoins = 0;
        PageMain* page = director()->getRunningScene() ? reopen<PageMain>() : open<PageMain>();
        step();  // the per-frame count starts at the frame after the page came on
        EXPECT_EQ(timeLabel(page), c.label);
        EXPECT_EQ(page->getTimeButton()->isEnabled(), c.ready);
        EXPECT_EQ(page->getBonusBadge()->isVisible(), c.ready);
        EXPECT_EQ(record()->bonusCoins, c.coins);
        EXPECT_EQ(record()->bonusStartTime, kStart - c.elapsed);
        EXPECT_EQ(saved().bonusCoins, c.coins) << "the coins shown are the coins saved";
    }
}

TEST_F(TimeBonusTest, CountdownTurnsReadyAtTwoMinutesAndGrowsByTheMinute) {
    PageMain* page = openAfter(*this, 0);
    advanceWithClock(119);
    EXPECT_EQ(timeLabel(page), "01s");
    EXPECT_FALSE(page->getTimeButton()->isEnabled());
    advanceWithClock(1.05);
    EXPECT_EQ(timeLabel(page), "6");
    EXPECT_TRUE(page->getTimeButton()->isEnabled());
    EXPECT_EQ(saved().bonusCoins, 6);
    EXPECT_EQ(saved().bonusStartTime, kStart + 120);
    advanceWithClock(60);
    EXPECT_EQ(timeLabel(page), "12");
    // A kill now must not find fewer coins ready than the page showed.
    EXPECT_EQ(saved().bonusCoins, 12);
    setClock(kStart + 120 + 45 * 60);
    step();
    EXPECT_EQ(timeLabel(page), "186");
}

TEST_F(TimeBonusTest, CollectingAddsTheCoinsOnceAndSavesThem) {
    PageMain* page = openAfter(*this, 600);
    step();
    ASSERT_EQ(record()->bonusCoins, 66);
    tap(page->getTimeButton());
    EXPECT_EQ(record()->coins, 1066);
    EXPECT_EQ(record()->bonusCoins, 0);
    EXPECT_EQ(record()->bonusStartTime, kStart);
    EXPECT_EQ(saved().coins, 1066);
    EXPECT_EQ(saved().bonusCoins, 0);
    EXPECT_EQ(saved().keepCurrentCity, 1);
    EXPECT_EQ(coinLabel(page), "1000") << "the label catches up when the shower ends";
    EXPECT_EQ(timeLabel(page), "02:00");
    EXPECT_FALSE(page->getTimeButton()->isEnabled());

    // A second tap on the greyed button collects nothing.
    tap(page->getTimeButton());
    EXPECT_EQ(record()->coins, 1066);
    const std::vector<LedgerEntry> entries = ledger();
    ASSERT_EQ(entries.size(), 2u) << "the start's reconcile and the coins, once";
    EXPECT_EQ(entries[1], (LedgerEntry{kStart, CoinReason::FreeCoins, "PageMain", 66, 1066}));

    advance(2.0);
    EXPECT_EQ(flyingCoins(page), 19);
    EXPECT_EQ(coinLabel(page), "1066");
    const auto& calls = engine::AudioEngine::instance().calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const engine::AudioEngine::Call& call) {
                                return call.op == engine::AudioEngine::Op::PlayEffect &&
                                       call.path == "music/mwin.wav";
                            }),
              1);
    advance(6.0);
    EXPECT_EQ(flyingCoins(page), 0) << "every coin of the shower is gone once it has landed";
}

TEST_F(TimeBonusTest, SparklesOverTheCoinBarAndTheReadyTimeButtonGoOnceFaded) {
    PageMain* page = openAfter(*this, 600);
    const auto count = [page](int tag) {
        int n = 0;
        for (engine::Node* child : page->getChildren()) n += child->getTag() == tag;
        return n;
    };
    // A star every 0.5 s lives 0.8 s: two may overlap, and none is left behind.
    int most[2] = {0, 0};
    for (int frame = 0; frame < 10 * 60; ++frame) {
        step();
        most[0] = std::max(most[0], count(PageMain::kCoinSparkleTag));
        most[1] = std::max(most[1], count(PageMain::kTimeSparkleTag));
    }
    EXPECT_EQ(most[0], 2) << "the coin bar's";
    EXPECT_EQ(most[1], 2) << "the time button's";
}

TEST_F(TimeBonusTest, LeavingAfterCollectingSavesTheCarFlagCleared) {
    // Collecting moves the car on the next visit; the record on disk says so as the page goes,
    // not only after the next save (which a killed game never makes).
    struct Case {
        const char* way;
        ZqMenu* (*button)(const PageMain*);
    };
    for (const Case c :
         {Case{"coin store", [](const PageMain* p) { return p->getBuyButton(); }},
          Case{"mini-games", [](const PageMain* p) { return p->getMiniGamesButton(); }},
          Case{"city", [](const PageMain* p) { return p->cityButton(1); }}}) {
        SCOPED_TRACE(c.way);
        record()->bonusStartTime = kStart - 600;
        record()->bonusCoins = 0;
        PageMain* page = director()->getRunningScene() ? reopen<PageMain>() : open<PageMain>();
        step();
        tap(page->getTimeButton());
        ASSERT_EQ(record()->bonusCoins, 0);
        tap(c.button(page));
        EXPECT_EQ(saved().keepCurrentCity, 0);
    }
}

// The page that collected is destroyed after the exit hook released the record: it must not
// load the record again, which would then outlive the engine and stand in for the next run's.
TEST_F(TimeBonusTest, PageThatCollectedLeavesNoRecordAfterShutdown) {
    PageMain* page = openAfter(*this, 600);
    step();
    tap(page->getTimeButton());
    ASSERT_EQ(record()->coins, 1066);
    host_.reset();
    EXPECT_EQ(PageData::liveData(), nullptr);
}

TEST_F(TimeBonusTest, CollectingWithSoundOffPlaysNothing) {
    record()->soundOn = 0;
    PageMain* page = openAfter(*this, 130);
    step();
    tap(page->getTimeButton());
    EXPECT_EQ(record()->coins, 1000 + 18);
    for (const auto& call : engine::AudioEngine::instance().calls())
        EXPECT_NE(call.op, engine::AudioEngine::Op::PlayEffect);
}

TEST_F(TimeBonusTest, ClockSetBackRestartsTheCountdownAndNeverLowersTheCoins) {
    PageMain* page = openAfter(*this, 30);
    setClock(kStart - 3600);
    advance(1.05);
    EXPECT_EQ(record()->bonusStartTime, kStart - 3600);
    EXPECT_EQ(saved().bonusStartTime, kStart - 3600);

    // Coins waiting when the clock goes back stay at least the first six.
    record()->bonusStartTime = kStart;
    record()->bonusCoins = 66;
    page = reopen<PageMain>();
    setClock(kStart - 7200);
    step();
    EXPECT_EQ(record()->bonusCoins, 6);
    EXPECT_EQ(timeLabel(page), "6");
}

}  // namespace
}  // namespace game_test
