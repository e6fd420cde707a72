// The item shop: the list of items, buying and using them, and the unlock dialog.
#include "PageShop.h"

#include "PageBuy.h"
#include "PageData.h"
#include "PageKit.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "ShopItems.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "morvane_iap.h"
#include "morvane_log.h"
#include "morvane_plist.h"
#include "morvane_share.h"

namespace {

constexpr const char* kFrame = "p10-01.png1";
constexpr const char* kDialogAnchor = "p12-08.png1";
constexpr engine::Color3B kCountColour{254, 1, 233};
constexpr int kRows = 5;
// The inside of an item's price plate, its rim left clear.
constexpr float kPricePlateWidth = 80;

// Where the price and count labels of the item whose buy button stands at buyAt are measured
// from.
engine::Vec2 labelPoint(engine::Vec2 buyAt) {
    // view() and doBuy() both measure from the buy button through this point, so a count redrawn
    // after a purchase lands exactly where the first one stood.
    return buyAt + engine::Vec2(-600, -105);
}

// A colour layer of the page's size that scales around its centre.
engine::LayerColor* centredLayer(engine::Color4B colour, engine::Size size) {
    engine::LayerColor* l = engine::LayerColor::create(colour, size.width, size.height);
    // Makes the position name the layer's middle instead of its lower left corner, so that half
    // the size on each axis puts the layer squarely over the page.
    l->ignoreAnchorPointForPosition(false);
    l->setPosition(size.width / 2, size.height / 2);
    return l;
}

}  // namespace

ZqScene* PageShop::__scene1() {
    return makePageScene<PageShop>("PageShop");
}

// The order of the last steps is fixed: view() adds its nodes to contentLayer, which must exist by
// then, and show_num() places the coin label by the coinPlate that view() creates.
bool PageShop::init() {
    if (!engine::Layer::init()) return false;
    regBackNormal(this, backPage(BackTo::Slot), "PageShow");
    regBackNormal(this, backPage(BackTo::Shop), "PageShop");
    regBackNormal(this, backPage(BackTo::Main), "PageMain");
    const GameStateRecord* d = PageData::shareData();
    // Either field may name the slot page, because openStore() moves the shop's own way back from
    // returnPage to shopReturnPage before it leaves for the store.
    const bool toSlot = overlayBackTo(d->returnPage) == BackTo::Slot ||
                        overlayBackTo(d->shopReturnPage) == BackTo::Slot;
    regBackNormal(this, backPage(toSlot ? BackTo::Slot : BackTo::Main), nullptr);

    contentLayer = centredLayer({0, 0, 0, 0}, getContentSize());
    addChild(contentLayer, 2);
    view();
    show_num();
    popIn(contentLayer);
    return true;
}

void PageShop::view() {
    const GameStateRecord* d = PageData::shareData();
    // Without a screen picture the shop simply has no backdrop. The grey is laid on only while
    // storeOverDialog is 0; openStore() sets that flag to 1 and back() clears it.
    if (engine::Sprite* backdrop = zq_screen_sprite()) {
        addChild(backdrop, -10);
        if (d->storeOverDialog == 0) backdrop->setColor(kDimGrey);
    }

    ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kFrameSheet, kFrame);
    contentLayer->addChild(frame);
    coinPlate = ZqSprite::ddcreate(nullptr, 0, kPageSheet, "p10-11.png1");
    title = ZqSprite::ddcreate(nullptr, 0, kPageSheet, "p10-02.png1");
    backButton = ZqMenu::create(kFrameSheet, "p9-01.png1", this,
                                menu_new_selector(nullptr, 0, nullptr, &PageShop::back));
    contentLayer->addChild(coinPlate);
    contentLayer->addChild(title);
    contentLayer->addChild(backButton, 11);
    zq_a_to_b(kFrame, frame, "p10-11.png1", coinPlate);
    zq_a_to_b(kFrame, frame, "p10-02.png1", title);
    zq_a_to_b(kFrame, frame, "p9-01.png1", backButton);

    const engine::Size fs = frame->getContentSize();
    ZqSprite* rowArt = ZqSprite::ddcreate(nullptr, 0, kPageSheet, "p10-03.png");
    // This sprite is made only to be measured: the height of one row fixes the height of the
    // list's content before the rows themselves are built.
    const float h = rowArt->getContentSize().height;
    const engine::Size viewSize(fs.width, fs.height - 21);
    listView = ZqScrollView::create(viewSize, nullptr);
    listView->setContentSize({fs.width, 5 * h + 100});
    listView->setDirection(ZqScrollViewDirectionVertical);
    listView->setPosition(frame->getPosition() + engine::Vec2(-fs.width / 2, -fs.height / 2 + 20));
    // The offset is that of the content's lower edge, so the top of the list shows at view height
    // minus content height. A view 600 high over content 1100 high would start at -500.
    listView->setContentOffset({0, viewSize.height - listView->getContentSize().height});
    // 0 is also what a record holds before the list was ever scrolled: the top.
    if (d->shopListOffsetY != 0) listView->setContentOffset({0, d->shopListOffsetY});
    contentLayer->addChild(listView, 5);
    marker = ZqSprite::ddcreate(nullptr, 0, kPageSheet, "p10-10.png");
    listView->addChild(marker, 7);
    marker->setVisible(false);

    for (int r = 0; r < kRows; ++r) {
        // r runs from 0 to 4 and picks the pictures p10-03.png to p10-07.png.
        ZqSprite* row =
            ZqSprite::ddcreate(nullptr, 0, kFrameSheet, pageText("p10-%02d.png", r + 3).c_str());
        listView->addChild(row);
        const engine::Size rs = row->getContentSize();
        // Rows are stacked downwards from the top, one row height plus 20 apart. With height h,
        // row 0 is centred at 4.5h + 90 and row 4 at 0.5h + 10, which leaves 10 free above the
        // first and below the last in content 5h + 100 high.
        row->setPosition(rs.width / 2 + 7,
                         rs.height / 2 - r * rs.height + 4 * rs.height + 90 - 20 * r);
        for (int col = 0; col < 2; ++col) {
            // Items count from 1: row 0 holds 1 and 2, row 4 holds 9 and 10. The same k is the
            // button's tag and the index into the record's item arrays, so doBuy() can find the
            // item from the button alone.
            const int k = 2 * r + col + 1;
            ZqMenu* buyButton =
                ZqMenu::create(kFrameSheet, "p10-08.png", this,
                               menu_new_selector(nullptr, 0, nullptr, &PageShop::doBuy));
            buyButton->setScale(0.85f);
            listView->addChild(buyButton, 1, k);
            // Despite its name, col picks the upper or lower half of the row. The buttons stand at
            // h/4 + 57 and -h/4 + 44 from the row's middle, for a row of height h.
            const engine::Vec2 buyAt =
                row->getPosition() +
                engine::Vec2(295, rs.height / 4 - col * rs.height / 2 + 57 - (col ? 13 : 0));
            buyButton->setPosition(buyAt);
            ZqMenu* useButton =
                ZqMenu::create(kFrameSheet, "p10-09.png", this,
                               menu_new_selector(nullptr, 0, nullptr, &PageShop::doUse));
            useButton->setScale(0.85f);
            listView->addChild(useButton, 1, k + kUseTag);
            useButton->setPosition(buyAt + engine::Vec2(0, -100));
            show_num(labelPoint(buyAt), k, true);
            // A lock is made only for an item still locked when the page is built; doUnblock()
            // looks it up by its tag and hides it.
            if (d->itemUnlocked[k] == 0) {
                ZqSprite* lock = ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, "p12-18.png");
                lock->setScale(0.8f);
                listView->addChild(lock, 2, k + kLockTag);
                lock->setPosition(buyAt + engine::Vec2(-550, -68));
            }
        }
    }
}

void PageShop::show_num(engine::Vec2 p, int k, bool withPrice) {
    engine::Node* list = listView->getContainer();
    // The old count goes first, so a redraw replaces it instead of printing a second number on
    // top.
    list->removeChildByTag(k + kCountTag);
    if (engine::Label* count = pageLabel(std::to_string(PageData::shareData()->itemCount[k]),
                                         kPageSmallFont, 1, kCountColour)) {
        listView->addChild(count, 20, k + kCountTag);
        // Adding half the label's width keeps its left edge 80 right of p, so a longer number
        // grows to the right.
        count->setPosition(p + engine::Vec2(count->getContentSize().width / 2 + 80, 130));
    }
    // The price carries no tag and is not removed on a redraw, so it may be drawn only once per
    // item, while the list is built. doBuy() passes false for this reason.
    if (!withPrice) return;
    if (engine::Label* price =
            pageLabel(itemPrice(k).text, kPageSmallFont, 1, engine::Color3B::black())) {
        // The plate is drawn for three digits; four are narrowed to it.
        fitWidth(price, kPricePlateWidth);
        listView->addChild(price, 20);
        price->setPosition(p + engine::Vec2(-17, 0));
    }
}

void PageShop::show_num() {
    contentLayer->removeChildByTag(kCoinLabelTag);
    engine::Label* coins = pageLabel(std::to_string(PageData::shareData()->coins), kPageSmallFont,
                                     0.8f, engine::Color3B::black());
    if (!coins) return;
    contentLayer->addChild(coins, 10, kCoinLabelTag);
    coins->setPosition(coinPlate->getPosition() + engine::Vec2(-35, 0));
}

void PageShop::keepListOffset() {
    PageData::shareData()->shopListOffsetY = listView->getContentOffset().y;
}

void PageShop::openStore() {
    GameStateRecord* d = PageData::shareData();
    // The shop's own way back has to be copied before the next line overwrites it. Opened from the
    // slot page, the shop has 3 in returnPage; afterwards shopReturnPage holds 3 and returnPage
    // holds 2, the code of the shop.
    d->shopReturnPage = d->returnPage;
    d->returnPage = overlayCode(BackTo::Shop);
    d->storeOverDialog = 1;
    PageData::save();
    replacePageNormal(&PageBuy::zq_clone);
}

void PageShop::doBuy(ZqMenu* button) {
    const int k = button->getTag();
    // The offset is stored before the purchase is tried, since that may lead to openStore(), which
    // replaces this page. The next shop reads the offset in view().
    keepListOffset();
    PageData::save();
    GameStateRecord* d = PageData::shareData();
    // The two callbacks lead to the unlock dialog and to the coin store. gameblock() adds one to
    // its argument, hence k - 1: item 3 is passed as 2. On false the labels and the use button are
    // left as they are.
    if (!buyOneInList(
            d->itemUnlocked[k], d->itemCount[k], itemPrice(k).coins, "PageShop",
            [this, k] { gameblock(k - 1); }, [this] { openStore(); }))
        return;
    show_num();
    show_num(labelPoint(button->getPosition()), k, false);
    if (auto* use = dynamic_cast<ZqMenu*>(listView->getContainer()->getChildByTag(k + kUseTag))) {
        use->setEnabled(true);
        use->setColor(engine::Color3B::white());
    }
}

void PageShop::doUse(ZqMenu* button) {
    const int k = button->getTag() - kUseTag;
    keepListOffset();
    PageData::save();
    GameStateRecord* d = PageData::shareData();
    // Only Marked and Unmarked break out of the switch and reach the save at the end; the other
    // outcomes return before it.
    switch (shopUseItem(k, d->itemUnlocked[k], d->itemCount[k], d->selectedItem, d->pointsBoost)) {
        case ItemUse::Locked:
            gameblock(k - 1);
            return;
        case ItemUse::NoUses:
            zq_msg_utf8("", "Please purchase.");
            return;
        case ItemUse::NoChange:
            if (d->selectedItem == 0) marker->setVisible(false);
            return;
        case ItemUse::Unmarked:
            marker->setVisible(false);
            break;
        case ItemUse::Marked:
            // The button here is the use button, which stands 100 below the buy button. Measured
            // from the buy button the marker is at (-550, -50), close to the lock's place at
            // (-550, -68).
            marker->setPosition(button->getPosition() + engine::Vec2(-550, 50));
            marker->setVisible(true);
            break;
    }
    PageData::save();
}

void PageShop::enableListButtons(bool enabled) {
    engine::Node* list = listView->getContainer();
    // Tags 1 to 10 are the buy buttons and 11 to 20 the use buttons. The locks start at 21, just
    // past the loop, so a change to kUseTag or kLockTag must keep these ranges apart.
    for (int tag = 1; tag <= 2 * kUseTag; ++tag) {
        if (auto* b = dynamic_cast<ZqMenu*>(list->getChildByTag(tag))) b->setEnabled(enabled);
    }
}

void PageShop::setControls(bool on) {
    enableListButtons(on);
    listView->setTouchEnabled(on);
    backButton->setEnabled(on);
}

void PageShop::gameblock(int i) {
    const int k = i + 1;
    engine::Layer* layer = dialog.open(PageDialog::Pop::Bounce);
    // If no layer is opened there is nothing to fill, and the call ends without effect.
    if (!layer) return;
    layer->setPosition(layer->getPosition() - engine::Vec2(0, kUnlockDialogDrop));
    ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, "p11-02.png1");
    layer->addChild(frame, 13);

    ZqMenu* ok = ZqMenu::create(kMiniGameSheet, "p11-03.png1", this,
                                menu_new_selector(nullptr, 0, nullptr, &PageShop::doUnblock));
    // OK carries the item number as its tag, because both buttons share doUnblock() and the tag is
    // all that tells it what was pressed.
    layer->addChild(ok, 13, k);
    const engine::Vec2 okAt = zq_a_to_b(kDialogAnchor, frame, "p11-03.png1", ok);
    if (engine::Label* price =
            pageLabel(itemPrice(k).text, kPageSmallFont, 0.7f, engine::Color3B::white())) {
        layer->addChild(price, 14);
        price->setPosition(okAt + engine::Vec2(price->getContentSize().width / 2 + 64, 5));
    }
    ZqMenu* cancel = ZqMenu::create(kFlyingSheet, "p11-01.png1", this,
                                    menu_new_selector(nullptr, 0, nullptr, &PageShop::doUnblock));
    layer->addChild(cancel, 13, kCancelTag);
    zq_a_to_b(kDialogAnchor, frame, "p11-01.png1", cancel);
}

void PageShop::doUnblock(ZqMenu* button) {
    const int k = button->getTag();
    // Item numbers end at 10, so none can be taken for the cancel tag 11111.
    if (k != kCancelTag) {
        GameStateRecord* d = PageData::shareData();
        // On false the method leaves before dialog.close(); the lock and the coin label stay
        // unchanged too.
        if (!unlockInDialog(d->itemUnlocked[k], d->itemRewarded[k], itemPrice(k).coins, "PageShop",
                            [this] { openStore(); }))
            return;
        // The lock is only hidden, not removed. The lookup gives null for an item that had no lock
        // when the list was built.
        if (engine::Node* lock = listView->getContainer()->getChildByTag(k + kLockTag))
            lock->setVisible(false);
        show_num();
    }
    dialog.close();
}

void PageShop::back(ZqMenu*) {
    GameStateRecord* d = PageData::shareData();
    // The offset and the cleared flag must be in the record before the save, and the save must
    // come before the page is replaced.
    keepListOffset();
    d->storeOverDialog = 0;
    PageData::save();
    // The shop is never opened from the select page: that way back leads nowhere from here.
    const BackTo to = overlayBackTo(d->returnPage);
    // For None, backPage() gives null and replacePageNormal() does nothing, so the shop stays up.
    if (to != BackTo::Select) replacePageNormal(backPage(to));
}
