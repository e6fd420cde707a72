// PageShop: the item shop. Ten items in a scrolling list of five rows, over a frozen picture of
// the page it was opened from (main page or slot page). An item is unlocked once for its price
// (in a dialog), then uses of it are bought one at a time for the same price, and at most one
// item is marked to be in use on the slot machine. When coins run short the coin store takes
// over and leads back here; the list's scroll offset is kept in the record across the trip.
//
// Node tags in the list's container: k buy button of item k, k + 10 use button, k + 20 lock,
// k + 100 count label. On contentLayer: 111111 coin label. In the unlock dialog: OK button k,
// cancel button 11111.
#pragma once

#include "Page.h"
#include "PageDialog.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqScrollView.h"
#include "ZqSprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class PageShop : public Page {
public:
    static constexpr int kCoinLabelTag = 111111;
    static constexpr int kUseTag = 10;
    static constexpr int kLockTag = 20;
    static constexpr int kCountTag = 100;
    static constexpr int kCancelTag = 11111;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;

    // The backdrop, the frame with its title, coin plate and back button, and the list.
    void view();
    // The coin label.
    void show_num();
    // The count label of item k at p (and, at build time, its price label).
    void show_num(engine::Vec2 p, int k, bool withPrice);

    void doBuy(ZqMenu* button);
    void doUse(ZqMenu* button);
    // The unlock dialog of item i + 1.
    void gameblock(int i);
    // OK unlocks (or leads to the coin store); both buttons close the dialog, whose close
    // gives the list back once it is gone (PageDialog).
    void doUnblock(ZqMenu* button);
    void back(ZqMenu* button);

    ZqScrollView* getListView() const { return listView; }
    ZqSprite* getMarker() const { return marker; }
    ZqMenu* getBackButton() const { return backButton; }
    // The unlock dialog from its opening until it is gone, else null.
    engine::Layer* getDialog() const { return dialog.layer(); }
    engine::LayerColor* getContentLayer() const { return contentLayer; }

protected:
    ~PageShop() override = default;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageShop() = default;

    // The list's offset into the record (the caller saves).
    void keepListOffset();
    // The twenty list buttons take touches, or not.
    void enableListButtons(bool enabled);
    // The list, its buttons and the back button, off under the dialog.
    void setControls(bool on);
    // Opens the coin store for lack of coins, coming back here afterwards.
    void openStore();

    ZqScrollView* listView = nullptr;
    ZqSprite* marker = nullptr;
    engine::LayerColor* contentLayer = nullptr;
    ZqSprite* title = nullptr;
    ZqMenu* backButton = nullptr;
    ZqSprite* coinPlate = nullptr;
    // Nothing dimmed: the page's picture is dimmed already.
    PageDialog dialog{this, {0, 20, 0.5f}, [this](bool on) { setControls(on); }};
};
