// The mini-game pages booted headless: a record with the games unlocked, the mini-game page
// opened on a chosen game, its intro closed, and a generator that replays the page's draws
// from the seed the page takes from the fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PageMiniGame.h"
#include "ZqGenerator.h"
#include "ZqMenu.h"
#include "morvane_random.h"
#include "support/GameFixture.h"

namespace game_test {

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

}  // namespace game_test
