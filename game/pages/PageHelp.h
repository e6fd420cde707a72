// PageHelp: three pages of help that the player swipes through or steps through with the
// previous and next buttons, and a back button to the main page. The first page shows the
// jackpot pool, the level of the current city's machine and the pay lines unlocked for its
// group, taken when the page is built.
//
// The pages are layers tagged 2000, 2001, 2002 in the pager.
#pragma once

#include "Page.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqScrollLayer.h"
#include "ZqScrollLayerDelegate.h"
#include "ZqSprite.h"
#include "engine/scene/Layer.h"

class PageHelp : public Page, public ZqScrollLayerDelegate {
public:
    static constexpr int kFirstPageTag = 2000;
    static constexpr unsigned kPages = 3;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;
    void scrollLayerScrollingStarted(ZqScrollLayer* sender) override;
    void scrollLayerScrolledToPageNumber(ZqScrollLayer* sender, unsigned page) override;
    ZqScrollLayerDelegate* getDelegate() const { return delegate; }
    void setDelegate(ZqScrollLayerDelegate* d) { delegate = d; }

    // The first page's jackpot, level badge and lines.
    void jiangChi();
    void Pagehelp_R(ZqMenu* button);
    void Pagehelp_L(ZqMenu* button);
    void Pagehelp_back(ZqMenu* button);

    ZqScrollLayer* getPager() const { return pager; }
    ZqMenu* getNextButton() const { return nextButton; }
    ZqMenu* getPreviousButton() const { return previousButton; }
    ZqMenu* getBackButton() const { return backButton; }
    unsigned getCurrentPage() const { return currentPage; }

protected:
    ~PageHelp() override = default;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageHelp() = default;

    void setButton(ZqMenu* button, bool enabled);

    unsigned currentPage = 0;
    ZqScrollLayer* pager = nullptr;
    ZqMenu* nextButton = nullptr;
    ZqMenu* previousButton = nullptr;
    ZqMenu* backButton = nullptr;
    ZqSprite* reference = nullptr;
    engine::Layer* page1 = nullptr;
    engine::Layer* page2 = nullptr;
    engine::Layer* page3 = nullptr;
    engine::Vec2 jackpotAnchor;
    engine::Vec2 linesAnchor;
    ZqScrollLayerDelegate* delegate = nullptr;  // kept for the owner; the page does not use it
};
