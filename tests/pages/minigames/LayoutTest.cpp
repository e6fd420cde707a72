// Where the select page and the card game put what a player must see, on a 5:3, a 4:3 and a
// 16:9 screen: inside the visible view, and not over each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniGameFixture.h"
#include "PageGame.h"
#include "ZqMenu.h"
#include "engine/scene/Label.h"
#include "minigame/MiniGameSelect.h"
#include "support/ScreenRects.h"

namespace game_test {
namespace {

class LayoutTest : public MiniGameTest, public testing::WithParamInterface<engine::Size> {
protected:
    LayoutTest() : MiniGameTest(GetParam()) {}
};

// The list's header: its highest child.
const engine::Node* listHeader(PageGame* page) {
    const engine::Node* header = nullptr;
    for (const engine::Node* child : page->getListView()->getContainer()->getChildren()) {
        if (!header || child->getPosition().y > header->getPosition().y) header = child;
    }
    return header;
}

// The back button and the coin bar stand in the view, above the header's centre, where its
// title starts: on a 4:3 view the coin bar stands over the header's right half.
TEST_P(LayoutTest, SelectPageTopRowClearOfTheTitle) {
    PageGame* page = open<PageGame>();
    advance(0.5);
    const engine::Node* header = listHeader(page);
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

// The list stands centred in the view, its buttons clear of the view's sides, and every price
// on its game's card, off the card's sides.
TEST_P(LayoutTest, SelectListCentredWithPricesOnTheirCards) {
    PageGame* page = open<PageGame>();
    advance(0.5);
    const engine::Rect view = visibleRect();
    std::vector<engine::Rect> cards;
    const engine::Node* header = nullptr;
    std::vector<const engine::Label*> prices;
    std::vector<const ZqMenu*> buttons;
    for (const engine::Node* child : page->getListView()->getContainer()->getChildren()) {
        if (!header || child->getPosition().y > header->getPosition().y) header = child;
        if (const auto* b = dynamic_cast<const ZqMenu*>(child)) buttons.push_back(b);
        if (const auto* l = dynamic_cast<const engine::Label*>(child)) {
            for (int m = 1; m <= MINI_GAME_COUNT; ++m) {
                if (l->getTag() != m + 100 && l->getString() == miniGamePrice(m).text) {
                    prices.push_back(l);
                    break;
                }
            }
        }
        const auto* s = dynamic_cast<const engine::Sprite*>(child);
        if (s && !dynamic_cast<const engine::Label*>(child) && s->getContentSize().height > 400)
            cards.push_back(screenRect(s));
    }
    ASSERT_NE(header, nullptr);
    EXPECT_NEAR(screenRect(header).midX(), view.midX(), 1);
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_EQ(prices.size(), static_cast<size_t>(MINI_GAME_COUNT));
    for (const engine::Label* price : prices) {
        const engine::Rect r = screenRect(price);
        bool onACard = false;
        for (const engine::Rect& card : cards) onACard = onACard || onPlate(r, grown(card, -12));
        EXPECT_TRUE(onACard) << price->getString() << " at " << r.minX() << ", " << r.minY();
    }
    ASSERT_EQ(buttons.size(), 2u * MINI_GAME_COUNT);
    for (const ZqMenu* b : buttons) {
        const engine::Rect r = screenRect(b);
        EXPECT_GE(r.minX(), view.minX() + 16) << r.minX();
        EXPECT_LE(r.maxX(), view.maxX() - 16) << r.maxX();
    }
}

// The unlock dialog stands in the view, its ribbon (the frame's top 74 points) clear of the
// list header's ribbon, which spans 12 to 86 points below the header's centre.
TEST_P(LayoutTest, UnlockDialogClearOfTheListHeader) {
    PageGame* page = open<PageGame>();
    advance(0.5);
    const engine::Node* header = listHeader(page);
    ASSERT_NE(header, nullptr);
    tap(page->listNode(2));
    advance(0.5);
    ASSERT_NE(page->getDialog(), nullptr);
    const engine::Node* frame = page->getDialog()->getChildren().front();
    const engine::Rect dialog = screenRect(frame);
    EXPECT_TRUE(inside(dialog, visibleRect()));
    const engine::Rect head = screenRect(header);
    const engine::Rect headerRibbon(head.minX(), head.midY() - 86, head.size.width, 74);
    const engine::Rect ribbon(dialog.minX(), dialog.maxY() - 74, dialog.size.width, 74);
    EXPECT_FALSE(ribbon.intersectsRect(headerRibbon))
        << ribbon.minY() << ".." << ribbon.maxY() << " under " << headerRibbon.minY();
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
