// The slot page asked for twice while the first slide to it is still running (a second tap on
// a city, or a timer): the page of the first slide leaves the stage with that slide, so none
// of its buttons outlives it.
#include <gtest/gtest.h>

#include "PageMain.h"
#include "PageScene.h"
#include "SlotFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/TransitionScene.h"
#include "morvane_scene.h"

namespace game_test {
namespace {

using PageChangeTest = SlotTest;

TEST_F(PageChangeTest, SecondRequestDuringTheSlideLeavesOneLivePage) {
    open<PageMain>();
    zq_replace_scene_from_right(buildPageScene(&PageShow::__scene1), 0.5f, 8.0f);
    step(10);  // the first slide is under way
    const auto* first = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(first, nullptr);
    const engine::RefPtr<engine::Scene> never(first->getInScene());
    zq_replace_scene_from_right(buildPageScene(&PageShow::__scene1), 0.5f, 8.0f);
    advance(1.5);  // both slides are over

    PageShow* p = show();
    EXPECT_NE(director()->getRunningScene(), never.get());
    EXPECT_FALSE(never->isRunning()) << "the page of the replaced slide stayed on stage";

    // Once the page that stays has gone too, nothing of either slot page takes a tap.
    const engine::Vec2 bet = onScreen(p->getBetButton());
    const int c = record()->currentCity;
    const int before = record()->cityBet[c];
    tap(p->getHomeButton());
    advance(1);
    ASSERT_EQ(runningName(), "PageMain");
    tapAt(bet);
    EXPECT_EQ(record()->cityBet[c], before);
}

}  // namespace
}  // namespace game_test
