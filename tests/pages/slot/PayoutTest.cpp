// What the end of a spin pays and shows on a grid the test sets: line runs, the flags of the
// jackpot and the reward, the display cycle of the winning lines, and the jackpot on each of
// the three ways it is paid.
#include <gtest/gtest.h>

#include "SlotFixture.h"

namespace game_test {
namespace {

using PayoutTest = SlotTest;

// Rows that read as nothing on any line: no two neighbours share a symbol.
constexpr std::initializer_list<int> kTop = {8, 9, 10, 11, 12};
constexpr std::initializer_list<int> kBottom = {13, 12, 11, 10, 9};

TEST_F(PayoutTest, LineOneOnItsOwn) {
    struct Case {
        std::initializer_list<int> middle;
        int multiplier;  // of the bet; -1: no winning line
        bool jackpot, reward;
    };
    const Case cases[] = {
        {{5, 5, 3, 5, 9}, 6, false, false},  // the wild carries the run to reel 4
        {{4, 3, 7, 7, 7}, 1, false, false},  // 7 is neither the first symbol nor the wild
        {{2, 2, 2, 6, 6}, -1, false, true},  // a run may not start with the reward
        {{6, 1, 1, 1, 6}, -1, true, false},  // three jackpots side by side
        {{3, 3, 3, 3, 3}, 0, false, false},  // a winning line that pays nothing
        {{2, 5, 2, 9, 2}, -1, false, true},  // three rewards anywhere on the line
        {{13, 13, 13, 13, 13}, 5000, false, false},
    };
    PageShow* p = enter();
    tap(p->getLineButton());  // 12 -> 1 line
    tap(p->getBetButton());   // 3 -> 1
    ASSERT_EQ(record()->cityLines[1], 1);
    ASSERT_EQ(record()->cityBet[1], 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "line 1 reads " << testing::PrintToString(std::vector<int>(c.middle)));
        record()->jackpotPending = record()->rewardPending = 0;
        record()->jackpotPool = 100;
        const int before = record()->coins;
        spinOnto(Grid::rows({kTop, c.middle, kBottom}));
        EXPECT_EQ(p->getRewardDialog() != nullptr, c.reward);
        EXPECT_EQ(saved().rewardPending, 0) << "given, not left pending";
        const int lineWin = std::max(c.multiplier, 0);
        const int jackpot = c.jackpot ? 100 : 0;
        const int bonus = lineWin > 0 ? 50 : 0;
        EXPECT_EQ(saved().coins, before - 1 + (c.jackpot ? jackpot : lineWin + bonus));
        EXPECT_EQ(saved().jackpotPending, 0) << "paid, not left pending";
        EXPECT_EQ(p->winCount, c.multiplier >= 0 ? 1 : 0);
        EXPECT_EQ(visibleLines(), c.multiplier >= 0 ? std::vector<int>{1} : std::vector<int>{});
        if (ZqMenu* ok = p->getRewardOkButton()) {
            advance(0.4);
            tap(ok);
            advance(0.5);
        }
        if (p->getJackpotCloseButton()) {
            advance(0.5);  // the dialog has popped in
            tap(p->getJackpotCloseButton());
            advance(0.5);
        }
        tap(p->getMaxBetButton());  // stops the cycle; lines and bet back for the next case
        tap(p->getLineButton());
        tap(p->getBetButton());
    }
}

TEST_F(PayoutTest, OnlyActiveLinesCount) {
    PageShow* p = enter();
    tap(p->getLineButton());  // 1 line: line 2 (top row) is not played
    const int before = record()->coins;
    spinOnto(Grid::rows({{13, 13, 13, 13, 13}, {8, 9, 10, 11, 12}, {1, 1, 1, 2, 2}}));
    EXPECT_EQ(saved().coins, before - 3);
    EXPECT_EQ(p->winCount, 0);
    EXPECT_EQ(saved().jackpotPending + saved().rewardPending, 0);
}

TEST_F(PayoutTest, WinningLinesShowInTurn) {
    PageShow* p = enter();
    for (int i = 0; i < 3; ++i) tap(p->getLineButton());  // 12 -> 1 -> 2 -> 3 lines
    // Line 2 (top row) wins with a run of 3, line 3 (bottom row) with a run of 2.
    spinOnto(Grid::rows({{4, 4, 4, 9, 10}, {8, 9, 10, 11, 12}, {5, 5, 13, 12, 11}}));
    EXPECT_EQ(visibleLines(), (std::vector<int>{2, 3})) << "all winners first";
    advance(1.9);
    EXPECT_TRUE(visibleLines().empty());

    auto framed = [&] {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c <= 5; ++c)
                if (cellFrame(r, c)->isVisible()) cells.push_back({r, c});
        return cells;
    };
    struct Step {
        std::vector<int> lines;
        std::vector<std::pair<int, int>> cells;
        engine::Color3B colour;
    };
    const Step steps[] = {
        {{2}, {{0, 1}, {0, 2}, {0, 3}}, {0, 219, 198}},
        {{3}, {{2, 1}, {2, 2}}, {255, 0, 214}},
        {{}, {}, {}},  // the empty step between two rounds
        {{2}, {{0, 1}, {0, 2}, {0, 3}}, {0, 219, 198}},
    };
    advance(0.3);  // 2.2 s after the end of the spin
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::PrintToString(s.lines));
        EXPECT_EQ(visibleLines(), s.lines);
        EXPECT_EQ(framed(), s.cells);
        for (auto [r, c] : s.cells) EXPECT_EQ(cellFrame(r, c)->getColor(), s.colour);
        for (int c = 1; c <= 5; ++c) {
            const bool raised = std::count_if(s.cells.begin(), s.cells.end(),
                                              [c](auto cell) { return cell.second == c; });
            EXPECT_EQ(p->getReelLayer(c)->getZOrder(), raised ? -3 : -5) << "reel " << c;
        }
        advance(2.2);
    }

    advance(0.5);  // mid-blink
    tap(p->getBetButton());
    EXPECT_TRUE(p->cycleStopped);
    EXPECT_EQ(p->getLineLayer()->getScale(), 1.f);
    const std::vector<int> frozen = visibleLines();
    advance(5);
    EXPECT_EQ(visibleLines(), frozen) << "a control stops the cycle where it stands";
    EXPECT_EQ(p->getLineLayer()->getScale(), 1.f);
}

TEST_F(PayoutTest, SpinWithoutAWinShowsNothing) {
    enter();
    const int before = record()->coins;
    spinOnto(Grid::rows({kTop, {4, 5, 6, 7, 8}, kBottom}));
    advance(5);
    EXPECT_TRUE(visibleLines().empty());
    EXPECT_EQ(saved().coins, before - 36);
    EXPECT_EQ(saved().lastWin, 0);
}

// -- The jackpot: each way it is paid credits it once ------------------------------------------

// A line win on line 2 and the jackpot on line 1 in one spin: the pool replaces the win.
TEST_F(PayoutTest, JackpotAtTheEndOfASpin) {
    record()->jackpotPool = 1234.9f;
    PageShow* p = enter();
    spinOnto(Grid::rows({{4, 4, 4, 9, 10}, {6, 1, 1, 1, 6}, kBottom}));
    const int paid = 1000 - 36 + 1236;  // the spin added 1.8 to the pool
    EXPECT_EQ(saved().coins, paid);
    EXPECT_EQ(saved().spinWin, 0);
    EXPECT_EQ(saved().lastWin, 1236);
    EXPECT_EQ(saved().jackpotPool, 0.f);
    EXPECT_EQ(saved().jackpotPending, 0);
    ASSERT_NE(p->getJackpotDialog(), nullptr);
    EXPECT_FALSE(p->getSpinButton()->isEnabled());
    advance(1.0);
    tap(p->getJackpotCloseButton());
    tap(p->getJackpotCloseButton());  // a second tap while it closes changes nothing
    advance(0.5);
    EXPECT_EQ(p->getJackpotDialog(), nullptr);
    EXPECT_EQ(p->getDimLayer(), nullptr);
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
    advance(3);
    EXPECT_EQ(saved().coins, paid);
}

// A jackpot whose spin ended elsewhere is paid on the next entry, once, across a restart.
TEST_F(PayoutTest, JackpotPendingAtEntry) {
    record()->jackpotPending = 1;
    record()->jackpotPool = 1234.9f;
    PageData::save();
    PageShow* p = enter();
    EXPECT_EQ(saved().coins, 2234);
    EXPECT_EQ(saved().jackpotPending, 0);
    EXPECT_EQ(saved().jackpotPool, 0.f);
    ASSERT_NE(p->getJackpotDialog(), nullptr);
    bool shown = false;
    for (engine::Node* n : p->getJackpotDialog()->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(n)) shown |= l->getString() == "1234";
    EXPECT_TRUE(shown) << "the dialog shows the amount paid";
    advance(2);
    restart();
    enter();
    advance(2);
    EXPECT_EQ(saved().coins, 2234);
}

}  // namespace
}  // namespace game_test
