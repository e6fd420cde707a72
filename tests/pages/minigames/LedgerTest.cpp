// A mini-game run's coins in the ledger: one entry when the run ends, none for a run that won
// nothing, none again when the results panel leads away.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"

namespace game_test {
namespace {

class LedgerRun : public MiniGameTest, public testing::WithParamInterface<int> {};

TEST_P(LedgerRun, ARunsCoinsAreOneEntry) {
    PageMiniGame* page = openGame(GetParam());
    PageData::save();
    const size_t seen = ledger().size();
    const int before = record()->coins;
    startGame(page);
    const int won = playToEnd(*this, page);
    ASSERT_TRUE(waitForResults(page, 2.1));
    advance(0.3);
    tap(buttonsIn(page->getPanel()).front());
    advance(0.6);
    const std::vector<LedgerEntry> added = ledger(seen);
    ASSERT_EQ(added.size(), won ? 1u : 0u);
    if (won) {
        EXPECT_EQ(added[0], (LedgerEntry{added[0].time, CoinReason::MiniGameWin, "PageMiniGame",
                                         won, before + won}));
        EXPECT_EQ(added[0].balance, saved().coins);
    }
}

// The chests and the wheel: a pick game and the one with prizes besides coins.
INSTANTIATE_TEST_SUITE_P(Games, LedgerRun, testing::Values(0, 3));

}  // namespace
}  // namespace game_test
