// The mini-game select page: the list, unlocking, buying plays and starting a game.
#include "PageGame.h"

#include "PageBuy.h"
#include "PageData.h"
#include "PageKit.h"
#include "PageMain.h"
#include "PageMiniGame.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "minigame/MiniGameSelect.h"
#include "morvane_iap.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_plist.h"

namespace {

constexpr const char* kDialogFrame = "p12-08.png1";
constexpr const char* kOkFrame = "p11-03.png1";
constexpr const char* kCancelFrame = "p11-01.png1";
constexpr int kLockTag = 20;
constexpr int kPlayTag = 10;
constexpr int kPlaysLabelTag = 100;
// The inside of a game's price slot, its rim left clear.
constexpr float kPriceSlotWidth = 110;

}  // namespace

ZqScene* PageGame::__scene1() {
    return makePageScene<PageGame>("PageGame");
}

bool PageGame::init() {
    if (!engine::Layer::init()) return false;
    // Saved at once: the page that opened this one saved before building it, and what the
    // next start loads is what the player saw last.
    PageData::shareData()->miniGameWin = 0;
    PageData::save();
    zq_reg_back_to_scene(this, &PageMain::zq_clone, SLIDE_LEFT, nullptr);
    contentLayer = engine::Layer::create();
    contentLayer->ignoreAnchorPointForPosition(false);
    contentLayer->setPosition(zq_design_mm());
    addChild(contentLayer, 2);
    // view() comes before show_num(), which places the coin label relative to buyCoinsButton.
    view();
    show_num();
    return true;
}

engine::Node* PageGame::listNode(int tag) const {
    // List nodes are looked up in the scroll view's container. The result is null when no node has
    // the tag, as with the lock of a game that was already unlocked when the list was built, so
    // callers check it.
    return listView->getContainer()->getChildByTag(tag);
}

void PageGame::view() {
    GameStateRecord* d = PageData::shareData();
    background = ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, "p12-01.png");
    contentLayer->addChild(background);
    backButton = ZqMenu::create(kMiniGameSheet, "p12-17.png1", this,
                                menu_new_selector(nullptr, 0, nullptr, &PageGame::doBack));
    buyCoinsButton = ZqMenu::create(kMiniGameSheet, "p23-08.png1", this,
                                    menu_new_selector(nullptr, 0, nullptr, &PageGame::dobuy___));
    contentLayer->addChild(backButton, 11);
    contentLayer->addChild(buyCoinsButton, 11);

    const engine::Size design = zq_design_size();
    listView = ZqScrollView::create(design, nullptr);
    listView->setContentSize({zq_view_width(), kListHeight});
    listView->setDirection(ZqScrollViewDirectionVertical);
    listView->setPosition(zq_pos_at(0, 0));
    // A stored offset of exactly 0 is the list's start: the top of the list at the top.
    listView->setContentOffset(
        {0, d->gameListOffsetY != 0 ? d->gameListOffsetY : design.height - kListHeight});
    contentLayer->addChild(listView, 5);

    // The list is composed about the view's centre: the design's centre would stand it off
    // to the right of a view narrower than the design, its PLAY buttons at the edge.
    const float W = zq_view_width();
    for (int r = 0; r < 3; ++r) {
        ZqSprite* panel =
            ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, pageText("p12-%02d.png", r + 4).c_str());
        listView->addChild(panel);
        const engine::Size size = panel->getContentSize();
        const float w = size.width, h = size.height;
        panel->setPosition(W / 2 - 250, 3 * h + 300 - h / 2 - (h + 100) * r);
        const engine::Vec2 at = panel->getPosition();
        if (r == 0) {
            ZqSprite* header = ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, "p12-02.png");
            listView->addChild(header);
            header->setPosition(W / 2, at.y + h / 2 + 200);
            if (engine::Label* total =
                    pageLabel("Total 10", kPageLargeFont, 1, engine::Color3B::black())) {
                listView->addChild(total, 12);
                total->setPosition(header->getPosition() + engine::Vec2(0, -125));
            }
        }
        for (int col = 0; col < 2; ++col) {
            const int m = 2 * r + col + 1;
            ZqMenu* buy = ZqMenu::create(kMiniGameSheet, "p12-03.png", this,
                                         menu_new_selector(nullptr, 0, nullptr, &PageGame::doBuy));
            listView->addChild(buy, 1, m);
            buy->setPosition(
                at + engine::Vec2(w / 2 + 180, h / 2 - (col + 1) * h / 4 - col * (h / 4 + 68)));
            ZqMenu* play =
                ZqMenu::create(kMiniGameSheet, "p12-19.png", this,
                               menu_new_selector(nullptr, 0, nullptr, &PageGame::doplay));
            listView->addChild(play, 1, m + kPlayTag);
            play->setPosition(buy->getPosition() +
                              engine::Vec2(buy->getContentSize().width + 35, 0));
            show_num(buy->getPosition() + engine::Vec2(-180, -20), m, true);
            if (d->miniGameUnlocked[m] == 0) {
                ZqSprite* lock = ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, "p12-18.png");
                listView->addChild(lock, 2, m + kLockTag);
                lock->setPosition(buy->getPosition() +
                                  engine::Vec2(-350, m % 2 == 0 ? 3.0f : 8.0f));
            }
        }
    }
}

void PageGame::show_num(engine::Vec2 point, int m, bool withPrice) {
    listView->getContainer()->removeChildByTag(m + kPlaysLabelTag);
    if (engine::Label* plays = pageLabel(pageText("%d", PageData::shareData()->miniGamePlays[m]),
                                         kPageSmallFont, 1.3f, {255, 255, 0})) {
        listView->addChild(plays, 20, m + kPlaysLabelTag);
        plays->setPosition(point + engine::Vec2(-80, 130));
    }
    if (!withPrice) return;
    if (engine::Label* price =
            pageLabel(miniGamePrice(m).text, kPageLargeFont, 0.8f, {102, 255, 0})) {
        // Left of the game's icon, in the card's widest free stretch, inside its slot.
        fitWidth(price, kPriceSlotWidth);
        listView->addChild(price, 20);
        price->setPosition(point + engine::Vec2(-320, 0));
    }
}

void PageGame::show_num() {
    contentLayer->removeChildByTag(kCoinLabelTag);
    engine::Label* coins = pageLabel(pageText("%d", PageData::shareData()->coins), kPageSmallFont,
                                     1, engine::Color3B::black());
    if (!coins) return;
    contentLayer->addChild(coins, 12, kCoinLabelTag);
    // Puts the label's left edge 55 to the right of the button's left edge. Adding half the
    // label's own width keeps that edge in place as the number of digits changes.
    coins->setPosition(buyCoinsButton->getPosition() +
                       engine::Vec2(-buyCoinsButton->getContentSize().width * 0.5f + 55 +
                                        coins->getContentSize().width * 0.5f,
                                    0));
}

void PageGame::keepListOffset() {
    PageData::shareData()->gameListOffsetY = listView->getContentOffset().y;
    PageData::save();
}

void PageGame::setButtonsEnabled(bool enabled) {
    for (int m = 1; m <= MINI_GAME_COUNT; ++m) {
        for (int tag : {m, m + kPlayTag}) {
            // The cast gives null for a tag that is absent or is not a button, and such a tag is
            // skipped.
            if (auto* button = dynamic_cast<ZqMenu*>(listNode(tag))) button->setEnabled(enabled);
        }
    }
    backButton->setEnabled(enabled);
}

void PageGame::doBuy(ZqMenu* button) {
    GameStateRecord* d = PageData::shareData();
    const int m = button->getTag();
    keepListOffset();
    if (!buyOneInList(
            d->miniGameUnlocked[m], d->miniGamePlays[m], miniGamePrice(m).coins, "PageGame",
            [this, m] { gameblock(m - 1); }, [this] { openStore(true); }))
        return;
    show_num();
    show_num(button->getPosition() + engine::Vec2(-180, -20), m, false);
    if (auto* play = dynamic_cast<ZqMenu*>(listNode(m + kPlayTag))) play->setEnabled(true);
}

void PageGame::doplay(ZqMenu* button) {
    GameStateRecord* d = PageData::shareData();
    const int m = button->getTag() - kPlayTag;
    keepListOffset();
    switch (startMiniGamePlay(d->miniGameUnlocked[m], d->miniGamePlays[m])) {
        case PlayStart::Locked:
            gameblock(m - 1);
            return;
        case PlayStart::NoPlays:
            zq_msg_utf8("", "Please purchase.");
            return;
        case PlayStart::Started:
            break;
    }
    d->returnPage = miniGameCode(BackTo::Select);
    d->miniGameIndex = m - 1;
    PageData::save();
    // The page changes at the next frame: until then a second tap would use a second play.
    setButtonsEnabled(false);
    zq_replace_scene_from_right(buildPageScene(&PageMiniGame::__scene1), 0.5f, 8.0f);
}

void PageGame::gameblock(int i) {
    const int m = i + 1;
    engine::Layer* layer = dialog.open(PageDialog::Pop::Bounce);
    if (!layer) return;
    layer->setPosition(layer->getPosition() - engine::Vec2(0, kUnlockDialogDrop));
    ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kMiniGameSheet, kDialogFrame);
    layer->addChild(frame);

    ZqMenu* ok = ZqMenu::create(kMiniGameSheet, kOkFrame, this,
                                menu_new_selector(nullptr, 0, nullptr, &PageGame::doUnblock));
    layer->addChild(ok, 13, m);
    zq_a_to_b(kDialogFrame, frame, kOkFrame, ok);
    if (engine::Label* price =
            pageLabel(miniGamePrice(m).text, kPageSmallFont, 1, engine::Color3B::white())) {
        layer->addChild(price, 14);
        price->setPosition(ok->getPosition() +
                           engine::Vec2(price->getContentSize().width * 0.5f + 64, 4));
    }
    ZqMenu* cancel = ZqMenu::create(kFlyingSheet, kCancelFrame, this,
                                    menu_new_selector(nullptr, 0, nullptr, &PageGame::doUnblock));
    layer->addChild(cancel, 13, kCancelTag);
    zq_a_to_b(kDialogFrame, frame, kCancelFrame, cancel);
}

void PageGame::doUnblock(ZqMenu* button) {
    GameStateRecord* d = PageData::shareData();
    if (button->getTag() != kCancelTag) {
        const int m = button->getTag();
        if (!unlockInDialog(d->miniGameUnlocked[m], d->miniGameRewarded[m], miniGamePrice(m).coins,
                            "PageGame", [this] { openStore(true); }))
            return;
        if (engine::Node* lock = listNode(m + kLockTag)) lock->setVisible(false);
        show_num();
    }
    dialog.close();
}

void PageGame::doBack(ZqMenu*) {
    GameStateRecord* d = PageData::shareData();
    // Clears the flag on the way out, so that a store opened later from another page does not take
    // it for its own.
    d->storeOverDialog = 0;
    PageData::save();
    keepListOffset();
    zq_replace_scene_from_left(buildPageScene(&PageMain::__scene1), 0.5f, 8.0f);
}

void PageGame::dobuy___(ZqMenu*) {
    openStore(false);
}

void PageGame::openStore(bool overDialog) {
    GameStateRecord* d = PageData::shareData();
    if (overDialog) d->storeOverDialog = 1;
    d->returnPage = overlayCode(BackTo::Select);
    PageData::save();
    // As for a start: the page changes at the next frame, and a tap until then would count.
    setButtonsEnabled(false);
    replacePageNormal(&PageBuy::zq_clone);
}
