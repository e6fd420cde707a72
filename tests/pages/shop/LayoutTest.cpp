// Where the item shop and the coin store put their numbers and their unlock dialog, on a 5:3,
// a 4:3 and a 16:9 screen: every price on its plate, every amount on its card, and the
// dialog's ribbon clear of the shop's title.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ShopCoinPacks.h"
#include "ShopFixture.h"
#include "ShopItems.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ScreenRects.h"

namespace game_test {
namespace {

class LayoutTest : public ShopFixture, public testing::WithParamInterface<engine::Size> {
protected:
    LayoutTest() : ShopFixture(GetParam()) {}

    // The labels under `node` that read `text`.
    static std::vector<const engine::Label*> labels(const engine::Node* node,
                                                    const std::string& text) {
        std::vector<const engine::Label*> found;
        for (const engine::Node* n : node->getChildren()) {
            const auto* l = dynamic_cast<const engine::Label*>(n);
            if (l && l->getString() == text) found.push_back(l);
        }
        return found;
    }
    static const engine::Sprite* spriteShowing(const engine::Node* node, const char* frame) {
        const engine::SpriteFrame* f =
            engine::SpriteFrameCache::instance().spriteFrameByName(frame);
        for (const engine::Node* n : node->getChildren()) {
            const auto* s = dynamic_cast<const engine::Sprite*>(n);
            if (s && f && s->isFrameDisplayed(f)) return s;
        }
        return nullptr;
    }
};

// Each item's price stands on the plate drawn in its band of the row: 92 x 28 points, 22 in
// from the row's left edge, its centre 133 below the band's top (bands 183 apart).
TEST_P(LayoutTest, ShopPricesStayOnTheirPlates) {
    PageShop* shop = openShop();
    const engine::Node* list = shop->getListView()->getContainer();
    std::vector<engine::Rect> plates;
    for (const engine::Node* n : list->getChildren()) {
        const auto* row = dynamic_cast<const engine::Sprite*>(n);
        if (!row || dynamic_cast<const engine::Label*>(n) || row->getContentSize().width != 780)
            continue;
        const engine::Rect r = screenRect(row);
        for (int band = 0; band < 2; ++band)
            plates.push_back({r.minX() + 22, r.maxY() - band * 183 - 133 - 14, 92, 28});
    }
    ASSERT_EQ(plates.size(), 2u * 5);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(itemPrice(k).text);
        const std::vector<const engine::Label*> found = labels(list, itemPrice(k).text);
        ASSERT_FALSE(found.empty());
        for (const engine::Label* price : found) {
            const engine::Rect r = screenRect(price);
            bool onAPlate = false;
            for (const engine::Rect& plate : plates) onAPlate = onAPlate || onPlate(r, plate);
            EXPECT_TRUE(onAPlate) << r.minX() << ", " << r.minY() << " " << r.size.width;
        }
    }
}

// A pack's amount keeps a margin from its card's sides.
TEST_P(LayoutTest, StoreAmountsStayOnTheirCards) {
    PageBuy* store = openStore();
    const engine::Node* layer = store->getPageLayer();
    for (int j = 1; j <= COIN_PACK_COUNT; ++j) {
        SCOPED_TRACE(COIN_PACKS[j - 1].amountText);
        const auto* pack = dynamic_cast<const ZqMenu*>(layer->getChildByTag(j));
        ASSERT_NE(pack, nullptr);
        const engine::Rect card = screenRect(pack->getNormalSprite());
        const std::vector<const engine::Label*> found = labels(layer, COIN_PACKS[j - 1].amountText);
        ASSERT_EQ(found.size(), 1u);
        const engine::Rect r = screenRect(found[0]);
        EXPECT_TRUE(onPlate(r, grown(card, -12)))
            << r.minX() << ".." << r.maxX() << " on " << card.minX() << ".." << card.maxX();
    }
}

// The unlock dialog stands in the view, its ribbon (the frame's top 74 points) clear of the
// shop's title ribbon.
TEST_P(LayoutTest, ShopUnlockDialogClearOfTheTitle) {
    PageShop* shop = openShop();
    tapItem(shop, 8, false);
    advance(0.5);
    ASSERT_NE(shop->getDialog(), nullptr);
    const engine::Sprite* frame = spriteShowing(shop->getDialog(), "p11-02.png1");
    const engine::Sprite* title = spriteShowing(shop->getContentLayer(), "p10-02.png1");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(title, nullptr);
    const engine::Rect dialog = screenRect(frame);
    EXPECT_TRUE(inside(dialog, visibleRect()));
    const engine::Rect ribbon(dialog.minX(), dialog.maxY() - 74, dialog.size.width, 74);
    EXPECT_FALSE(ribbon.intersectsRect(screenRect(title)))
        << ribbon.minY() << ".." << ribbon.maxY() << " under " << screenRect(title).minY();
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                         engine::Size(1136, 640)));

// The frozen picture under the shop and the store is the frame they were opened over, shown
// where it was drawn: on a window with bars too, it covers the whole frame at the view's scale.
class FrozenPictureTest : public ShopFixture,
                          public testing::WithParamInterface<std::tuple<engine::Size, bool>> {
protected:
    FrozenPictureTest() : ShopFixture(std::get<0>(GetParam())) {}

    static const engine::Sprite* frozenPicture(const engine::Node* node) {
        for (const engine::Node* n : node->getChildren()) {
            const auto* s = dynamic_cast<const engine::Sprite*>(n);
            if (s && s->getZOrder() == -10) return s;
            if (const engine::Sprite* found = frozenPicture(n)) return found;
        }
        return nullptr;
    }
};

TEST_P(FrozenPictureTest, CoversTheFrame) {
    const bool store = std::get<1>(GetParam());
    const engine::Node* page = store ? static_cast<engine::Node*>(openStore()) : openShop();
    const engine::Sprite* picture = frozenPicture(page);
    ASSERT_NE(picture, nullptr);
    const engine::Rect r = screenRect(picture), frame = frameRect();
    EXPECT_NEAR(r.minX(), frame.minX(), 1.f);
    EXPECT_NEAR(r.minY(), frame.minY(), 1.f);
    EXPECT_NEAR(r.size.width, frame.size.width, 1.f);
    EXPECT_NEAR(r.size.height, frame.size.height, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrozenPictureTest,
                         testing::Combine(testing::Values(engine::Size(1280, 768),
                                                          engine::Size(1500, 600),
                                                          engine::Size(900, 700)),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<engine::Size, bool>>& i) {
                             const engine::Size s = std::get<0>(i.param);
                             return std::string(std::get<1>(i.param) ? "store_" : "shop_") +
                                    std::to_string(static_cast<int>(s.width)) + "x" +
                                    std::to_string(static_cast<int>(s.height));
                         });

}  // namespace
}  // namespace game_test
