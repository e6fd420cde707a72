// Automatic spins on the slot page: a hold on SPIN turns them on, each ended spin starts the
// next through the SPIN handler, and they stop after fifty, at a tap, a refused spin or a
// dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SlotFixture.h"
#include "SlotSpin.h"

namespace game_test {
namespace {

class AutoSpinTest : public SlotTest {
protected:
    // A finger down on `node` for `seconds`, then lifted.
    void hold(const engine::Node* node, double seconds) {
        engine::TouchDispatcher& touches = director()->getTouchDispatcher();
        touches.touchBegan(0, onScreen(node));
        advance(seconds);
        touches.touchEnded(0, onScreen(node));
    }
    // Game time without drawing, the wall clock standing still: every spin draws the grid
    // the clock was chosen for.
    void run(double seconds) {
        director()->setRenderer(nullptr);
        advance(seconds);
        director()->setRenderer(host().renderer());
    }
    // The clock set for spins that win nothing and open no dialog; the page entered, with
    // all the lines the city will ever open, so that no new lines are announced.
    PageShow* enterForQuietSpins() {
        record()->cityCleared[1] = 1;
        record()->cityLevel[1] = 5;
        record()->groupMaxLines[0] = 20;
        clockForSpin([](const Grid& g) {
            const auto e = slot::line0_n_win(g.cell, slot::LINE_COUNT);
            return e.multiplier == 0 && !e.jackpot && !e.reward;
        });
        return enter();
    }
    int64_t cost() const { return slot::spinCost(record()->cityLines[1], record()->cityBet[1]); }
};

TEST_F(AutoSpinTest, AHoldSpinsFiftyTimesATapOnce) {
    record()->coins = 1'000'000;
    PageShow* p = enterForQuietSpins();
    AutoSpin* a = p->getAutoSpin();
    const int64_t each = cost();
    spin();
    run(7);
    EXPECT_FALSE(a->isOn()) << "a tap spins once";
    EXPECT_EQ(record()->coins, 1'000'000 - each);

    hold(p->getSpinButton(), AutoSpin::kHoldSeconds + 0.1);
    ASSERT_TRUE(a->isOn());
    step();
    EXPECT_EQ(a->getSpinsLeft(), AutoSpin::kSpins - 1) << "the lift is the first spin";
    ASSERT_NE(a->getLabel(), nullptr);
    EXPECT_EQ(a->getLabel()->getString(), "AUTO 49");
    run(AutoSpin::kSpins * (PageShow::kSpinSeconds + AutoSpin::kPauseSeconds) + 5);
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(a->getLabel(), nullptr);
    EXPECT_EQ(record()->coins, 1'000'000 - (1 + AutoSpin::kSpins) * each);
    EXPECT_EQ(saved().coins, record()->coins);
    EXPECT_TRUE(p->getSpinButton()->isEnabled());
}

struct StopCase {
    const char* name;
    // Sets the game up before the page opens (after the clock is chosen), if at all.
    std::function<void(AutoSpinTest&)> before;
    // Acts a second into the first automatic spin, if at all.
    std::function<void(AutoSpinTest&, PageShow*)> during;
    int spins;  // spins paid in all
};

class AutoSpinStops : public AutoSpinTest, public testing::WithParamInterface<StopCase> {};

TEST_P(AutoSpinStops, AndSpinsNoMore) {
    const StopCase& c = GetParam();
    PageShow* p = enterForQuietSpins();
    const int64_t each = cost();
    const int start = record()->coins = static_cast<int>(2 * each + 1);
    if (c.before) c.before(*this);
    hold(p->getSpinButton(), AutoSpin::kHoldSeconds + 0.1);
    ASSERT_TRUE(p->getAutoSpin()->isOn());
    run(1);
    if (c.during) c.during(*this, p);
    run(30);
    ASSERT_EQ(runningName(), "PageShow");
    EXPECT_FALSE(p->getAutoSpin()->isOn());
    EXPECT_EQ(record()->coins, start - c.spins * each);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoSpinStops,
    testing::Values(
        // Two spins' coins: the third is refused, and the controls it sets are not used.
        StopCase{"RefusedSpin", nullptr, nullptr, 2},
        StopCase{"TapAnywhere", nullptr,
                 [](AutoSpinTest& test, PageShow* p) { test.tap(p->getReelWindow()); }, 1},
        StopCase{"Dialog",
                 [](AutoSpinTest& test) {
                     test.clockForSpin([](const Grid& g) {
                         const auto e = slot::line0_n_win(g.cell, slot::LINE_COUNT);
                         return e.reward && !e.jackpot && e.multiplier == 0;
                     });
                 },
                 nullptr, 1}),
    [](const testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game_test
