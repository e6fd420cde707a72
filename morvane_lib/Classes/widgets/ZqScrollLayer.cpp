/*
 * Shows a row of pages by moving the whole layer: page i is in view when the layer stands at x =
 * -i * pageSpacing(). ccTouchMoved drags the layer with the finger, ccTouchEnded picks a page and
 * moveToPage slides there, after which moveToPageEnded tells the delegate. currentScreen is the
 * page that a drag is measured from and that a cancelled touch returns to. The pages list holds
 * its own reference to each page besides the one of the child list, so retain and release must
 * stay paired.
 */
#include "ZqScrollLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "morvane_action.h"
#include "morvane_log.h"

namespace {

constexpr int kTouchPriority = -130;
constexpr float kPageMoveSeconds = 0.3f;
constexpr float kDotSize = 12.f;
constexpr float kDotSpacing = 32.f;

engine::TouchDispatcher& dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

float windowWidth() {
    return engine::Director::getInstance()->getWinSize().width;
}

}  // namespace

ZqScrollLayer* ZqScrollLayer::create() {
    // An empty list rather than null, because initWithLayers fails on null.
    const std::vector<engine::Layer*> none;
    return createWithLayers(&none, 0);
}

ZqScrollLayer* ZqScrollLayer::create(int n, int widthOffset) {
    std::vector<engine::Layer*> layers;
    for (int i = 0; i < n; ++i) layers.push_back(engine::Layer::create());
    return createWithLayers(&layers, widthOffset);
}

ZqScrollLayer* ZqScrollLayer::createWithLayers(const std::vector<engine::Layer*>* layers,
                                               int widthOffset) {
    auto* layer = new ZqScrollLayer();
    return autoreleasedIf(layer, layer->initWithLayers(layers, widthOffset));
}

ZqScrollLayer::~ZqScrollLayer() {
    for (engine::Layer* page : pages) page->release();
}

bool ZqScrollLayer::initWithLayers(const std::vector<engine::Layer*>* layers, int widthOffset) {
    if (!engine::Layer::init()) return false;
    if (!layers) {
        zq_msg_utf8("Assert error", "file: %s\nfunction: %s\nline: %d", "ZqScrollLayer.cpp",
                    "initWithLayers", 112);
        return false;
    }
    setTouchEnabled(true);
    const engine::Size size = getContentSize();
    pagesIndicatorPosition = {size.width * 0.5f, std::ceil(size.height * 0.125f)};
    // Needed before updatePages, which places the pages by pageSpacing().
    pagesWidthOffset = static_cast<float>(widthOffset);
    marginOffset = windowWidth();
    for (engine::Layer* page : *layers) {
        page->retain();
        pages.push_back(page);
    }
    updatePages();

    // The dot stays hidden as a child, so the normal drawing pass leaves it out; visit shows it,
    // draws it once for each page and hides it again.
    dot = engine::LayerColor::create(dotColour, kDotSize, kDotSize);
    dot->ignoreAnchorPointForPosition(false);
    dot->setAnchorPoint({0.5f, 0.5f});
    dot->setVisible(false);
    addChild(dot, INT_MAX);
    return true;
}

void ZqScrollLayer::registerWithTouchDispatcher() {
    dispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

void ZqScrollLayer::onExit() {
    // A touch that was down when the layer left the stage never ends here.
    scrollTouch.reset();
    engine::Layer::onExit();
}

void ZqScrollLayer::visit(engine::Renderer* renderer,
                          const engine::AffineTransform& parentToWorld) {
    engine::Layer::visit(renderer, parentToWorld);
    if (!showPagesIndicator || pages.empty() || !isVisible()) return;
    // The dots are visited with the parent's transform, so they stay put while the pages move.
    const float n = static_cast<float>(pages.size());
    dot->setVisible(true);
    for (unsigned i = 0; i < pages.size(); ++i) {
        // Centres the row on the indicator position: three dots stand at -32, 0 and +32 points
        // from it, two at -16 and +16.
        dot->setPosition(
            pagesIndicatorPosition.x + (static_cast<float>(i) - (n - 1) * 0.5f) * kDotSpacing,
            pagesIndicatorPosition.y);
        const engine::Color4B& colour = i == currentScreen ? currentDotColour : dotColour;
        dot->setColor({colour.r, colour.g, colour.b});
        dot->setOpacity(colour.a);
        dot->visit(renderer, parentToWorld);
    }
    dot->setVisible(false);
}

engine::Layer* ZqScrollLayer::getPage(int i) const {
    return i >= 0 && static_cast<size_t>(i) < pages.size() ? pages[static_cast<size_t>(i)]
                                                           : nullptr;
}

void ZqScrollLayer::updatePages() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (size_t i = 0; i < pages.size(); ++i) {
        engine::Layer* page = pages[i];
        page->setAnchorPoint({0.f, 0.f});
        page->setContentSize(window);
        // A layer 480 wide with a pagesWidthOffset of 80 puts page 2 at x = 800.
        page->setPosition(static_cast<float>(i) * pageSpacing(), 0.f);
        if (!page->getParent()) addChild(page);
    }
}

engine::Vec2 ZqScrollLayer::positionForPageWithNumber(unsigned i) const {
    return {-static_cast<float>(i) * pageSpacing(), 0.f};
}

unsigned ZqScrollLayer::pageNumberForPosition(engine::Vec2) const {
    // With a spacing of 480, x = -720 gives f = 1.5; ceil makes it 2 and the gap of 0.5 takes it
    // back to page 1. At x = -730 the gap is about 0.48 and page 2 stays.
    const float f = -getPositionX() / pageSpacing();
    int page = static_cast<int>(std::ceil(f));
    // The nearest page; a position half-way between two pages counts for the lower one.
    if (std::ceil(f) - f >= 0.5f) --page;
    // Dragging past an end still yields the first or last page. Without pages last is -1, and the
    // inner max keeps the clamp limits in order.
    const int last = static_cast<int>(pages.size()) - 1;
    return static_cast<unsigned>(std::clamp(page, 0, std::max(last, 0)));
}

void ZqScrollLayer::moveToPage(unsigned i) {
    if (i >= pages.size()) return;
    // Two moves at once would both write the position. The stopped one never reaches its callback,
    // so the delegate hears only of a move that runs to its end.
    stopActionByTag(kMoveToPageActionTag);
    auto* move = engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kPageMoveSeconds, positionForPageWithNumber(i)),
        ZqCallFunc::createZqAction(
            nullptr, 0, this, static_cast<ZqCallFunc::Selector>(&ZqScrollLayer::moveToPageEnded)));
    move->setTag(kMoveToPageActionTag);
    runAction(move);
    // Set when the slide starts, not when it ends, so a touch during the slide already counts from
    // the target page.
    currentScreen = i;
}

void ZqScrollLayer::moveToPageEnded() {
    if (delegate) delegate->scrollLayerScrolledToPageNumber(this, currentScreen);
}

void ZqScrollLayer::selectPage(unsigned i) {
    if (i >= pages.size()) return;
    setPosition(positionForPageWithNumber(i));
    currentScreen = i;
}

void ZqScrollLayer::selectPageWithoutMove(unsigned i) {
    // The jump leaves the slide no distance to cover; what moveToPage adds is its callback, which
    // reaches the delegate after 0.3 s.
    selectPage(i);
    moveToPage(i);
}

void ZqScrollLayer::addPage(engine::Layer* page, unsigned index) {
    if (!page) return;
    // An index past the end appends. currentScreen keeps its number, so an insertion at or before
    // it brings another page into view.
    index = std::min(index, getTotalScreens());
    page->retain();
    pages.insert(pages.begin() + index, page);
    updatePages();
    moveToPage(currentScreen);
}

void ZqScrollLayer::addPage(engine::Layer* page) {
    addPage(page, getTotalScreens());
}

void ZqScrollLayer::removePage(engine::Layer* page) {
    auto it = std::find(pages.begin(), pages.end(), page);
    if (it == pages.end()) return;
    pages.erase(it);
    removeChild(page, true);
    // Released after the last use of page, since this may be the final reference.
    page->release();
    updatePages();
    // With three pages and currentScreen at 2, removing one makes it 1. When no page is left,
    // moveToPage returns at its range check.
    if (!pages.empty()) currentScreen = std::min(currentScreen, getTotalScreens() - 1);
    moveToPage(currentScreen);
}

void ZqScrollLayer::removePageWithNumber(unsigned i) {
    if (i < pages.size()) removePage(pages[i]);
}

void ZqScrollLayer::claimTouch(engine::Touch* touch) {
    dispatcher().claimTouch(this, touch);
}

void ZqScrollLayer::cancelAndStoleTouch(engine::Touch* touch) {
    // The flag makes ccTouchCancelled ignore a cancel that comes back to this layer; otherwise it
    // would drop scrollTouch and end the swipe that is just starting.
    stealingTouch = true;
    dispatcher().cancelTouch(touch);
    stealingTouch = false;
    claimTouch(touch);
}

bool ZqScrollLayer::ccTouchBegan(engine::Touch* touch) {
    if (scrollTouch) return false;
    scrollTouch = touch;
    startSwipe = touch->getLocation().x;
    state = kIdle;
    return true;
}

void ZqScrollLayer::ccTouchMoved(engine::Touch* touch) {
    if (!scrollTouch || scrollTouch->getID() != touch->getID()) return;
    const float x = touch->getLocation().x;
    if (state == kIdle && std::fabs(x - startSwipe) >= minimumTouchLengthToSlide) {
        state = kSliding;
        startSwipe = x;
        if (stealTouches) cancelAndStoleTouch(touch);
        if (delegate) delegate->scrollLayerScrollingStarted(this);
    }
    if (state != kSliding) return;
    const float desired = -static_cast<float>(currentScreen) * pageSpacing() + x - startSwipe;
    const unsigned page = pageNumberForPosition(getPosition());
    // How far the finger alone would take the layer from the page nearest to it. Past an end this
    // is damped: with a window of 480, a marginOffset of 240 and an offset of 100, 50 is taken off
    // and the layer goes 50 beyond the page.
    float offset = desired - positionForPageWithNumber(page).x;
    const bool pastEnd = (page == 0 && offset > 0) || (page + 1 == pages.size() && offset < 0);
    offset = pastEnd ? offset - marginOffset * offset / windowWidth() : 0.f;
    setPosition(desired - offset, 0.f);
}

void ZqScrollLayer::ccTouchEnded(engine::Touch* touch) {
    if (!scrollTouch || scrollTouch->getID() != touch->getID()) return;
    scrollTouch.reset();
    // Counted from where the slide began, so with the default lengths a page turn takes about 100
    // points in all: 30 to start sliding and 70 more.
    const float delta = touch->getLocation().x - startSwipe;
    const bool farEnough = std::fabs(delta) >= minimumTouchLengthToChangePage;
    unsigned page = currentScreen;
    if (farEnough) {
        page = pageNumberForPosition(getPosition());
        // A drag shorter than half a page leaves the nearest page unchanged, so its direction
        // turns the page by one. A longer drag has already brought another page nearest, and that
        // one is kept.
        if (page == currentScreen) {
            if (delta < 0 && page + 1 < pages.size()) {
                ++page;
            } else if (delta > 0 && page > 0) {
                --page;
            }
        }
    }
    if (state == kSliding || farEnough) moveToPage(page);
}

void ZqScrollLayer::ccTouchCancelled(engine::Touch* touch) {
    if (stealingTouch || !scrollTouch || scrollTouch->getID() != touch->getID()) return;
    scrollTouch.reset();
    selectPage(currentScreen);
}
