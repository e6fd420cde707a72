// The coin store: the packs, the purchase call-backs and the count-up of the balance.
#include "PageBuy.h"

#include "PageData.h"
#include "PageKit.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "ShopCoinPacks.h"
#include "ShopPurchase.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SaveSync.h"
#include "morvane_action.h"
#include "morvane_iap.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_plist.h"
#include "morvane_share.h"

namespace {

constexpr const char* kFrame = "p9-02.png1";
constexpr engine::Color3B kAmountColour{152, 97, 33};

// 1500 as "1,500".
std::string groupedDigits(int n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
// Where a pack's amount starts, from the card's centre (the card is 250 wide with a 5 point
// rim), and the room it has up to the coin drawn at the card's top right.
constexpr float kAmountLeft = -105;
constexpr float kAmountWidth = 165;

}  // namespace

ZqScene* PageBuy::__scene1() {
    return makePageScene<PageBuy>("PageBuy");
}

bool PageBuy::init() {
    if (!engine::Layer::init()) return false;
    regBackNormal(this, backPage(BackTo::Select), "PageGame");
    regBackNormal(this, backPage(BackTo::Slot), "PageShow");
    regBackNormal(this, backPage(BackTo::Shop), "PageShop");
    regBackNormal(this, backPage(BackTo::Main), "PageMain");
    buy();
    if (engine::Sprite* backdrop = zq_screen_sprite()) {
        pageLayer->addChild(backdrop, -10);
        // The item shop dimmed it already when the store opens over the shop.
        if (PageData::shareData()->storeOverDialog == 0) backdrop->setColor(kDimGrey);
    }
    popIn(pageLayer);
    return true;
}

void PageBuy::onExit() {
    engine::Layer::onExit();
    GameStateRecord* d = PageData::shareData();
    if (overlayBackTo(d->returnPage) == BackTo::Shop && d->shopReturnPage != 0) {
        d->returnPage = d->shopReturnPage;
        d->shopReturnPage = 0;
        PageData::save();
    }
}

void PageBuy::buy() {
    pageLayer = engine::Layer::create();
    pageLayer->ignoreAnchorPointForPosition(false);
    pageLayer->setContentSize(getContentSize());
    pageLayer->setPosition(zq_pos_at(0.5, 0.5));
    addChild(pageLayer);
    frame = ZqSprite::ddcreate(nullptr, 0, kFrameSheet, kFrame);
    pageLayer->addChild(frame);

    backButton = ZqMenu::create(kFrameSheet, "p9-01.png1", this,
                                menu_new_selector(nullptr, 0, nullptr, &PageBuy::back));
    pageLayer->addChild(backButton);
    zq_a_to_b(kFrame, frame, "p9-01.png1", backButton);

    const GameStateRecord* d = PageData::shareData();
    for (int j = 1; j <= COIN_PACK_COUNT; ++j) {
        const std::string name = pageText("p9-%02d.png1", j + 2);
        ZqMenu* pack =
            ZqMenu::create(kFrameSheet, name.c_str(), this,
                           menu_new_selector(nullptr, 0, nullptr, &PageBuy::doPurchased));
        pageLayer->addChild(pack, 0, j);
        const engine::Vec2 at = zq_a_to_b(kFrame, frame, name.c_str(), pack);
        text(d->productPrice[j - 1], at + engine::Vec2(0, 5), engine::Color3B::white(), 1.3f);
        // The amount starts at the card's left, clear of its rim, and keeps off the coin drawn
        // at its right: "100,000" is as wide as the room between them.
        if (engine::Label* amount =
                pageLabel(COIN_PACKS[j - 1].amountText, kPageSmallFont, 1.0f, kAmountColour)) {
            fitWidth(amount, kAmountWidth);
            amount->setAnchorPoint({0, 0.5f});
            pageLayer->addChild(amount, 2);
            amount->setPosition(at + engine::Vec2(kAmountLeft, 68));
        }
    }
    show_num();
}

void PageBuy::text(const std::string& str, engine::Vec2 point, engine::Color3B colour,
                   float scale) {
    if (engine::Label* l = pageLabel(str, kPageSmallFont, scale, colour)) {
        pageLayer->addChild(l, 2);
        l->setPosition(point);
    }
}

void PageBuy::show_num() {
    // Removing by tag first lets this be called again at any time without stacking two labels.
    pageLayer->removeChildByTag(kCoinLabelTag);
    engine::Label* l = pageLabel(std::to_string(PageData::shareData()->coins), kPageSmallFont, 0.8f,
                                 engine::Color3B::black());
    if (!l) return;
    pageLayer->addChild(l, 20, kCoinLabelTag);
    const engine::Size fs = frame->getContentSize();
    const engine::Vec2 leftEdge =
        frame->getPosition() + engine::Vec2(fs.width / 2 - 230, fs.height / 2 - 90);
    // The label is drawn at scale 0.8, so 0.4 of its unscaled width is half its drawn width. A
    // label 100 wide is centred 40 right of leftEdge, which keeps the left edge fixed however many
    // digits the balance has.
    l->setPosition(leftEdge + engine::Vec2(l->getContentSize().width * 0.4f, 0));
}

void PageBuy::doPurchased(ZqMenu* button) {
    // A store that answers later must not be asked again meanwhile: the record has one
    // purchasePack, and a second request would be a second charge.
    if (purchasing) return;
    const int pack = button->getTag();
    if (pack < 1 || pack > COIN_PACK_COUNT) return;
    GameStateRecord* d = PageData::shareData();
    d->purchasePack = pack;
    PageData::save();
    purchasing = true;
    // A store that asks the player names what the page offers: the pack's coins and price.
    const CoinPack& offer = COIN_PACKS[pack - 1];
    zq_iap_set_product_listing(offer.productId, groupedDigits(offer.coins) + " coins",
                               d->productPrice[pack - 1]);
    zq_iap_purchase(offer.productId, this);
}

void PageBuy::iapcb_purchase(std::string productId) {
    // Only remembers the pack; the coins are added in iapcb_purchaseOK(), so this call has to come
    // first. The pack is derived from the product delivered, not from the button that was tapped.
    deliveredPack = coinPackOf(productId);
}

void PageBuy::iapcb_purchaseOK() {
    purchasing = false;
    // Credits what was delivered, once: a second success without a new delivery adds nothing.
    const int pack = deliveredPack;
    deliveredPack = 0;
    GameStateRecord* d = PageData::shareData();
    d->coinShown = static_cast<float>(d->coins);
    d->coinStart = d->coinShown;
    d->coinTarget = static_cast<float>(
        PageData::changeCoins(coinPackCoins(pack), CoinReason::CoinPack, "PageBuy"));
    PageData::save();
    // The player is thanked and sees the coins count up once the credit is kept: in a browser
    // that is a moment later, when IndexedDB has the save; a tab closed before has not shown it.
    const engine::RefPtr<PageBuy> self(this);
    engine::SaveSync::instance().whenSaved([self] {
        zq_msg_utf8("", "Thank you.");
        // Left meanwhile: the coins are in the record, and the next page shows them.
        if (!self->isRunning()) return;
        self->moneyView(self->pageLayer->getChildByTag(kCoinLabelTag));
    });
}

void PageBuy::iapcb_purchaseFailed() {
    purchasing = false;
    // Drops a delivery that was noted but not confirmed, so that a later success cannot credit it.
    deliveredPack = 0;
    zq_msg_utf8("", "Purchase failed, Please try later.");
}

void PageBuy::iapcb_product_info(std::string, std::string, std::string,
                                 const std::set<std::string>&) {}

// Each step swaps the label for a new one with the same scale, tag, z order, colour and left edge.
// Keeping the tag matters, since show_num() and the next purchase find the label by it.
void PageBuy::moneyView(engine::Ref* ref) {
    auto* old = dynamic_cast<engine::Node*>(ref);
    if (!old) {
        show_num();
        return;
    }
    // All of these are read before the label is removed, since it may be destroyed once its parent
    // lets go of it.
    const float scale = old->getScaleX();
    const int tag = old->getTag();
    const int z = old->getZOrder();
    const engine::Color3B colour = old->getColor();
    const engine::Vec2 leftEdge =
        old->getPosition() - engine::Vec2(old->getContentSize().width * scale / 2, 0);
    // The pending step of an earlier count-up runs on the old label and goes with it.
    old->removeFromParent();

    GameStateRecord* d = PageData::shareData();
    const CoinCountUpStep step = coinCountUpStep(d->coinShown, d->coinTarget, d->coinStart);
    d->coinShown = step.shown;
    // The final step prints the integer balance itself. A float holds every whole number only up
    // to 16,777,216, so a larger balance could otherwise end on a slightly wrong figure.
    const int shown = step.done ? d->coins : static_cast<int>(step.shown);
    engine::Label* l = pageLabel(std::to_string(shown), kPageSmallFont, scale, colour);
    if (!l) return;
    pageLayer->addChild(l, z, tag);
    l->setPosition(leftEdge + engine::Vec2(l->getContentSize().width * scale / 2, 0));
    if (!step.done) {
        // The new label is both the node the timer is bound to and the argument of the next call,
        // so the next step replaces exactly this label. After the final step nothing is scheduled
        // and the count-up ends.
        zq_scheduleOnce(l, static_cast<float>(step.delay), this,
                        static_cast<void (engine::Ref::*)(engine::Ref*)>(&PageBuy::moneyView), l);
    }
}

void PageBuy::back(ZqMenu*) {
    GameStateRecord* d = PageData::shareData();
    const BackTo to = overlayBackTo(d->returnPage);
    if (to == BackTo::Shop && d->shopReturnPage != 0) {
        // The shop's own way back, which the shop handed the store to keep.
        d->returnPage = d->shopReturnPage;
        d->shopReturnPage = 0;
        PageData::save();
    } else if (to == BackTo::Select) {
        d->storeOverDialog = 0;
        PageData::save();
    }
    replacePageNormal(backPage(to));
}
