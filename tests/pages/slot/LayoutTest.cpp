// Where the slot page's reward dialog puts what a player must read, on a 5:3, a 4:3 and a 16:9
// screen: the "(PROPS)" or "(GAMES)" label inside the view and clear of the won icon's slot.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "SlotFixture.h"
#include "ZqMenu.h"
#include "ZqSprite.h"
#include "engine/scene/Label.h"
#include "support/ScreenRects.h"

namespace game_test {
namespace {

struct RewardCase {
    int rewardedItems;  // items of the city already rewarded: 2 turns the reward to a game
    const char* label;
};

class LayoutTest : public SlotTest,
                   public testing::WithParamInterface<std::tuple<RewardCase, engine::Size>> {
protected:
    LayoutTest() : SlotTest(std::get<1>(GetParam())) {}
};

TEST_P(LayoutTest, RewardLabelClearOfTheIcon) {
    // The dialog frame draws the icon's slot 10 px round the icon's picture.
    constexpr float kSlot = 10, kClear = 10;
    const RewardCase c = std::get<0>(GetParam());
    for (int k = 1; k <= c.rewardedItems; ++k) record()->itemRewarded[k] = 1;
    PageShow* p = enter();
    spinOnto(Grid::rows({{8, 9, 10, 11, 12}, {4, 5, 6, 7, 8}, {2, 2, 2, 5, 7}}));
    advance(0.6);
    ASSERT_NE(p->getRewardDialog(), nullptr);
    const engine::Node* label = nullptr;
    const engine::Node* icon = nullptr;
    for (const engine::Node* child : p->getRewardDialog()->getChildren()) {
        if (auto* l = dynamic_cast<const engine::Label*>(child)) {
            if (l->getString() == c.label) label = l;
        } else if (dynamic_cast<const ZqSprite*>(child) && !dynamic_cast<const ZqMenu*>(child)) {
            // The frame and the icon: the icon is the smaller.
            const engine::Size s = child->getContentSize();
            if (!icon ||
                s.width * s.height < icon->getContentSize().width * icon->getContentSize().height) {
                icon = child;
            }
        }
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(icon, nullptr);
    const engine::Rect l = screenRect(label);
    EXPECT_TRUE(inside(l, visibleRect())) << l.minX() << ", " << l.minY();
    EXPECT_FALSE(grown(screenRect(icon), kSlot + kClear).intersectsRect(l))
        << "label from " << l.minX() << ", icon to " << screenRect(icon).maxX();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTest,
    testing::Combine(testing::Values(RewardCase{0, "(PROPS)"}, RewardCase{2, "(GAMES)"}),
                     testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                     engine::Size(1136, 640))));

}  // namespace
}  // namespace game_test
