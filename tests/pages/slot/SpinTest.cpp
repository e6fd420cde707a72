// The spin cycle on the slot page: from the tap to the paid coins, refused spins, the bet and
// line controls, the reel sounds, and a game killed in the middle of a spin.
#include <gtest/gtest.h>

#include "SlotFixture.h"
#include "ZqDesktopPlatform.h"
#include "engine/services/MessageBox.h"
#include "morvane_platform.h"
#include "morvane_share.h"
#include "morvane_text.h"
#include "support/RecordingPlatform.h"

namespace game_test {
namespace {

using SpinTest = SlotTest;

// Judges a grid with `line0_n_win`, so a test works out its expected wins from the grid itself
// rather than from what the page reports.
slot::GridEvaluation evaluate(const Grid& g, int lines) {
    return slot::line0_n_win(g.cell, lines);
}

// A missing node or one that is not a label gives an empty string, so the caller's comparison
// fails instead of the test crashing.
std::string coinLabel(PageShow* p) {
    auto* l = dynamic_cast<engine::Label*>(p->getChildByTag(PageShow::kCoinLabelTag));
    return l ? l->getString() : "";
}

TEST_F(SpinTest, SpinFromTapToPaidCoins) {
    PageShow* p = enter();
    ASSERT_EQ(record()->cityLines[1], 12) << "entry: all lines the first city unlocks";
    ASSERT_EQ(record()->cityBet[1], 3);
    const Grid before = shown();
    EXPECT_EQ(window(), before);
    // Jackpot and reward grids are left out so that the payment checked below rests on the line
    // wins. The clock stays at the chosen microsecond, since stepping frames does not move it;
    // setting it again before the tap would draw another grid.
    const Grid next = clockForSpin([](const Grid& g) {
        const auto e = evaluate(g, 12);
        return e.multiplier > 0 && !e.jackpot && !e.reward;
    });
    // The grid must be judged with the same 12 lines the page plays. The multiplier is then scaled
    // by the bet of 3: a multiplier of 10 would give 30 coins.
    const auto expected = evaluate(next, 12);
    const int lineWins = static_cast<int>(expected.multiplier) * 3;

    spin();
    // The stake, the points and the pool are in the file at once.
    EXPECT_EQ(saved().coins, 1000 - 36);
    EXPECT_EQ(saved().cityPoints[1], 72) << "cost x 1 before the draw, the cost again after";
    EXPECT_FLOAT_EQ(saved().jackpotPool, 1001.8f);
    EXPECT_FALSE(p->getSpinButton()->isEnabled());
    EXPECT_EQ(shown(), next) << "the outcome is drawn while the strips are built";
    EXPECT_EQ(window(), before) << "the window keeps the previous outcome until the reels move";

    // 4.9 s are 294 frames, past the last reel stop at frame 216 but short of frame 300, where the
    // spin ends and pays.
    advance(4.9);
    EXPECT_EQ(window(), next) << "every reel has stopped on the outcome";
    EXPECT_EQ(record()->coins, 1000 - 36) << "nothing is paid before the end of the spin";
    advance(0.1);
    // With line wins of 30 this would be 1000 - 36 + 30 + 50 = 1044. The 50 counts in the coins
    // and in `lastWin`, but not in `totalWon`.
    const int paid = 1000 - 36 + lineWins + 50;
    EXPECT_EQ(record()->coins, paid);
    EXPECT_EQ(record()->spinWin, 0);
    EXPECT_EQ(saved().coins, paid);
    EXPECT_EQ(saved().lastWin, lineWins + 50);
    EXPECT_EQ(saved().totalWon, lineWins);
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
    std::vector<int> winners;
    for (int i = 0; i < expected.winCount; ++i) winners.push_back(expected.wins[i].line);
    EXPECT_EQ(visibleLines(), winners);

    advance(2.0);
    EXPECT_EQ(coinLabel(p), std::to_string(paid)) << "the flights have reached the balance";
    EXPECT_EQ(record()->coins, paid) << "and added nothing more";

    // The motion lists are built once a visit: the next spin stops on its outcome as well.
    engine::Clock::setTime({kStart + 10, 0});
    // This outcome is not chosen, so the window can only be compared with whatever grid the page
    // drew.
    spin();
    advance(5.0);
    EXPECT_EQ(window(), shown());
}

TEST_F(SpinTest, RefusedSpinSetsControlsTheBalanceCovers) {
    struct Case {
        int coins, bonusCoins;
        int lines, bet;       // afterwards
        const char* message;  // shown, or null
        int coinsAfter;
    };
    // Each balance is below the cost of 60. From 10 coins up the rows expect 10 lines and the bet
    // those coins cover: 25 gives 10 x 2 = 20, and 45 gives 10 x 4 = 40. With 7 coins it is 7
    // lines at bet 1.
    const Case cases[] = {
        {25, 0, 10, 2, nullptr, 25},
        {45, 0, 10, 4, nullptr, 45},
        {7, 0, 7, 1, nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.bonusCoins << " free");
        engine::MessageBox::clearShown();
        record()->currentCity = 5;  // 20 lines from its first visit
        record()->coins = c.coins;
        record()->bonusCoins = c.bonusCoins;
        // The first row has no running page and starts one; later rows replace it, so that the new
        // page reads the record just changed.
        PageShow* p = page<PageShow>() ? reopen<PageShow>() : enter();
        // The row before left smaller controls in the record. Entry must have raised them to a
        // cost of 60 again, or the spin would not be refused.
        ASSERT_EQ(record()->cityLines[5] * record()->cityBet[5], 60);
        spin();
        EXPECT_TRUE(p->getSpinButton()->isEnabled()) << "no spin runs";
        EXPECT_EQ(saved().coins, c.coinsAfter);
        EXPECT_EQ(saved().bonusCoins, 0);
        EXPECT_EQ(saved().cityLines[5], c.lines);
        EXPECT_EQ(saved().cityBet[5], c.bet);
        const auto& shown = engine::MessageBox::shown();
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].title, "");
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(SpinTest, AdjustedControlsSpinAtTheirCost) {
    record()->currentCity = 5;
    record()->coins = 25;
    enter();
    spin();
    // The first tap is refused and only sets 10 lines at bet 2; this one runs and takes 20 of the
    // 25 coins.
    spin();
    EXPECT_EQ(saved().coins, 5) << "10 lines at bet 2";
}

TEST_F(SpinTest, BetAndLineControlsCycleAndSave) {
    record()->currentCity = 5;
    PageShow* p = enter();
    std::vector<int> bets;
    for (int i = 0; i < 4; ++i) {
        tap(p->getBetButton());
        bets.push_back(saved().cityBet[5]);
    }
    // Entry sets the bet to 3, so the first tap already wraps to 1.
    EXPECT_EQ(bets, (std::vector<int>{1, 2, 3, 1}));
    std::vector<int> lines;
    std::vector<int> expected;
    for (int i = 0; i < 21; ++i) {
        tap(p->getLineButton());
        lines.push_back(saved().cityLines[5]);
        // Entry starts at 20 lines, so the first tap wraps: i = 0 gives 1, i = 19 gives 20 and i =
        // 20 gives 1 again.
        expected.push_back(i % 20 + 1);
        ASSERT_EQ(visibleLines().size(), static_cast<size_t>(lines.back()));
    }
    EXPECT_EQ(lines, expected) << "one more up to the 20 the group unlocked, then 1";
    tap(p->getMaxBetButton());
    EXPECT_EQ(saved().cityLines[5], 20);
    EXPECT_EQ(saved().cityBet[5], 3);
    EXPECT_EQ(visibleLines().size(), 20u);

    // A bet raised above 3 by a refused spin goes back to 1.
    record()->coins = 45;
    // 20 lines at bet 3 cost 60, more than 45 coins, so the tap runs no spin and leaves 10 lines
    // at bet 4.
    tap(p->getSpinButton());
    ASSERT_EQ(saved().cityBet[5], 4);
    tap(p->getBetButton());
    EXPECT_EQ(saved().cityBet[5], 1);
}

TEST_F(SpinTest, ReelSoundsPlayAtTheirTimes) {
    enter();
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.clearCalls();
    spin();
    std::vector<std::pair<int, std::string>> played;
    unsigned spinSound = 0;
    bool spinSoundStopped = false;
    // The calls are read and cleared after each frame, which ties each one to the frame it was
    // made in. Anything the tap itself played would appear under frame 1.
    for (int frame = 1; frame < 300; ++frame) {  // the spin's end plays its own
        step();
        for (const auto& call : audio.calls()) {
            if (call.op == engine::AudioEngine::Op::PlayEffect) {
                played.push_back({frame, call.path});
                if (call.path == "music/reelspin_normal_1.wav") spinSound = call.id;
            }
            // Every stop of this sound overwrites the flag, so a further stop in a later frame
            // would turn it false again.
            if (call.op == engine::AudioEngine::Op::StopEffect && call.id == spinSound)
                spinSoundStopped = frame == 216;
        }
        audio.clearCalls();
    }
    // Frames at 60 a second: the spin sound starts at 0.5 s, and the reels stop at 0.9, 1.8, 2.5,
    // 3.0 and 3.6 s.
    const std::vector<std::pair<int, std::string>> expected = {
        {30, "music/reelspin_normal_1.wav"},  {54, "music/reel_stop_tone_01.wav"},
        {108, "music/reel_stop_tone_02.wav"}, {150, "music/reel_stop_tone_03.wav"},
        {180, "music/reel_stop_tone_04.wav"}, {216, "music/reel_stop_tone_05.wav"}};
    EXPECT_EQ(played, expected);
    EXPECT_TRUE(spinSoundStopped) << "the spin sound stops with the last tone";
}

TEST_F(SpinTest, SoundButtonTogglesAndSilencesTheReels) {
    PageShow* p = enter();
    engine::AudioEngine::instance().clearCalls();
    tap(p->getSoundButton());
    EXPECT_EQ(saved().soundOn, 0);
    EXPECT_TRUE(p->getSoundOffMark()->isVisible());
    EXPECT_TRUE(effects().empty()) << "turning the sound off plays nothing";
    spin();
    advance(6);
    EXPECT_TRUE(effects().empty()) << "a silent spin";
    tap(p->getSoundButton());
    EXPECT_EQ(saved().soundOn, 1);
    EXPECT_FALSE(p->getSoundOffMark()->isVisible());
    // The calls were last cleared before the first tap, so this single entry covers the whole
    // test: only turning the sound back on is heard.
    EXPECT_EQ(effects(), std::vector<std::string>{"music/button.wav"});
}

TEST_F(SpinTest, ShareAndMoreAppsReachThePlatform) {
    PageShow* p = enter();
    engine::MessageBox::clearShown();
    tap(p->getShareButton());
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_NE(engine::MessageBox::shown()[0].text.find("share.png"), std::string::npos)
        << "the screen was saved for the share sheet";
    // Drops the calls made so far, so that the front one belongs to the next tap.
    ZqDesktopPlatform::instance().clearCalls();
    tap(p->getMoreAppsButton());
    ASSERT_FALSE(ZqDesktopPlatform::instance().calls().empty());
    EXPECT_EQ(ZqDesktopPlatform::instance().calls().front(), "showMoreApps");
}

// On a fresh start nothing has run the configuration call-back yet when the player first
// shares or meets the rate prompt (the third page entry): both must still carry the game's
// name and its store link, and no developer's warning shows.
TEST_F(SpinTest, TheFirstShareAndTheRatePromptOfASessionNameTheGame) {
    testing_support::RecordingPlatform& platform = testing_support::RecordingPlatform::use();
    PageShow* p = enter();
    tap(p->getShareButton());
    const std::wstring link = zq_utf8_to_wchar(zq_get_share_url());
    // An empty link would let the text comparisons below pass without a store address.
    ASSERT_NE(link.find(L"https://"), std::wstring::npos);
    const std::vector<std::wstring> shares = platform.callsStartingWith(L"share ");
    ASSERT_EQ(shares.size(), 1u);
    // `rfind` from position 0 matches only at the start, so this checks the prefix and leaves open
    // what follows the bar.
    EXPECT_EQ(shares[0].rfind(L"share Check out Tarvolo on Google Play! " + link + L"|", 0), 0u)
        << zq_wchar_to_utf8(shares[0]);
    EXPECT_TRUE(engine::MessageBox::shown().empty()) << engine::MessageBox::shown().front().title;

    reopen<PageShow>();
    EXPECT_TRUE(platform.callsStartingWith(L"rate ").empty()) << "too early for the prompt";
    // The third entry, counting `enter` as the first; comparing whole lists also proves that the
    // prompt came just once.
    reopen<PageShow>();
    EXPECT_EQ(platform.callsStartingWith(L"rate "),
              std::vector<std::wstring>{L"rate Tarvolo|" + link});
    ZqPlatform::install(nullptr);
}

// The game killed during a spin, or while its coins fly, and booted again: the record holds
// the stake and the points of that spin, and the page pays nothing a second time.
TEST_F(SpinTest, RestartDuringASpinPaysNothingTwice) {
    struct Case {
        double killedAt;  // seconds after the tap
        bool paid;        // the spin's end had run
    };
    // At 2.0 s the reels still run. At 5.5 s the end at 5 s has paid, and the coins are still on
    // their way to the balance.
    for (const Case c : {Case{2.0, false}, Case{5.5, true}}) {
        SCOPED_TRACE(testing::Message() << "killed at " << c.killedAt << " s");
        // Ends the page left by the row before and drops the record in memory, so `enter` can
        // start a first scene again.
        restart();
        engine::Clock::setTime({kStart, 0});
        record()->coins = 1000;
        record()->cityPoints[1] = 0;
        record()->lastWin = 0;
        PageData::save();
        enter();
        const Grid next = clockForSpin([](const Grid& g) {
            const auto e = evaluate(g, 12);
            return e.multiplier > 0 && !e.jackpot && !e.reward;
        });
        // Worked out before the kill, because afterwards only the file tells what was paid.
        const int win = static_cast<int>(evaluate(next, 12).multiplier) * 3 + 50;
        spin();
        advance(c.killedAt);
        restart();
        const GameStateRecord after = saved();
        const int expected = 1000 - 36 + (c.paid ? win : 0);
        EXPECT_EQ(after.coins, expected);
        EXPECT_EQ(after.cityPoints[1], 72);
        EXPECT_EQ(after.spinWin, 0);
        EXPECT_EQ(after.jackpotPending, 0);
        enter();
        // Longer than a whole spin of 5 s, so a spin taken up again after the restart would have
        // paid by now.
        advance(6);
        EXPECT_EQ(record()->coins, expected);
        EXPECT_EQ(saved().coins, expected);
    }
}

}  // namespace
}  // namespace game_test
