// Where the select page and the card game put what a player must see, on a 5:3, a 4:3 and a
// 16:9 screen: inside the visible view, and not over each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniGameFixture.h"
#include "PageGame.h"
#include "support/ScreenRects.h"

namespace game_test {
namespace {

class LayoutTest : public MiniGameTest, public testing::WithParamInterface<engine::Size> {
protected:
    LayoutTest() : MiniGameTest(GetParam()) {}
};

// The back button and the coin bar stand in the view, above the header's centre, where its
// title starts: on a 4:3 view the coin bar stands over the header's right half.
TEST_P(LayoutTest, SelectPageTopRowClearOfTheTitle) {
    PageGame* page = open<PageGame>();
    advance(0.5);
    const engine::Node* header = nullptr;
    for (const engine::Node* child : page->getListView()->getContainer()->getChildren()) {
        if (!header || child->getPosition().y > header->getPosition().y) header = child;
    }
    ASSERT_NE(header, nullptr);
    const engine::Rect head = screenRect(header);
    const engine::Rect title(head.minX(), head.minY(), head.size.width, head.size.height / 2);
    EXPECT_TRUE(inside(title, visibleRect()));
    for (const ZqMenu* button : {page->getBackButton(), page->getBuyCoinsButton()}) {
        const engine::Rect r = screenRect(button);
        EXPECT_TRUE(inside(r, visibleRect())) << r.minX() << ", " << r.minY();
        EXPECT_FALSE(r.intersectsRect(title)) << r.minX() << ", " << r.minY();
    }
}

// The cards of a run of seven fly and land in the view and off the pay legend, which stands low
// on the board's right, out of the way from the marker to either pile.
TEST_P(LayoutTest, CardsClearOfTheLegend) {
    chooseSeed([](ZqGenerator& g) { return drawCardCount(g) == 7; });
    PageMiniGame* page = openGame(1);
    startGame(page);
    const engine::Rect board = screenRect(page->getBoard());
    const engine::Rect legend(board.minX() + board.size.width * 0.62f,
                              board.minY() + board.size.height * 0.07f, board.size.width * 0.33f,
                              board.size.height * 0.19f);
    for (int k = 0; k < 7; ++k) {
        tap(k % 2 ? page->getBlackButton() : page->getRedButton());
        const engine::Node* card = page->getCurrentCard();
        for (int frame = 0; frame <= 66; frame += 6) {
            const engine::Rect r = screenRect(card);
            EXPECT_TRUE(inside(r, visibleRect())) << "card " << k << " frame " << frame;
            EXPECT_FALSE(r.intersectsRect(legend)) << "card " << k << " frame " << frame;
            step(6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                         engine::Size(1136, 640)));

}  // namespace
}  // namespace game_test
