// The slot page's frame: page entry, the number labels, the buttons, the bonus panel with its
// free coins, the payout flights and the sparkle on the coin bar.
#include "PageShow.h"

#include <algorithm>

#include "Jackpot.h"
#include "PageBuy.h"
#include "PageKit.h"
#include "PageMain.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "PageShop.h"
#include "PageShowCommon.h"
#include "SlotLevels.h"
#include "SlotSpin.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "morvane_action.h"
#include "morvane_ad.h"
#include "morvane_iap.h"
#include "morvane_layout.h"
#include "morvane_plist.h"
#include "morvane_random.h"
#include "morvane_share.h"

using namespace page_show;

namespace {

// Where the coins that reach the balance land: the coin of the coin bar.
const engine::Vec2 kCoinBarCoin(-98, -3);
// The number slot of the bonus panel.
const engine::Vec2 kPanelNumber(-5, -43);

}  // namespace

ZqScene* PageShow::__scene1() {
    return makePageScene<PageShow>("PageShow");
}

// Tied to the page's destruction, so the music ends whichever way the page is left.
PageShow::~PageShow() {
    engine::AudioEngine::instance().stopBackgroundMusic();
}

int PageShow::city() {
    // The stored number indexes the record's city arrays, whose cities count from 1. A value of 0
    // becomes 1, and one above kCities becomes kCities.
    return std::clamp(data()->currentCity, 1, GameStateRecord::kCities);
}

bool PageShow::init() {
    if (!engine::Layer::init()) return false;
    GameStateRecord* d = data();
    zq_reg_back_to_scene(this, &PageMain::zq_clone, SLIDE_LEFT, nullptr);

    // Must be true before show_num() runs below, which draws the jackpot number only while this
    // flag is set.
    panelShowsJackpot = true;
    // Gives each cell of the reel window its own tag, row by row in steps of five, with the reels
    // counted from 1. Row 1, reel 3 gets kFirstCellFrameTag + 7.
    for (int r = 0; r < slot::ROWS; ++r) {
        for (int c = 1; c <= slot::REELS; ++c)
            cellFrameTag[r][c] = kFirstCellFrameTag + 5 * r + c - 1;
    }

    auto sprite = [this](const char* sheet, const char* frame, int z) {
        ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet, frame);
        addChild(s, z);
        return s;
    };
    auto button = [this](const char* frame, void (PageShow::*handler)(ZqMenu*)) {
        ZqMenu* b =
            ZqMenu::create(kShowSheet, frame, this,
                           handler ? menu_new_selector(nullptr, 0, nullptr, handler) : nullptr);
        addChild(b);
        return b;
    };
    sprite(kShowSheet, "p6-01.png", 0);
    sprite(kShowSheet, "p6-02.png1", 3);
    reelWindow = sprite(kShowSheet, "p6-03.png1", 0);
    zq_a_to_b("p6-03.png1", reelWindow, "p6-03-01.png1", sprite(kShowSheet, "p6-03-01.png1", 3));
    zq_a_to_b("p6-03.png1", reelWindow, "p7-21.png1", sprite(kLineSheet, "p7-21.png1", 3));
    buyButton = button("p6-04.png1", &PageShow::do_j_buy);
    homeButton = button("p6-05.png1", &PageShow::do_j_home);
    shopButton = button("p6-06.png1", &PageShow::do_j_set);
    soundButton = button("p6-07.png1", &PageShow::do_j_sound);
    soundOffMark = sprite(kShowSheet, "p6-08.png", 2);
    soundOffMark->setPosition(soundButton->getPosition());
    soundOffMark->setVisible(d->soundOn == 0);
    panelButton = button("p6-09.png1", &PageShow::do_j_Coins);
    // The panel takes touches only while it offers free coins; timeFive() switches it on and off
    // together with the faces.
    panelButton->setEnabled(false);
    jackpotFace = sprite(kShowSheet, "p6-09-01.png1", 0);
    jackpotFace->setPosition(panelButton->getPosition());
    coinsFace = sprite(kShowSheet, "p6-09-02.png1", 0);
    coinsFace->setPosition(panelButton->getPosition());
    coinsFace->setVisible(false);
    betPlate = sprite(kShowSheet, "p6-19.png1", 0);
    lineButton = button("p6-20.png1", &PageShow::do_j_line);
    betButton = button("p6-22.png1", &PageShow::do_j_bet);
    winPlate = sprite(kShowSheet, "p6-23.png1", 3);
    zq_a_to_b("p6-03.png1", reelWindow, "p6-23.png1", winPlate);
    maxBetButton = button("p6-24.png1", &PageShow::do_j_maxBet);
    zq_a_to_b("p6-19.png1", betPlate, "p6-24.png1", maxBetButton);
    shareButton = button("p6-25.png1", &PageShow::do_j_share);
    spinButton = button("p6-18.png1", &PageShow::do_j_spin);
    moreAppsButton = button("p6-26.png1", &PageShow::Moreapp);
    autoSpin = AutoSpin::create(spinButton, [this] { do_j_spin(spinButton); });
    addChild(autoSpin, 4);

    const engine::Size w = reelWindow->getContentSize();
    const engine::Vec2 at = reelWindow->getPosition();
    // The rectangle starts at its lower left corner, while the window's position is its middle,
    // hence the half sizes. Starting 10 higher with a height 20 less cuts 10 off at the top and at
    // the bottom.
    reelClip =
        ZqLayerRect::create(at.x - w.width / 2, at.y - w.height / 2 + 10, w.width, w.height - 20);
    addChild(reelClip, 2);
    // The loop variable is a reference to the pointer, so the assignment fills reelLayers itself.
    for (engine::Layer*& reel : reelLayers) {
        reel = engine::Layer::create();
        // Centred on the view by its middle, so that at rest its points are the page's.
        reel->ignoreAnchorPointForPosition(false);
        reel->setPosition(zq_view_mm_relate(0, 0));
        reelClip->addChild(reel, -5);
    }

    isLineAnd_kuang_false();
    // Has to wait until the window, plates and buttons exist, since the labels and the level badge
    // are placed by them.
    show_num();
    lastGaiLv();
    number();
    array_too();
    if (!zq_is_have_iap()) buyButton->setEnabled(false);
    schedule(&PageShow::jinbi_donghua, 0.5f);
    // The last argument is the height of the reel window's lower edge.
    freeCoins.attach(panelButton, buyButton,
                     reelWindow->getPositionY() - reelWindow->getContentSize().height / 2);

    lineUnblock();
    // A jackpot may be pending when its spin ended on another page (a mini-game started by
    // its reward).
    pendingJackpotOrLines();
    daoju();

    // The first bonus-panel step shows the jackpot face, which is up already.
    panelShowsJackpot = false;
    // With the flag false, the first tick after 4 seconds only puts up the jackpot face again.
    // Free coins are looked for from the second tick on, about 8 seconds after entry.
    schedule(&PageShow::timeFive, 4.0f);
    // Called here without a button, so the handler must not rely on its argument.
    do_j_maxBet(nullptr);
    return true;
}

void PageShow::onEnter() {
    zq_show_ad_or_moreapps(-1);
    engine::Layer::onEnter();
}

engine::Label* PageShow::putLabel(int tag, const std::string& text, const char* font, int z,
                                  engine::Color3B colour, float scale) {
    // The old label is removed before the new one is made, so if no label can be made the place
    // stays empty and null is returned; callers position the label only when there is one.
    removeChildByTag(tag);
    engine::Label* label = pageLabel(text, font, scale, colour);
    if (!label) return nullptr;
    addChild(label, z, tag);
    return label;
}

// Redraws all the numbers from the record, but also writes to it: the last win is taken over and
// the city's level is brought up to date first, so that the labels and badge below show the new
// state.
void PageShow::show_num() {
    GameStateRecord* d = data();
    const int c = city();
    // A spin without a win leaves lastWin alone, so the plate goes on showing the previous win.
    if (d->spinWin != 0) {
        d->lastWin = d->spinWin;
        PageData::save();
    }
    if (slot::levelStep(c, d->cityPoints[c], d->cityLevel[c])) PageData::save();

    if (engine::Label* l = putLabel(kCoinLabelTag, pageText("%d", d->coins), kPageSmallFont, 20,
                                    engine::Color3B::black(), 1)) {
        // Starts 50 right of the bar's left edge and adds half the label's width, so the balance
        // is left-aligned whatever its length.
        const float barWidth = buyButton->getContentSize().width;
        l->setPosition(buyButton->getPosition() +
                       engine::Vec2(-barWidth / 2 + 50 + l->getContentSize().width / 2, 0));
    }
    // While the free coins are up, the jackpot number must not be drawn, or it would come back on
    // a panel from which timeFive() has removed it.
    if (panelShowsJackpot) {
        if (engine::Label* l =
                putLabel(kJackpotLabelTag, pageText("%02d", slot::jackpotPayout(d->jackpotPool)),
                         kPageLargeFont, 2, engine::Color3B::white(), 0.85f)) {
            l->setPosition(panelButton->getPosition() + kPanelNumber);
        }
    }
    // The total is a long long and is printed with %02lld; type and format have to be changed
    // together.
    const long long totalBet = slot::spinCost(d->cityLines[c], d->cityBet[c]);
    if (engine::Label* l = putLabel(kTotalBetLabelTag, pageText("%02lld", totalBet), kPageSmallFont,
                                    2, engine::Color3B::white(), 1)) {
        l->setPosition(betPlate->getPosition() + engine::Vec2(-65, -8));
    }
    // The content size does not include the label's scale, so half the width is multiplied by the
    // same 0.8. A label 100 wide is moved 40 to the left; a change of scale must be made in both
    // places.
    if (engine::Label* l = putLabel(kLastWinLabelTag, pageText("%02d", d->lastWin), kPageSmallFont,
                                    3, engine::Color3B::white(), 0.8f)) {
        // Right-aligned in the plate's number slot.
        l->setPosition(winPlate->getPositionX() + 18 - l->getContentSize().width / 2 * 0.8f,
                       winPlate->getPositionY());
    }
    if (engine::Label* l = putLabel(kLinesLabelTag, pageText("%02d", d->cityLines[c]),
                                    kPageSmallFont, 2, engine::Color3B::white(), 1)) {
        l->setPosition(lineButton->getPosition() + engine::Vec2(-7, -11));
    }
    if (engine::Label* l = putLabel(kBetLabelTag, pageText("%02d", d->cityBet[c]), kPageSmallFont,
                                    2, engine::Color3B::white(), 1)) {
        l->setPosition(betButton->getPosition() + engine::Vec2(-7, -11));
    }

    removeChildByTag(kLevelBadgeTag);
    // The level picks the picture: level 0 is p6-12.png1 and level 3 is p6-15.png1. The clamp
    // keeps a stored level outside the range from naming some other picture.
    const std::string badgeFrame =
        pageText("p6-%02d.png1", std::clamp(d->cityLevel[c], 0, slot::MAX_LEVEL) + 12);
    ZqSprite* badge = ZqSprite::ddcreate(nullptr, 0, kShowSheet, badgeFrame.c_str());
    addChild(badge, 3, kLevelBadgeTag);
    badgePosition = zq_a_to_b("p6-03.png1", reelWindow, badgeFrame.c_str(), badge);
}

// -- Buttons ---------------------------------------------------------------------------------

void PageShow::do_j_home(ZqMenu*) {
    zq_replace_scene_from_left(buildPageScene(&PageMain::__scene1), 0.5f, 8.0f);
}

void PageShow::openOverlay(ZqScene* (*page)()) {
    // The way back is written before the page is replaced, because the shop reads returnPage in
    // its init() to decide where back leads.
    data()->returnPage = overlayCode(BackTo::Slot);
    PageData::save();
    replacePageNormal(page);
}

void PageShow::do_j_buy(ZqMenu*) {
    openOverlay(&PageBuy::zq_clone);
}

void PageShow::do_j_set(ZqMenu*) {
    openOverlay(&PageShop::zq_clone);
}

void PageShow::do_j_sound(ZqMenu*) {
    GameStateRecord* d = data();
    // Any value other than 1 counts as off and is switched on. The click on switching on is played
    // while soundOn is still 0, straight through the audio engine.
    if (d->soundOn == 1) {
        d->soundOn = 0;
        soundOffMark->setVisible(true);
    } else {
        engine::AudioEngine::instance().playEffect("music/button.wav");
        soundOffMark->setVisible(false);
        d->soundOn = 1;
    }
    PageData::save();
}

void PageShow::do_j_share(ZqMenu*) {
    zq_share_image_gbk("nihao", zq_screen_image());
}

void PageShow::Moreapp(ZqMenu*) {
    zq_show_moreapps();
}

// -- The bonus panel -------------------------------------------------------------------------

void PageShow::timeFive(float) {
    // Each tick makes at most one step. Coins offered on one tick are withdrawn on the next if not
    // collected, and the jackpot face is shown for at least one interval before coins can come up
    // again.
    if (!panelShowsJackpot) {
        jackpotFace->setVisible(true);
        coinsFace->setVisible(false);
        removeChildByTag(kFreeCoinsLabelTag);  // its pulse goes with it
        panelShowsJackpot = true;
        // Comes after the flag is set, since show_num() would otherwise leave out the jackpot
        // number.
        show_num();
        panelButton->setEnabled(false);
        return;
    }
    if (!FreeCoins::due()) return;
    // show_num() stops redrawing this label once the flag is false but does not remove it, so it
    // is taken away here.
    removeChildByTag(kJackpotLabelTag);
    jackpotFace->setVisible(false);
    coinsFace->setVisible(true);
    panelShowsJackpot = false;
    panelButton->setEnabled(true);
    FreeCoins::makeReady(true);
    timesGiveJinbi();
}

void PageShow::timesGiveJinbi() {
    freeCoins.showReady();
}

void PageShow::do_j_Coins(ZqMenu*) {
    freeCoins.collect({});
    show_num();
    // The running timer is stopped so that a tick already close does not follow at once. The
    // direct call then finds the coins face up, puts the jackpot back and disables the button, and
    // the new timer allows a full 5 seconds from there.
    unschedule(&PageShow::timeFive);
    timeFive(0);
    schedule(&PageShow::timeFive, 5.0f);
}

// -- Coins that fly --------------------------------------------------------------------------

void PageShow::money_now(const slot::SpinChange& payout) {
    playEffect("music/swin.wav");
    // The payout is booked before any coin flies; the flight is only for show, and the balance
    // does not depend on its reaching the end.
    PageData::applySpin(payout, kPage);
    // The scheduled calls carry no number, so money_move() counts them with this field and it must
    // start from 0. The ten calls are due 0.10 to 0.19 seconds from now.
    flightCount = 0;
    for (int k = 0; k < 10; ++k) {
        zq_scheduleOnce(this, 0.10f + 0.01f * k, this,
                        static_cast<void (engine::Ref::*)(engine::Ref*)>(&PageShow::money_move),
                        nullptr);
    }
}

void PageShow::money_move(engine::Ref*) {
    const int k = flightCount++ % 10;
    const float plateWidth = winPlate->getContentSize().width;
    ZqSprite* coin = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p1-11.png");
    addChild(coin, 9);
    coin->setScale(0.1f);
    // Spreads the ten coins over the plate from 5 right of its left edge, a tenth of its width
    // apart. On a plate 200 wide, coin 0 starts 95 left of the middle and coin 3 starts 35 left of
    // it.
    coin->setPosition(static_cast<float>(winPlate->getPositionX() + 5.0 - plateWidth / 2.0 +
                                         k * static_cast<double>(plateWidth) / 10.0),
                      winPlate->getPositionY());
    // Runs alongside the flight below: the coin has grown to half size within 0.1 to 0.19 seconds,
    // while the flight takes a second longer.
    coin->runAction(engine::ScaleTo::create(0.1f + 0.01f * k, 0.5f));
    coin->runAction(engine::Sequence::create({
        engine::MoveTo::create(1.1f + 0.01f * k, buyButton->getPosition() + kCoinBarCoin),
        engine::CallFuncN::create([this](engine::Node* arrived) {
            // The coins are in the balance since money_now: the arrival shows them.
            arrived->setVisible(false);
            // This runs once for each of the ten coins, so the labels are redrawn and the record
            // is saved at each arrival; miniGameWin is 0 from the first one on.
            arrived->removeFromParent();
            show_num();
            data()->miniGameWin = 0;
            PageData::save();
        }),
    }));
}

void PageShow::jinbi_donghua(float) {
    // Called every half second by the timer set in init().
    sparkleOver(this, buyButton, -buyButton->getContentSize().height / 6, kSparkleTag);
}
