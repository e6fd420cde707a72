// ZqScrollLayer: a horizontal row of window-sized pages with one in view. The player swipes to
// the neighbouring page, the layer snaps to a page with a 0.3 s slide, and a row of dots shows
// the current page.
//
// Touch handling (priority -130, not swallowing, so buttons below still see the touch):
//   - the finger is followed from its first touch; after minimumTouchLengthToSlide of
//     horizontal travel a swipe starts, the travel is counted again from there, and (with
//     stealTouches) the touch is cancelled for every other claimant, so a button under the
//     finger lets go without firing;
//   - on release a travel of minimumTouchLengthToChangePage turns the page; a swipe that did
//     not reach it snaps back; a short tap moves nothing;
//   - past the first and last page the layer follows the finger damped by marginOffset
//     (window width: no damping; 0: it stops at the end page).
// The delegate (not retained) hears when a swipe starts and when a page move ends.
#pragma once

#include <vector>

#include "ZqScrollLayerDelegate.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class ZqScrollLayer : public engine::Layer {
public:
    static ZqScrollLayer* create();
    // n new empty pages.
    static ZqScrollLayer* create(int n, int widthOffset);
    static ZqScrollLayer* createWithLayers(const std::vector<engine::Layer*>* layers,
                                           int widthOffset);
    ~ZqScrollLayer() override;

    bool initWithLayers(const std::vector<engine::Layer*>* layers, int widthOffset);

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;

    ZqScrollLayerDelegate* getDelegate() const { return delegate; }
    void setDelegate(ZqScrollLayerDelegate* d) { delegate = d; }
    float getMinimumTouchLengthToSlide() const { return minimumTouchLengthToSlide; }
    void setMinimumTouchLengthToSlide(float length) { minimumTouchLengthToSlide = length; }
    float getMinimumTouchLengthToChangePage() const { return minimumTouchLengthToChangePage; }
    void setMinimumTouchLengthToChangePage(float length) {
        minimumTouchLengthToChangePage = length;
    }
    bool getStealTouches() const { return stealTouches; }
    void setStealTouches(bool steal) { stealTouches = steal; }
    bool getShowPagesIndicator() const { return showPagesIndicator; }
    void setShowPagesIndicator(bool show) { showPagesIndicator = show; }
    engine::Vec2 getPagesIndicatorPosition() const { return pagesIndicatorPosition; }
    void setPagesIndicatorPosition(engine::Vec2 position) { pagesIndicatorPosition = position; }
    unsigned getCurrentScreen() const { return currentScreen; }
    float getPagesWidthOffset() const { return pagesWidthOffset; }
    void setPagesWidthOffset(float offset) { pagesWidthOffset = offset; }
    float getMarginOffset() const { return marginOffset; }
    void setMarginOffset(float offset) { marginOffset = offset; }
    const std::vector<engine::Layer*>& getPages() const { return pages; }

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

    // Places every page side by side and adds the ones that have no parent yet.
    void updatePages();
    unsigned getTotalScreens() const { return static_cast<unsigned>(pages.size()); }
    engine::Layer* getPage(int i) const;
    engine::Vec2 positionForPageWithNumber(unsigned i) const;
    // The page nearest to the layer's current x position; the argument does not enter.
    unsigned pageNumberForPosition(engine::Vec2 position) const;

    // Slides to page i in 0.3 s and tells the delegate when it arrives.
    void moveToPage(unsigned i);
    void moveToPageEnded();
    // Jumps to page i.
    void selectPage(unsigned i);
    void selectPageWithoutMove(unsigned i);
    void addPage(engine::Layer* page, unsigned index);
    void addPage(engine::Layer* page);
    void removePage(engine::Layer* page);
    void removePageWithNumber(unsigned i);

    void claimTouch(engine::Touch* touch);
    void cancelAndStoleTouch(engine::Touch* touch);

    // Tag of the running page move.
    static constexpr int kMoveToPageActionTag = 10012342;

protected:
    ZqScrollLayer() = default;

private:
    float pageSpacing() const { return getContentSize().width - pagesWidthOffset; }

    engine::Color4B dotColour{150, 150, 150, 255};
    engine::Color4B currentDotColour{255, 255, 255, 255};
    ZqScrollLayerDelegate* delegate = nullptr;
    float minimumTouchLengthToSlide = 30.f;
    float minimumTouchLengthToChangePage = 70.f;
    bool stealTouches = true;
    bool showPagesIndicator = true;
    engine::Vec2 pagesIndicatorPosition;
    unsigned currentScreen = 0;
    float pagesWidthOffset = 0.f;
    float marginOffset = 0.f;
    std::vector<engine::Layer*> pages;  // retained
    float startSwipe = 0.f;
    enum State { kIdle = 0, kSliding = 1 };
    int state = kIdle;
    bool stealingTouch = false;
    engine::RefPtr<engine::Touch> scrollTouch;
    engine::LayerColor* dot = nullptr;  // a child of the layer
};
