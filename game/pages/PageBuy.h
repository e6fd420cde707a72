// PageBuy: the coin store. Six coin packs over a frozen, dimmed picture of the page it was
// opened from (main page, slot page, item shop or mini-game select page). A tap on a pack asks
// the purchase service for its product; when the service delivers, the pack's coins are
// credited and saved at once and the coin label counts up to the new balance in 20 steps.
//
// The store may answer inside the purchase call or a moment later. One purchase is open at a
// time (taps meanwhile do nothing), the coins credited are those of the product the service
// delivered, once, and an answer that arrives after the player left the page is still
// credited and saved (the service keeps the page alive until it has answered).
//
// Node tags on pageLayer: 1..6 pack buttons, 111111 coin label.
#pragma once

#include <set>
#include <string>
#include "Page.h"

#include "ZqIAPDelegate.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqSprite.h"
#include "engine/scene/Layer.h"

class PageBuy : public Page, public ZqIAPDelegate {
public:
    static constexpr int kCoinLabelTag = 111111;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;
    // Leaving the page by any way hands the item shop its own return page back.
    void onExit() override;

    // Frame, back button, pack buttons with their price and amount, the coin label.
    void buy();
    void text(const std::string& str, engine::Vec2 point, engine::Color3B colour, float scale);
    void show_num();

    void doPurchased(ZqMenu* button);
    void iapcb_purchase(std::string productId) override;
    void iapcb_purchaseOK() override;
    void iapcb_purchaseFailed() override;
    void iapcb_product_info(std::string productId, std::string title, std::string price,
                            const std::set<std::string>& productIds) override;
    // One step of the count-up; label is the coin label it replaces.
    void moneyView(engine::Ref* label);

    void back(ZqMenu* button);

    engine::Node* getPageLayer() const { return pageLayer; }
    ZqMenu* getBackButton() const { return backButton; }
    bool isPurchasing() const { return purchasing; }

protected:
    ~PageBuy() override = default;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageBuy() = default;

    engine::Layer* pageLayer = nullptr;
    ZqSprite* frame = nullptr;
    ZqMenu* backButton = nullptr;
    // A purchase was started and the service has not ended it yet.
    bool purchasing = false;
    // The pack of the product delivered and not yet credited; 0 when none is.
    int deliveredPack = 0;
};
