// The reward a spin gives: the dialog that announces an item or a mini-game the player gets for
// the first time, and a mini-game that came up before, started at once and played through to
// the slot page again, with a jackpot of the same spin paid on that return.
#include <gtest/gtest.h>

#include <string>

#include "PageMiniGame.h"
#include "SlotFixture.h"
#include "engine/scene/Label.h"

namespace game_test {
namespace {

class RewardDialogTest : public SlotTest {
protected:
    // The cost of a spin at the page's controls (every visit starts at max bet).
    int cost() const { return record()->cityLines[1] * record()->cityBet[1]; }

    // A spin whose grid, drawn from the clock, gives a reward and no jackpot, with winning
    // lines or without.
    void spinToAReward(bool lineWins = false) {
        const int lines = record()->cityLines[1];
        clockForSpin([lines, lineWins](const Grid& g) {
            const slot::GridEvaluation e = slot::line0_n_win(g.cell, lines);
            return e.reward && !e.jackpot && (e.winCount > 0) == lineWins;
        });
        spin();
        advance(PageShow::kSpinSeconds + 0.1);
    }

    // Whether the reward dialog holds a sprite showing `frame`, and a label reading `text`.
    bool dialogShowsFrame(const std::string& frame) const {
        const engine::SpriteFrame* wanted =
            engine::SpriteFrameCache::instance().spriteFrameByName(frame);
        for (engine::Node* n : show()->getRewardDialog()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->isFrameDisplayed(wanted))
                return true;
        return false;
    }
    bool dialogShowsText(const std::string& text) const {
        for (engine::Node* n : show()->getRewardDialog()->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(n); l && l->getString() == text) return true;
        return false;
    }

    // Items 1 and 2, and mini-games 1 and 2 when `games`, rewarded before: in cities 1..5 the
    // next reward then turns to the mini-games, or starts one of them.
    static void rewardedBefore(bool games) {
        for (int k = 1; k <= 2; ++k) {
            record()->itemRewarded[k] = record()->itemUnlocked[k] = 1;
            if (games) record()->miniGameRewarded[k] = record()->miniGameUnlocked[k] = 1;
        }
    }

    static ZqMenu* firstButton(engine::Node* panel) {
        for (engine::Node* n : panel->getChildren())
            if (auto* b = dynamic_cast<ZqMenu*>(n)) return b;
        throw std::runtime_error("no button on the panel");
    }

    // The mini-game the reward started, played by taps to its results panel and left by its
    // OK button; returns the coins the run won. The slot page is running again afterwards.
    int playBackToTheSlotPage() {
        advance(0.6);  // the page has moved in
        PageMiniGame* game = running<PageMiniGame>();
        advance(0.3);
        tap(firstButton(game->getPanel()));  // the intro's play button
        EXPECT_EQ(game->getDimLayer(), nullptr);
        for (int k = 1; !game->getRun().ended() && k <= 30; ++k) {
            if (game->game() == MiniGame::Chests) {
                if (k > PageMiniGame::kChests) break;
                tap(game->item(k));
                advance(1.1);
            } else {
                tap(game->getRedButton());
                advance(1.0);
            }
        }
        if (!game->getRun().ended()) {
            ADD_FAILURE() << "the run did not end";
            return 0;
        }
        advance(2.5);  // the results panel has popped in
        const int won = record()->miniGameWin;
        EXPECT_NE(game->getDimLayer(), nullptr);
        tap(firstButton(game->getPanel()));  // the results' OK button
        advance(0.6);
        EXPECT_EQ(runningName(), "PageShow");
        return won;
    }
};

struct Announced {
    const char* what;
    bool item;  // else a mini-game, items 1 and 2 having been rewarded before
};

class RewardAnnounced : public RewardDialogTest, public testing::WithParamInterface<Announced> {};

// A first item or mini-game: unlocked for good, shown with its icon, the buttons held until
// the dialog is closed, and nothing paid by a spin that won no line.
TEST_P(RewardAnnounced, UnlocksAndShowsItsIcon) {
    const Announced& c = GetParam();
    if (!c.item) rewardedBefore(false);
    PageShow* p = enter();
    const int before = record()->coins, spent = cost();
    spinToAReward();

    const GameStateRecord s = saved();
    EXPECT_EQ(s.rewardPending, 0);
    // The two of cities 1..5 were not rewarded before: exactly one of them is now.
    auto newlyUnlocked = [](const auto& rewarded, const auto& unlocked) {
        int found = 0;
        for (int k = 1; k <= 2; ++k)
            if (rewarded[k] && unlocked[k]) found = found ? -1 : k;
        return found;
    };
    const int unlocked = c.item ? newlyUnlocked(s.itemRewarded, s.itemUnlocked)
                                : newlyUnlocked(s.miniGameRewarded, s.miniGameUnlocked);
    ASSERT_GT(unlocked, 0) << "one of the two of cities 1..5 is unlocked";
    for (int k = 3; k <= 10; ++k) EXPECT_EQ(s.itemRewarded[k] + s.itemUnlocked[k], 0) << k;
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(s.miniGameRewarded[k] + s.miniGameUnlocked[k], 0) << k;
    EXPECT_EQ(s.coins, before - spent);
    EXPECT_EQ(s.spinWin, 0);
    EXPECT_EQ(s.returnPage, 0) << "nothing leaves the page";

    ASSERT_NE(p->getRewardDialog(), nullptr);
    advance(0.4);
    const std::string icon = c.item ? (unlocked == 1 ? "p11-06.png1" : "p11-07.png1")
                                    : (unlocked == 1 ? "p12-09.png1" : "p12-10.png1");
    EXPECT_TRUE(dialogShowsFrame(icon)) << icon;
    EXPECT_TRUE(dialogShowsText(c.item ? "(PROPS)" : "(GAMES)"));
    EXPECT_FALSE(p->getSpinButton()->isEnabled());
    EXPECT_EQ(runningName(), "PageShow");

    ZqMenu* ok = p->getRewardOkButton();
    tap(ok);
    tap(ok);  // a second tap while it closes changes nothing
    advance(0.5);
    EXPECT_EQ(p->getRewardDialog(), nullptr);
    EXPECT_EQ(p->getDimLayer(), nullptr);
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
    EXPECT_EQ(saved().coins, before - spent);

    restart();
    enter();
    EXPECT_EQ(show()->getRewardDialog(), nullptr);
    EXPECT_EQ(saved().rewardPending, 0) << "a reward is given once";
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardAnnounced,
                         testing::Values(Announced{"Item", true}, Announced{"MiniGame", false}),
                         [](const testing::TestParamInfo<Announced>& param) {
                             return std::string(param.param.what);
                         });

// A mini-game that came up before starts at once, without a bought play, the spin's line wins
// paid as the page goes, and its end leads back to the slot page with the run's coins in the
// balance.
TEST_F(RewardDialogTest, GameRewardedBeforeStartsAtOnce) {
    rewardedBefore(true);
    record()->miniGamePlays[1] = record()->miniGamePlays[2] = 1;
    PageShow* p = enter();
    const int before = record()->coins, spent = cost();
    spinToAReward(true);

    const GameStateRecord s = saved();
    EXPECT_EQ(s.rewardPending, 0);
    EXPECT_EQ(s.returnPage, 2);
    ASSERT_TRUE(s.miniGameIndex == 0 || s.miniGameIndex == 1) << s.miniGameIndex;
    EXPECT_EQ(s.miniGamePlays[1] + s.miniGamePlays[2], 2) << "no bought play is used";
    ASSERT_GT(s.lastWin, 0);
    EXPECT_EQ(s.coins, before - spent + s.lastWin) << "the spin's line wins are paid on the way";
    EXPECT_EQ(p->getRewardDialog(), nullptr) << "no dialog under the page that moves in";

    const int won = playBackToTheSlotPage();
    EXPECT_EQ(saved().coins, before - spent + s.lastWin + won);
    EXPECT_TRUE(running<PageShow>()->getSpinButton()->isEnabled());
}

// -- A jackpot and a reward in one spin ------------------------------------------------------

// Jackpot on line 1, three rewards on line 3.
const Grid kJackpotAndReward = Grid::rows({{8, 9, 10, 11, 12}, {6, 1, 1, 1, 6}, {2, 2, 2, 5, 7}});

// The reward's mini-game goes first; the jackpot is paid on the return to the slot page, once.
TEST_F(RewardDialogTest, JackpotPaidOnTheReturnFromTheRewardsGame) {
    rewardedBefore(true);
    record()->jackpotPool = 500;
    enter();
    const int before = record()->coins, spent = cost();
    spinOnto(kJackpotAndReward);
    EXPECT_EQ(saved().jackpotPending, 1);
    EXPECT_EQ(saved().coins, before - spent) << "not paid on the way out";

    const int won = playBackToTheSlotPage();
    const int paid = before - spent + won + 501;  // the spin added 1.8 to the pool
    EXPECT_EQ(saved().coins, paid);
    EXPECT_EQ(saved().jackpotPending, 0);
    EXPECT_EQ(saved().jackpotPool, 0.f);
    EXPECT_NE(running<PageShow>()->getJackpotDialog(), nullptr);

    restart();
    enter();
    advance(2);
    EXPECT_EQ(saved().coins, paid);
    EXPECT_EQ(show()->getJackpotDialog(), nullptr);
}

// The reward dialog goes first; the jackpot dialog follows when it closes, and pays then.
TEST_F(RewardDialogTest, JackpotDialogFollowsTheRewardDialog) {
    record()->jackpotPool = 500;
    PageShow* p = enter();
    const int before = record()->coins, spent = cost();
    spinOnto(kJackpotAndReward);
    EXPECT_EQ(saved().jackpotPending, 1);
    EXPECT_EQ(saved().coins, before - spent);
    ASSERT_NE(p->getRewardDialog(), nullptr);
    EXPECT_EQ(p->getJackpotDialog(), nullptr);

    advance(0.4);
    tap(p->getRewardCloseButton());
    advance(0.4);
    EXPECT_EQ(p->getRewardDialog(), nullptr);
    ASSERT_NE(p->getJackpotDialog(), nullptr);
    EXPECT_FALSE(p->getSpinButton()->isEnabled()) << "the jackpot dialog holds the buttons";
    EXPECT_EQ(saved().jackpotPending, 0);
    EXPECT_EQ(saved().coins, before - spent + 501);

    advance(0.5);
    tap(p->getJackpotCloseButton());
    advance(3);
    EXPECT_EQ(saved().coins, before - spent + 501);
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
}

}  // namespace
}  // namespace game_test
