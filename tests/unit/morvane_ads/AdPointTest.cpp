// The ad point, the interstitial locations, the ad networks' order and the promotion point,
// against the recording platform and a fixed wall clock. Each case runs in its own process
// (CTest); the fixture also resets the in-memory ad state, the settings and the store.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/base/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SettingsStore.h"
#include "morvane_ad.h"
#include "morvane_data.h"
#include "morvane_platform.h"
#include "morvane_random.h"
#include "morvane_server.h"
#include "morvane_share.h"
#include "support/RecordingPlatform.h"
#include "support/TestPaths.h"

namespace {

using testing_support::RecordingPlatform;
// The engine clock counts in microseconds, so this is one second.
constexpr int64_t kSecond = 1000000;

// The ad state, settings, store, clock and director are all global, so SetUp puts each into a
// known state and TearDown returns the platform, the director and the clock. Cases then change
// only what they test.
class AdPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        call_zq_callback();  // done now, so that the identifiers a case sets stay
        // A store in the temporary folder starts empty, so no counter or refusal from elsewhere
        // can affect a case.
        store().open(dir_.path() / "settings.txt");
        recorder_ = &RecordingPlatform::use();
        zq_ad_state() = {};
        zq_ad_settings() = {};
        zq_promote_list().clear();
        // Both identifiers must be set, or an ad attempt ends in a message box before it reaches
        // any network.
        setIds("ad-id", "ad-sign");
        zq_set_share_url_android("Tarvolo", "https://play.example/tarvolo");
        engine::MessageBox::clearShown();
        // With the clock fixed, time passes only when a case advances it, which makes the gaps
        // between ads exact.
        engine::Clock::setTime({1'700'000'000, 0});
        // An ad on screen pauses the director, so it has to be running before each case.
        director()->resume();
    }
    void TearDown() override {
        ZqPlatform::install(nullptr);
        director()->resume();
        engine::Clock::useSystemTime();
    }

    // The setter expects Base64, so the plain values are encoded here. Passing them directly would
    // store something else.
    static void setIds(const std::string& id, const std::string& sign) {
        zq_set_android_admob(zqBase64Encode(id.data(), id.size()).c_str(),
                             zqBase64Encode(sign.data(), sign.size()).c_str());
    }
    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    RecordingPlatform& platform() { return *recorder_; }
    static engine::Director* director() { return engine::Director::getInstance(); }
    // Hands over the recorded calls and leaves the list empty, so each check sees only what
    // happened since the previous take.
    std::vector<std::wstring> takeCalls() { return std::exchange(platform().calls, {}); }

    // No rate prompts and no gap between ads: every entry past the threshold tries an ad.
    static void adsOnly() {
        zq_ad_settings().rate_count = 0;
        zq_ad_settings().sec_between_ad = 0;
    }

    testing_support::TempDir dir_;
    // Not owned. It points to the recorder that RecordingPlatform::use() returns and is set again
    // for every case.
    RecordingPlatform* recorder_ = nullptr;
};

// The entry counter continues from the stored value, and an entry is quiet while the counter is
// below after_count. With after_count 2 and 1 stored, one entry is quiet and the next one acts. A
// negative stored value counts from zero, so -4 still gives two quiet entries.
TEST_F(AdPointTest, EntriesBeforeTheThresholdShowNothingAndAreCounted) {
    struct Case {
        int afterCount;
        int storedCount;  // "ad_v_" + version before the first entry; -1 when absent
        int quietEntries;
    };
    const Case cases[] = {{2, -1, 2}, {0, -1, 0}, {2, 1, 1}, {2, 2, 0}, {2, 7, 0}, {2, -4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "after_count " << c.afterCount << ", stored " << c.storedCount);
        // Each row opens a file of its own, numbered by its index, so a counter written by one row
        // is not read by the next.
        store().open(dir_.path() / ("s" + std::to_string(&c - cases) + ".txt"));
        zq_ad_state() = {};
        zq_ad_settings() = {};
        zq_ad_settings().after_count = c.afterCount;
        // Leaves the key absent for -1, which is not the same case as a stored 0.
        if (c.storedCount != -1) {
            store().setInt("ad_v_2.1", c.storedCount);
            store().flush();
        }
        for (int entry = 0; entry < c.quietEntries; ++entry) {
            zq_show_ad_or_moreapps(-1);
            EXPECT_TRUE(platform().calls.empty()) << "entry " << entry + 1;
        }
        // The first entry past the threshold asks for a rating, because the default settings still
        // have prompts left.
        zq_show_ad_or_moreapps(-1);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::wstring>{L"rate Tarvolo|https://play.example/tarvolo"});
        // The counter stops one past the threshold, and is on disk.
        engine::SettingsStore reopened;
        reopened.open(store().path());
        // A counter already past the threshold is left alone: 7 stays 7, while 2 with after_count
        // 2 becomes 3.
        EXPECT_EQ(reopened.getInt("ad_v_2.1", -1), std::max(c.afterCount + 1, c.storedCount));
    }
}

// While prompts remain, each entry past the threshold uses one up and shows no ad. With none left,
// or after the player has refused for good, entries go to the ads.
TEST_F(AdPointTest, RatePromptsComeFirstUntilUsedUpOrRefused) {
    zq_ad_settings().after_count = 0;
    zq_ad_settings().rate_count = 2;
    zq_ad_settings().sec_between_ad = 0;
    store().setInt("rate_count", 2);
    const std::wstring rate = L"rate Tarvolo|https://play.example/tarvolo";
    zq_show_ad_or_moreapps(-1);
    zq_show_ad_or_moreapps(-1);
    EXPECT_EQ(takeCalls(), (std::vector<std::wstring>{rate, rate}));
    zq_show_ad_or_moreapps(-1);
    EXPECT_TRUE(platform().callsStartingWith(L"rate").empty());
    EXPECT_FALSE(platform().callsStartingWith(L"admob").empty());
    EXPECT_EQ(zq_ad_settings().rate_count, 0);
    // Only the value in memory goes down, from 2 to 0, while the stored one stays at 2.
    EXPECT_EQ(store().getInt("rate_count", -1), 2) << "the prompts left are counted in memory";

    zq_ad_settings().rate_count = 1;
    // The refusal is stored under a key made of "rate_never" and the package name with nothing
    // between them. A prompt is available again here, so only this flag can hold it back.
    store().setBool("rate_neverorg.tarvolo.game", true);
    takeCalls();
    zq_show_ad_or_moreapps(-1);
    EXPECT_TRUE(platform().callsStartingWith(L"rate").empty());
}

// Everything else would allow an ad here, and with the server's switch off not even a cache
// request goes out.
TEST_F(AdPointTest, ServerCanTurnAdsOff) {
    zq_ad_settings().after_count = 0;
    adsOnly();
    zq_ad_settings().server_ad = false;
    zq_show_ad_or_moreapps(-1);
    EXPECT_TRUE(platform().calls.empty());
}

// The gap is measured from the last attempt, and a refused entry does not move that time. This is
// why 10 s and then 11 s add up to 21 and pass. The distance counts in both directions, so a clock
// set far back cannot block ads for long.
TEST_F(AdPointTest, AdsAreSpacedBySecondsBetweenAdsInEitherDirection) {
    struct Step {
        int64_t clockStep;  // microseconds from the previous entry
        bool attempt;
    };
    zq_ad_settings().after_count = 0;
    adsOnly();
    struct Case {
        int secBetween;
        std::vector<Step> steps;
    };
    // In the second row, 3000 s are 3,000,000,000 microseconds, more than the 2,147,483,647 a
    // signed 32-bit number can hold. 2000 s must still be refused, and 3001 s must pass.
    const Case cases[] = {
        {20,
         {{0, true},
          {10 * kSecond, false},
          {11 * kSecond, true},      // 21 s after the last
          {-15 * kSecond, false},    // clock set back by less than the gap
          {-30 * kSecond, true},     // set back past it: 45 s before the last
          {3600 * kSecond, true}}},  // and an hour on
        // Past 35 minutes the gap overflows 32 bits; it must still hold.
        {3000, {{0, true}, {2000 * kSecond, false}, {1001 * kSecond, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secBetween);
        // With no earlier ad time, the first step of each row is an attempt whatever the clock
        // says.
        zq_ad_state().lastAdTime = 0;
        zq_ad_settings().sec_between_ad = c.secBetween;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            engine::Clock::advance(c.steps[i].clockStep);
            takeCalls();
            zq_show_ad_or_moreapps(-1);
            // A call to admob is the sign of an attempt, since nothing is cached for the locations
            // that come before it.
            EXPECT_EQ(!platform().callsStartingWith(L"admob").empty(), c.steps[i].attempt)
                << "step " << i;
        }
    }
}

// At 100 percent admob goes first and at 0 inmobi does, and the second network is asked only if
// the first has no ad. A network that is switched off is skipped. The rows stay at the two ends,
// where the order is certain.
TEST_F(AdPointTest, NetworkOrderFollowsThePercentageAndTheSwitches) {
    struct Case {
        int percent;
        int admobEnable, inmobiEnable;
        bool admobHasAd, inmobiHasAd;
        std::vector<std::wstring> calls;
        int percentAfter;
        bool paused;
    };
    // Percentages outside 0..100 are clamped and the result is written back to the settings: 150
    // becomes 100 and -5 becomes 0. Each row also starts with a cache request, because no location
    // has an interstitial ready.
    const Case cases[] = {
        {100, 1, 1, false, false, {L"cache BBBB", L"admob", L"inmobi"}, 100, false},
        {100, 1, 1, true, true, {L"cache BBBB", L"admob"}, 100, true},
        {150, 1, 1, false, true, {L"cache BBBB", L"admob", L"inmobi"}, 100, true},
        {0, 1, 1, true, true, {L"cache BBBB", L"inmobi"}, 0, true},
        {-5, 1, 1, true, false, {L"cache BBBB", L"inmobi", L"admob"}, 0, true},
        {100, 0, 1, true, false, {L"cache BBBB", L"inmobi"}, 100, false},
        {0, 1, 0, false, true, {L"cache BBBB", L"admob"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "percent " << c.percent << ", admob " << c.admobEnable << c.admobHasAd
                     << ", inmobi " << c.inmobiEnable << c.inmobiHasAd);
        zq_ad_settings().admob_percent = c.percent;
        zq_ad_settings().admob_enable = c.admobEnable;
        zq_ad_settings().inmobi_enable = c.inmobiEnable;
        platform().admobHasAd = c.admobHasAd;
        platform().inmobiHasAd = c.inmobiHasAd;
        takeCalls();
        // The row before may have shown an ad and left the game paused, which would spoil the
        // check at the end of this one.
        director()->resume();
        uint64_t last = 0;
        EXPECT_EQ(__zq_show_ad(last), c.paused);
        // The time of the attempt is noted even if no network had an ad, so a failed attempt also
        // starts the gap.
        EXPECT_EQ(last, zq_now());
        EXPECT_EQ(takeCalls(), c.calls);
        EXPECT_EQ(zq_ad_settings().admob_percent, c.percentAfter);
        EXPECT_EQ(director()->isPaused(), c.paused) << "an ad on screen pauses the game";
    }
}

// The turn passes from one location to the other after each show and carries over between rows, so
// their order matters. If the location whose turn it is has nothing cached, it is requested and
// the other one is tried.
TEST_F(AdPointTest, InterstitialLocationsAlternateWhenBothHaveAds) {
    struct Case {
        bool cachedA, cachedB;
        std::vector<std::wstring> calls;
    };
    // Each row is one attempt after the previous one; the platform's cache is refilled as set.
    const Case rounds[] = {
        {true, true, {L"show BBBB"}},  {true, true, {L"show AAAA"}},
        {true, true, {L"show BBBB"}},  {false, true, {L"cache AAAA", L"show BBBB"}},
        {true, false, {L"show AAAA"}}, {false, false, {L"cache BBBB", L"admob", L"inmobi"}},
    };
    for (size_t i = 0; i < std::size(rounds); ++i) {
        SCOPED_TRACE(i);
        platform().cached = {{L"AAAA", rounds[i].cachedA}, {L"BBBB", rounds[i].cachedB}};
        takeCalls();
        director()->resume();
        uint64_t last = 0;
        // An attempt succeeds when one of its calls is a show. In these lists that call is either
        // the first or the last, so checking both ends is enough.
        EXPECT_EQ(__zq_show_ad(last), rounds[i].calls.front().starts_with(L"show") ||
                                          rounds[i].calls.back().starts_with(L"show"));
        EXPECT_EQ(takeCalls(), rounds[i].calls);
    }
}

// One missing identifier is enough to stop the attempt, and the message comes each time instead of
// once.
TEST_F(AdPointTest, MissingAdIdentifiersAreReportedOnEveryAttempt) {
    setIds("", "ad-sign");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(__zq_show_ad_cb(), 0);
    const engine::MessageBox::Message expected{"call 11 zq_set_android_admob() first",
                                               "call zq_set_android_admob() first"};
    EXPECT_EQ(engine::MessageBox::shown(),
              (std::vector<engine::MessageBox::Message>{expected, expected}));
    EXPECT_TRUE(platform().calls.empty());
}

// A plain test without the fixture, whose SetUp would already have run the configuration callback.
// It needs a process in which no identifiers have been set yet.
TEST(AdIdentifiers, FirstAttemptRunsTheConfigurationCallBack) {
    EXPECT_TRUE(zq_ad_get_admob_id().empty());
    engine::MessageBox::clearShown();
    // This attempt has to run the callback before it checks the identifiers, or the message box
    // would appear.
    __zq_show_ad_cb();
    EXPECT_FALSE(zq_ad_get_admob_id().empty());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

// The getters return the decoded text, not the Base64 passed to the setter. The iPhone setter
// leaves these values alone.
TEST_F(AdPointTest, IdentifiersAreKeptPlain) {
    setIds("5f3a9c0e7b2d4e1a8c6f0b93", "0d8e4b7c");
    EXPECT_EQ(zq_ad_get_admob_id(), "5f3a9c0e7b2d4e1a8c6f0b93");
    EXPECT_EQ(zq_ad_get_admob_sign(), "0d8e4b7c");
    zq_set_iphone_admob("x", "y");
    EXPECT_EQ(zq_ad_get_admob_id(), "5f3a9c0e7b2d4e1a8c6f0b93");
}

TEST_F(AdPointTest, MoreAppsThenBothLocationsAreCached) {
    zq_show_moreapps();
    EXPECT_EQ(takeCalls(), (std::vector<std::wstring>{L"moreapps", L"cache AAAA", L"cache BBBB"}));
}

// The app's id is part of both title and link, so a recorded call shows which app was offered.
ZQ_PROMOTE_INFO promoted(const std::string& appid) {
    return {appid, "Yes", "No", "Play " + appid, "Text", "https://example.org/" + appid};
}

// The running app is never offered to its own player. If it is the only one in the list, nothing
// is shown.
TEST_F(AdPointTest, PromotionOffersOneOtherApp) {
    zq_promote_list() = {promoted("org.tarvolo.game")};
    __zq_show_my_multi_ad();
    EXPECT_TRUE(platform().calls.empty()) << "only this app is listed";

    zq_promote_list() = {promoted("org.a"), promoted("org.tarvolo.game"), promoted("org.b")};
    std::set<std::wstring> offered;
    // Forty rounds with the clock moved a little each time give both other apps the chance to come
    // up. The set must then hold exactly those two, which also shows that the own app never did.
    for (int i = 0; i < 40; ++i) {
        engine::Clock::advance(7919);
        __zq_show_my_multi_ad();
        const auto calls = takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        offered.insert(calls[0]);
    }
    EXPECT_EQ(offered, (std::set<std::wstring>{
                           L"confirm Play org.a|Text|https://example.org/org.a|Yes|No",
                           L"confirm Play org.b|Text|https://example.org/org.b|Yes|No"}));
}

TEST_F(AdPointTest, PromotionRefreshesTheServerConfigurationHourly) {
    zq_manager_set_server("http://127.0.0.1:1/config");  // refuses at once
    // Waits up to about 300 ms for the answer to reach the main thread's queue, then runs it.
    // Running it also empties the queue, so an answer is not counted again by the next check. When
    // no request is expected, the whole wait has to pass.
    auto requestSent = [] {
        // A refused request is answered within milliseconds.
        for (int i = 0; i < 300 && engine::TaskQueue::mainThread().pending() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return engine::TaskQueue::mainThread().runPending() > 0;
    };
    __zq_show_my_multi_ad();
    EXPECT_FALSE(requestSent()) << "the first call only starts the hour";
    // One second short of the hour, so still no request. The next step completes the 3600 s.
    engine::Clock::advance(3599 * kSecond);
    __zq_show_my_multi_ad();
    EXPECT_FALSE(requestSent());
    engine::Clock::advance(1 * kSecond);
    // Coming to the foreground makes the same hourly check as the promotion point.
    __doMyFGEvent();
    EXPECT_TRUE(requestSent());
    __doMyBGEvent();
    // The request just made started a new hour, so this call sends none.
    __zq_show_my_multi_ad();
    EXPECT_FALSE(requestSent());
}

}  // namespace
