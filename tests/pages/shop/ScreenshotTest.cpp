// Frames of the item shop (over the main page and over the slot page), its unlock dialog, the coin
// store mid count-up and the three help pages, compared with their golden images (tests/golden) on
// a 5:3, a 4:3 and a 16:9 screen.
#include <gtest/gtest.h>

#include <string>

#include "PageRoutes.h"
#include "PageShow.h"
#include "ShopFixture.h"
#include "support/Golden.h"

namespace game_test {
namespace {

class ShopScreenshotTest : public ShopFixture, public testing::WithParamInterface<engine::Size> {
protected:
    ShopScreenshotTest() : ShopFixture(GetParam()) {}

    void SetUp() override {
        ShopFixture::SetUp();
        record()->coins = 12345;
        for (int k = 1; k <= 6; ++k) record()->itemUnlocked[k] = 1;
        record()->itemCount[1] = 3;
        record()->itemCount[2] = 1;
    }
    void shoot(const std::string& what) { EXPECT_FRAME_MATCHES_GOLDEN(host(), what); }
};

TEST_P(ShopScreenshotTest, ItemShop) {
    PageShop* shop = openShop();
    tapItem(shop, 1, true);
    advance(0.5);
    shoot("shop");
    tapItem(shop, 8, false);
    advance(0.5);
    shoot("shop-unlock");
}

TEST_P(ShopScreenshotTest, ItemShopOverTheSlotPage) {
    open<PageShow>();
    advance(1.0);
    record()->returnPage = 3;
    replacePageNormal(backPage(BackTo::Shop));
    advance(0.6);
    ASSERT_NE(page<PageShop>(), nullptr);
    shoot("shop-over-slot");
}

TEST_P(ShopScreenshotTest, CoinStore) {
    PageBuy* store = openStore();
    advance(0.5);
    shoot("store");
    tap(store->getPageLayer()->getChildByTag(4));
    advance(1.0);
    shoot("store-countup");
}

TEST_P(ShopScreenshotTest, HelpPages) {
    record()->jackpotPool = 52340;
    record()->currentCity = 12;
    record()->cityLevel[12] = 3;
    // City 12 belongs to group (12-1)/5 = 2.
    record()->groupMaxLines[2] = 16;
    PageHelp* help = openHelp();
    advance(0.6);
    for (int p = 1; p <= 3; ++p) {
        shoot("help" + std::to_string(p));
        tap(help->getNextButton());
        advance(0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopScreenshotTest,
                         testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                         engine::Size(1136, 640)));

}  // namespace
}  // namespace game_test
