// The help pages: the pager, its buttons and the live values of the first page.
#include "PageHelp.h"

#include <algorithm>

#include "PageData.h"
#include "PageKit.h"
#include "PageMain.h"
#include "PageScene.h"
#include "engine/scene/Sprite.h"
#include "morvane_layout.h"
#include "morvane_plist.h"

namespace {

constexpr const char* kBackground = "p22-01.png1";
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr const char* kPageArt[PageHelp::kPages] = {"p22-09.png1", "p22-16.png1", "p22-17.png1"};

}  // namespace

ZqScene* PageHelp::__scene1() {
    return makePageScene<PageHelp>("PageHelp");
}

bool PageHelp::init() {
    if (!engine::Layer::init()) return false;
    zq_reg_back_to_scene(this, &PageMain::zq_clone, SLIDE_LEFT, nullptr);

    addChild(ZqSprite::ddcreate(nullptr, 0, kHelpSheet, "p22-01.png"));
    reference = ZqSprite::ddcreate(nullptr, 0, kHelpSheet, kBackground);
    addChild(reference, 4);
    reference->setVisible(false);

    auto button = [this](const char* frame, void (PageHelp::*handler)(ZqMenu*)) {
        ZqMenu* b = ZqMenu::create(kHelpSheet, frame, this,
                                   menu_new_selector(nullptr, 0, nullptr, handler));
        addChild(b, 3);
        return b;
    };
    backButton = button("p22-04.png1", &PageHelp::Pagehelp_back);
    previousButton = button("p22-03.png1", &PageHelp::Pagehelp_L);
    nextButton = button("p22-05.png1", &PageHelp::Pagehelp_R);

    pager = ZqScrollLayer::create();
    pager->setDelegate(this);
    pager->setPagesIndicatorPosition(backButton->getPosition() + engine::Vec2(0, 70));
    engine::Layer* pages[kPages];
    for (unsigned p = 0; p < kPages; ++p) {
        pages[p] = engine::Layer::create();
        pages[p]->setTag(kFirstPageTag + static_cast<int>(p));
        pager->addPage(pages[p]);
    }
    page1 = pages[0];
    page2 = pages[1];
    page3 = pages[2];
    addChild(pager);

    for (unsigned p = 0; p < kPages; ++p) {
        engine::Layer* holder = engine::Layer::create();
        holder->ignoreAnchorPointForPosition(false);
        holder->setPosition(zq_pos_mm(0, 0));
        pages[p]->addChild(holder);
        holder->addChild(ZqSprite::ddcreate(nullptr, 0, kHelpSheet, kPageArt[p]));
    }
    jackpotAnchor = zq_a_to_b(kBackground, reference, "p22-18.png1", nullptr);
    linesAnchor = zq_a_to_b(kBackground, reference, "p22-19.png1", nullptr);
    jiangChi();
    return true;
}

void PageHelp::jiangChi() {
    const GameStateRecord* d = PageData::shareData();
    const int city = std::clamp(d->currentCity, 1, GameStateRecord::kCities);
    if (engine::Label* jackpot = pageLabel(pageText("%02d", static_cast<int>(d->jackpotPool)),
                                           kPageLargeFont, 1, kYellow)) {
        page1->addChild(jackpot, 2);
        jackpot->setPosition(jackpotAnchor +
                             engine::Vec2(jackpot->getContentSize().width / 2 - 45, -12));
    }
    const int level = std::clamp(d->cityLevel[city], 0, 5);
    const std::string badgeName = pageText("p22-%02d.png1", level + 10);
    ZqSprite* badge = ZqSprite::ddcreate(nullptr, 0, kHelpSheet, badgeName.c_str());
    page1->addChild(badge, 5);
    zq_a_to_b(kBackground, reference, badgeName.c_str(), badge);
    if (engine::Label* lines = pageLabel(pageText("%02d", d->groupMaxLines[(city - 1) / 5]),
                                         kPageLargeFont, 1, kYellow)) {
        page1->addChild(lines, 2);
        lines->setPosition(linesAnchor + engine::Vec2(17, -19));
    }
}

void PageHelp::Pagehelp_R(ZqMenu*) {
    if (currentPage + 1 < kPages) pager->moveToPage(currentPage + 1);
}

void PageHelp::Pagehelp_L(ZqMenu*) {
    // currentPage is unsigned, so subtracting at page 0 would wrap round to a huge page number.
    if (currentPage > 0) pager->moveToPage(currentPage - 1);
}

void PageHelp::Pagehelp_back(ZqMenu*) {
    zq_replace_scene_from_left(buildPageScene(&PageMain::__scene1), 0.5f, 8.0f);
}

void PageHelp::scrollLayerScrollingStarted(ZqScrollLayer*) {}

void PageHelp::scrollLayerScrolledToPageNumber(ZqScrollLayer*, unsigned page) {
    // Both arrow handlers step from this value. Page 0 disables the previous button, page 2 the
    // next one.
    currentPage = page;
    setButton(nextButton, page + 1 < kPages);
    setButton(previousButton, page > 0);
}

void PageHelp::setButton(ZqMenu* button, bool enabled) {
    button->setEnabled(enabled);
    button->setColor(enabled ? engine::Color3B::white() : kDimGrey);
}
