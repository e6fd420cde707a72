// The mini-game pages booted headless: a record with the games unlocked, the mini-game page
// opened on a chosen game, its intro closed, and a generator that replays the page's draws
// from the seed the page takes from the fixed clock; and each game played to its end by taps
// on its real targets, returning the coins the replayed draws say the run won.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include <cmath>

#include "PageMiniGame.h"
#include "ZqGenerator.h"
#include "ZqMenu.h"
#include "minigame/MiniGameCards.h"
#include "minigame/MiniGamePick.h"
#include "minigame/MiniGameQuiz.h"
#include "minigame/Wheel.h"
#include "morvane_random.h"
#include "support/GameFixture.h"

namespace game_test {

// The node a test goes on with, which must be there (a test that misses it fails there).
template <class T>
T* present(T* node) {
    if (!node) throw std::runtime_error("an expected node is missing");
    return node;
}

// The ZqMenus directly under node, in the order they were added.
inline std::vector<ZqMenu*> buttonsIn(const engine::Node* node) {
    std::vector<ZqMenu*> found;
    for (engine::Node* child : node->getChildren())
        if (auto* b = dynamic_cast<ZqMenu*>(child)) found.push_back(b);
    return found;
}

class MiniGameTest : public GameTest {
public:
    explicit MiniGameTest(engine::Size frame = {1280, 768}) : GameTest(frame) {}

    // The seed the page takes when it opens at the current clock.
    static uint32_t pageSeed() { return static_cast<uint32_t>(zq_now()) & 0x7FFFFFFFu; }

    // Moves the clock's microseconds to the first value whose seed makes `wanted` true of a
    // generator seeded with it, so a test can choose a run's draws.
    static void chooseSeed(const std::function<bool(ZqGenerator&)>& wanted) {
        for (int32_t us = 0; us < 1'000'000; ++us) {
            engine::Clock::setTime({kStart, us});
            ZqGenerator g;
            g.seed(pageSeed());
            if (wanted(g)) return;
        }
        FAIL() << "no seed gives the run the test wants";
    }

    // The mini-game page on game `index`, come from the select page; the intro still shows.
    PageMiniGame* openGame(int index) {
        record()->miniGameIndex = index;
        record()->returnPage = 1;
        replay.seed(pageSeed());
        return open<PageMiniGame>();
    }

    // The intro's play button (the first one) tapped once it has popped in.
    void startGame(PageMiniGame* page) {
        advance(0.3);
        ASSERT_NE(page->getDimLayer(), nullptr);
        tap(buttonsIn(page->getPanel()).front());
        ASSERT_EQ(page->getDimLayer(), nullptr);
    }

    // Steps until the results panel shows (the run has ended), at most `seconds`.
    bool waitForResults(PageMiniGame* page, double seconds = 10) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (page->getRun().ended() && page->getDimLayer()) return true;
            step();
        }
        return false;
    }

    ZqGenerator replay;
};

inline int playPicks(MiniGameTest& t, PageMiniGame* page, PickGame game, double reveal) {
    const int tries = drawPickTries(game, t.replay);
    EXPECT_EQ(page->getRun().triesTotal, tries);
    int won = 0;
    for (int k = 1; k <= tries; ++k) {
        EXPECT_TRUE(page->item(k)->isEnabled()) << "item " << k;
        t.tap(page->item(k));
        t.advance(reveal);
        won += drawPickPrize(game, t.replay);
        EXPECT_FALSE(page->item(k)->isEnabled()) << "a picked item is picked once";
    }
    return won;
}

inline int playWheel(MiniGameTest& t, PageMiniGame* page) {
    int spins = drawWheelSpinCount(t.replay);
    int won = 0;
    for (int spin = 0; spin < spins; ++spin) {
        const int sector = drawWheelSector(t.replay);
        EXPECT_TRUE(page->getSpinButton()->isEnabled());
        t.tap(page->getSpinButton());
        EXPECT_FALSE(page->getSpinButton()->isEnabled()) << "one spin at a time";
        t.advance(9);
        EXPECT_EQ(page->getLastSector(), sector);
        const float angle = std::fmod(page->getWheel()->getRotation(), 360.0f);
        EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), WHEEL_ANGLES[sector], 0.01f)
            << "the wheel stops with sector " << sector << " under the pointer";
        won += WHEEL_PRIZES[sector].coins;
        spins += WHEEL_PRIZES[sector].extraSpins;
    }
    return won;
}

inline int playCards(MiniGameTest& t, PageMiniGame* page) {
    const int draws = drawCardCount(t.replay);
    int won = 0;
    // Taps faster than the cards fly, red and black in turn.
    for (int k = 0; k < draws; ++k) {
        t.tap(k % 2 ? page->getBlackButton() : page->getRedButton());
        won += drawCard(t.replay).prize;
        t.step(10);
    }
    EXPECT_FALSE(page->getRedButton()->isEnabled());
    return won;
}

inline int playQuizRight(MiniGameTest& t, PageMiniGame* page) {
    for (int k = 0; k < QUIZ_QUESTIONS; ++k) {
        const QuizRun* quiz = page->getQuiz();
        if (!quiz) {
            ADD_FAILURE() << "the quiz has not started";
            return 0;
        }
        const QuizQuestion& q = quiz->question();
        // The right answer is the largest number shown.
        EXPECT_GT(q.sum(), q.wrongAnswers[0]);
        EXPECT_GT(q.sum(), q.wrongAnswers[1]);
        t.tap(page->item(q.correctSlot));
        t.advance(1.0);
    }
    return QUIZ_PRIZES[QUIZ_QUESTIONS];
}

// The run of whichever game the page runs, played to its end.
inline int playToEnd(MiniGameTest& t, PageMiniGame* page) {
    switch (page->game()) {
        case MiniGame::Chests:
            return playPicks(t, page, PickGame::Chests, 1.1);
        case MiniGame::Cards:
            return playCards(t, page);
        case MiniGame::Jigsaw:
            return playPicks(t, page, PickGame::Jigsaw, 0.1);
        case MiniGame::Wheel:
            return playWheel(t, page);
        case MiniGame::Quiz:
            return playQuizRight(t, page);
        case MiniGame::Flying:
            return playPicks(t, page, PickGame::Flying, 3.2);
    }
    return 0;
}

}  // namespace game_test
