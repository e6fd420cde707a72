// PageGame: the mini-game select page. Six mini-games in a vertically scrolling list, two to
// a panel; each is unlocked once for its price, after which plays are bought one at a time
// for the same price, and each start uses one play and hands over to PageMiniGame with the
// game's index in the record (miniGameIndex = m - 1).
//
// The list's scroll offset is kept in the record (gameListOffsetY, 0 = the list's start)
// whenever a list button is tapped or the page is left, so the list opens where it was left.
// While the unlock dialog is open nothing below it reacts. Coins that fall short for a play or
// an unlock lead to the coin store, which comes back here; without purchases a play is simply
// not bought and an unlock shows a message.
//
// Tags in the list's container: m buy-play button of game m (1..6), m + 10 play button,
// m + 20 lock, m + 100 plays label. On the content layer: 123456789 coin label. In the dialog:
// the OK button carries m, the cancel button 11111.
#pragma once

#include "Page.h"
#include "PageDialog.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqScrollView.h"
#include "ZqSprite.h"
#include "engine/scene/Layer.h"

class PageGame : public Page {
public:
    static constexpr int kCoinLabelTag = 123456789;
    static constexpr int kCancelTag = 11111;
    static constexpr float kListHeight = 2117;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;

    void view();
    // The coin label.
    void show_num();
    // The plays label of game m at point + (-80, 130), and the price label once, at build.
    void show_num(engine::Vec2 point, int m, bool withPrice);
    void doBuy(ZqMenu* button);
    void doplay(ZqMenu* button);
    // The unlock dialog of game index i (m = i + 1).
    void gameblock(int i);
    // OK unlocks (or leads to the coin store); both buttons close the dialog, whose close
    // gives the list back once it is gone (PageDialog).
    void doUnblock(ZqMenu* button);
    void doBack(ZqMenu* button);
    void dobuy___(ZqMenu* button);

    ZqScrollView* getListView() const { return listView; }
    ZqMenu* getBackButton() const { return backButton; }
    ZqMenu* getBuyCoinsButton() const { return buyCoinsButton; }
    // The open unlock dialog, or null.
    engine::Layer* getDialog() const { return dialog.layer(); }
    // A node of the list by its tag (buy m, play m + 10, lock m + 20, plays label m + 100).
    engine::Node* listNode(int tag) const;

protected:
    ~PageGame() override = default;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageGame() = default;

    // The list's buttons and the back button; off while the dialog is open or the page is
    // being left, so that a second tap in the same frame cannot use a second play.
    void setButtonsEnabled(bool enabled);
    void keepListOffset();
    // Leaves for the coin store, which leads back here; overDialog keeps the store from
    // dimming the page's picture.
    void openStore(bool overDialog);

    ZqScrollView* listView = nullptr;
    engine::Layer* contentLayer = nullptr;
    ZqSprite* background = nullptr;
    ZqMenu* backButton = nullptr;
    ZqMenu* buyCoinsButton = nullptr;
    PageDialog dialog{this, {100, 20, 0.5f}, [this](bool on) {
                          setButtonsEnabled(on);
                          listView->setTouchEnabled(on);
                      }};
};
