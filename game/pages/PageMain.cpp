// The main page: the city map, the coin bar, the time bonus and the button bar.
#include "PageMain.h"

#include <algorithm>
#include <string>

#include "PageBuy.h"
#include "PageData.h"
#include "PageGame.h"
#include "PageHelp.h"
#include "PageKit.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "PageShop.h"
#include "PageShow.h"
#include "TimeBonus.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "morvane_ad.h"
#include "morvane_cache.h"
#include "morvane_iap.h"
#include "morvane_layout.h"
#include "morvane_plist.h"
#include "morvane_random.h"
#include "morvane_share.h"

namespace {

constexpr const char* kCityLight = "lizi/cityLight.plist";
constexpr int kCities = GameStateRecord::kCities;
// The map container; its bottom image holds cities 1..17, the top one 18..35.
constexpr engine::Size kMapSize{1500, 4000};
constexpr int kFirstTopCity = 18;

}  // namespace

ZqScene* PageMain::__scene1() {
    return makePageScene<PageMain>("PageMain");
}

// Builds the bar first, because the time bonus, the sparkles and the coin label take their places
// from its buttons. Then either the ready bonus or the countdown is started, and the map follows.
// The steps of the map depend on each other: map_block opens cities, map draws what is open, and
// now_city needs the finished map to place the car.
bool PageMain::init() {
    if (!engine::Layer::init()) return false;
    timeCollected = false;
    GameStateRecord* d = PageData::shareData();

    auto button = [this](const char* frame, void (PageMain::*handler)(ZqMenu*)) {
        return ZqMenu::create(kPageSheet, frame, this,
                              handler ? menu_new_selector(nullptr, 0, nullptr, handler) : nullptr);
    };
    buyButton = button("p5-05.png1", &PageMain::doBuy);
    shopButton = button("p5-06.png1", &PageMain::doShop);
    miniGamesButton = button("p5-07.png1", &PageMain::doMiniGames);
    helpButton = button("p5-01.png1", &PageMain::doHelp);
    timeButton = button("p5-02.png1", &PageMain::doTime);
    bonusBadge = ZqSprite::ddcreate(nullptr, 0, kPageSheet, "p5-03.png");
    shareButton = button("p5-04.png1", &PageMain::doShare);
    moreAppsButton = button("p5-08.png1", &PageMain::Moreapp);
    addChild(moreAppsButton, 11);
    for (ZqMenu* b : {buyButton, shopButton, miniGamesButton, helpButton, timeButton}) {
        addChild(b, 10);
    }
    addChild(bonusBadge, 11);
    bonusBadge->setPosition(timeButton->getPosition());
    bonusBadge->setVisible(false);
    addChild(shareButton, 10);

    // Where coins are not sold the bar stays as a display: show_num still places the balance on
    // it, but it takes no taps.
    if (!zq_is_have_iap()) buyButton->setEnabled(false);

    freeCoins.attach(timeButton, buyButton, timeButton->getPositionY() + 100);
    if (FreeCoins::due()) {
        // The start time stays: the first label already counts every minute since then.
        FreeCoins::makeReady(false);
        schedule(&PageMain::timesGiveJinbi);
        schedule(&PageMain::time_jinbi_donghua, 0.5f);
    } else {
        greyOut(timeButton, true);
        // The first scheduled tick comes a second later; this direct call puts the countdown on
        // the button at once.
        timeFive(0);
        schedule(&PageMain::timeFive, 1.0f);
    }

    map_block();
    map();
    show_num();
    if (d->coins >= 0) schedule(&PageMain::jinbi_donghua, 0.5f);
    now_city();
    return true;
}

void PageMain::greyOut(ZqMenu* button, bool grey) {
    button->setEnabled(!grey);
    button->setColor(grey ? kOffGrey : engine::Color3B::white());
}

// -- The map ---------------------------------------------------------------------------------

void PageMain::map_block() {
    GameStateRecord* d = PageData::shareData();
    // The loop stops one short of the last city because it writes to k + 1. A city is opened here
    // but never closed again, whatever its predecessor's level.
    for (int k = 1; k < kCities; ++k) {
        if (d->cityLevel[k] > 2) {
            d->cityOpen[k + 1] = 1;
            PageData::save();
        }
    }
}

// Needs topImage, cityReference and topHeight, so map() must have set them before the first call.
engine::Vec2 PageMain::cityPoint(int k) const {
    // Cities run in rows of five, both numbers counted from 1: city 5 is row 1, place 5; city 18
    // is row 4, place 3, and so uses frame p3-04-03.png1.
    const int r = (k - 1) / 5 + 1, j = k - 5 * (r - 1);
    engine::Vec2 at = zq_a_to_b(cityReference.c_str(), topImage,
                                pageText("p3-%02d-%02d.png1", r, j).c_str(), nullptr);
    // Places are measured from the top image. The cities of the bottom image therefore come out
    // one image height too high and are moved down by it.
    if (k < kFirstTopCity) at.y -= topHeight;
    return at;
}

ZqMenu* PageMain::cityButton(int k) const {
    // The buttons are the container's first children with city tags (z-order 2): the marker,
    // which shares the tag of its city, lies above them.
    return mapView ? dynamic_cast<ZqMenu*>(mapView->getContainer()->getChildByTag(k)) : nullptr;
}

void PageMain::map() {
    GameStateRecord* d = PageData::shareData();
    mapView = ZqScrollView::create(zq_view_size(), nullptr);
    mapView->setContentSize(kMapSize);
    mapView->setPosition(zq_view_lb_relate(0, 0));
    // The offset that saveStatus or doMap wrote when the page was last left, so that the player
    // finds the map where it was.
    mapView->setContentOffset({d->mapOffsetX, d->mapOffsetY}, false);
    mapView->setInsetRadio(0);
    addChild(mapView, 1);

    int open = 0;
    for (int k = 1; k <= kCities; ++k) open += d->cityOpen[k];
    // The row that the next city falls in: 4 open cities give row 1, 5 give row 2, 14 give row 3.
    // With all 35 open the formula gives 8, hence the cap at 7.
    const int rows = std::min(7, open / 5 + 1);

    // The bottom image shows the road up to the newest row while it fits (up to 14 cities);
    // after that the top image changes with every row.
    const bool early = open <= 14;
    // Bottom images 1 to 3 go with 0 to 14 open cities and top image 9. From 15 on the bottom
    // stays at 4 and the top runs from 5 (15 to 19 open) to 8 (30 and more).
    const int bottomMap = early ? rows : 4;
    const int topMap = early ? 9 : rows + 1;
    ZqSprite* bottom =
        ZqSprite::ddcreate(nullptr, 0, pageText("map/map%d.plist", bottomMap).c_str(),
                           pageText("p2-%02d.png", bottomMap).c_str());
    topImage = ZqSprite::ddcreate(nullptr, 0, pageText("map/map%d.plist", topMap).c_str(),
                                  pageText("p2-%02d.png", topMap).c_str());
    mapView->addChild(bottom);
    mapView->addChild(topImage);
    const engine::Size size = topImage->getContentSize();
    topHeight = size.height;
    // Both images are placed by the size of the top one, one above the other, so the two must be
    // equally large.
    bottom->setPosition(size.width / 2 * bottom->getScaleX(),
                        size.height / 2 * bottom->getScaleY() + 2.5f);
    topImage->setPosition(size.width / 2 * topImage->getScaleX(),
                          (size.height / 2 + size.height) * topImage->getScaleY());
    cityReference = early ? "p2-09.png1" : pageText("p2-%02d.png", topMap);

    const bool carMoves = d->carMovePending != 0;
    for (int k = 1; k <= kCities; ++k) {
        const int r = (k - 1) / 5 + 1, j = k - 5 * (r - 1);
        // A row shows once all the rows before it could be filled. With 7 cities open, rows 1 and
        // 2 are built (0 and 5 needed) and row 3, which needs 10, is not; cityButton then gives
        // null for its cities.
        if (open < 5 * (r - 1)) {
            if (!carMoves) lightCityTag = 0;
            continue;
        }
        engine::Label* number =
            pageLabel(pageText("%02d", k), kPageLargeFont, 0.7f, engine::Color3B::white());
        mapView->addChild(number, 3);
        ZqMenu* city = ZqMenu::create(kPageSheet, pageText("p3-%02d-%02d.png1", r, j).c_str(), this,
                                      menu_new_selector(nullptr, 0, nullptr, &PageMain::doMap));
        // The tag is the city number: doMap reads the tapped city from it and cityButton finds the
        // button by it.
        mapView->addChild(city, 2, k);
        city->setPosition(cityPoint(k));

        // The last city has no closed city after it to show that it is the newest, so it is
        // recognised by its own flag.
        const bool lastOpen = k == kCities && d->cityOpen[kCities] == 1;
        if (d->cityOpen[k] == 0 || lastOpen) {
            greyOut(city, true);
            if (!carMoves) {
                lightCityTag = 0;
            } else if (lastOpen) {
                lightCityTag = kCities;
            } else if (k > 1 && d->cityOpen[k - 1] == 1) {
                // The newest open city stays grey until the car arrives and move_car lights it.
                lightCityTag = k - 1;
                // With cities 1 to 6 open, the pass for city 7 sets the tag to 6 and greys the
                // button made one pass earlier. The loop must therefore run upwards.
                if (ZqMenu* newest = cityButton(k - 1)) greyOut(newest, true);
            }
        }
        // Levels outside 0 to 5 are pulled into that range, so the badge is one of p4-01 to p4-06
        // whatever the record holds.
        const int level = std::clamp(d->cityLevel[k], 0, 5);
        ZqSprite* badge =
            ZqSprite::ddcreate(nullptr, 0, kPageSheet, pageText("p4-%02d.png", level + 1).c_str());
        mapView->addChild(badge, 2);
        badge->setPosition(city->getPosition() + engine::Vec2(12, -60));
        if (number) number->setPosition(city->getPosition() + engine::Vec2(5, 0));
    }
}

// Picks one of three starts for the car: resting on the city the player came from, driving to the
// newest city, or resting there. The flag that chose the start is cleared and saved at once, so it
// works for one visit. Each start ends in an action for the sequence below, if need be a plain
// wait, so that move_car runs in every case.
void PageMain::now_city() {
    GameStateRecord* d = PageData::shareData();
    auto marker = [this](int tag) {
        // The marker is itself a button with its city's tag, because it covers the city and has to
        // pass the tap on to doMap.
        ZqMenu* car = ZqMenu::create(kShowSheet, "p4-07.png", this,
                                     menu_new_selector(nullptr, 0, nullptr, &PageMain::doMap));
        mapView->addChild(car, 10, tag);
        return car;
    };
    const engine::Vec2 onCity(6, 5);
    engine::FiniteTimeAction* move = nullptr;
    ZqMenu* car = nullptr;

    if (d->keepCurrentCity) {
        d->keepCurrentCity = 0;
        const int city = std::clamp(d->currentCity, 1, kCities);
        // Replaces what map() chose: the city the player returns to is the one move_car lights.
        lightCityTag = city;
        PageData::save();
        car = marker(city);
        car->setPosition(cityPoint(city) + onCity);
        move = engine::DelayTime::create(0.5f);
    } else {
        // The car belongs on the city before the first closed one: with city 7 closed that is 6.
        // If even city 1 is closed it still stands on 1, and if 1 to 34 are all open the starting
        // value 34 holds.
        int i = kCities - 1;
        for (int k = 1; k < kCities; ++k) {
            if (d->cityOpen[k] == 0) {
                i = std::max(1, k - 1);
                break;
            }
        }
        car = marker(i);
        if (d->carMovePending) {
            d->carMovePending = 0;
            PageData::save();
            // City 1 has no city before it to drive from, so the car just moves a little upwards
            // on the spot.
            if (i <= 1) {
                car->setPosition(cityPoint(i) + onCity);
                move = engine::MoveTo::create(1.0f, cityPoint(i) + engine::Vec2(10, 30));
            } else {
                // Normally the car drives from i - 1 to i, say from 5 to 6. The search above ends
                // at 34 at the latest, so the drive from 34 to 35 needs its own case.
                const bool toLast = i == kCities - 1 && d->cityOpen[kCities] == 1;
                const int from = toLast ? kCities - 1 : i - 1;
                const int to = toLast ? kCities : i;
                car->setPosition(cityPoint(from) + onCity);
                move = engine::MoveTo::create(2.0f, cityPoint(to) + onCity);
            }
        } else {
            car->setPosition(cityPoint(i) + onCity);
            move = engine::DelayTime::create(0.5f);
        }
    }
    car->runAction(engine::Sequence::create(
        {move, engine::CallFuncN::create([this](engine::Node* n) { move_car(n); })}));
}

void PageMain::move_car(engine::Node* marker) {
    // Tag 0 means that no city waits for its light. A city in a hidden row has no button and is
    // passed over too.
    if (lightCityTag != 0) {
        if (ZqMenu* city = cityButton(lightCityTag)) {
            greyOut(city, false);
            if (engine::ParticleSystem* light = zq_particle_clone(kCityLight)) {
                light->setPosition(city->getPosition());
                light->setAutoRemoveOnFinish(true);
                mapView->addChild(light, 10);
            }
        }
    }
    // 50 degrees in 0.3 s make a full turn in about 2.2 s, for as long as the page stands.
    marker->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.3f, 50.f)));
}

void PageMain::doMap(ZqMenu* button) {
    GameStateRecord* d = PageData::shareData();
    const engine::Vec2 offset = mapView->getContentOffset();
    d->mapOffsetX = offset.x;
    d->mapOffsetY = offset.y;
    PageData::save();
    const int city = std::clamp(button->getTag(), 1, kCities);
    d->currentCity = city;
    // The car is to stay on a city that already has an open successor. With cities 1 to 6 open,
    // tapping 3 sets the flag; tapping 6 does not, so the next visit looks for the newest city
    // again. The test against kCities keeps city + 1 inside the array.
    if (d->cityOpen[kCities] == 1 || (city < kCities && d->cityOpen[city + 1] == 1)) {
        d->keepCurrentCity = 1;
    }
    // Must come after the flag is set, since saveStatus may clear it again, and before the save,
    // since it changes the record without saving.
    saveStatus();
    PageData::save();
    zq_replace_scene_from_right(buildPageScene(&PageShow::__scene1), 0.5f, 8.0f);
}

void PageMain::doMiniGames(ZqMenu*) {
    PageData::shareData()->keepCurrentCity = 1;
    PageData::save();
    saveStatus();
    PageData::save();
    zq_replace_scene_from_right(buildPageScene(&PageGame::__scene1), 0.5f, 8.0f);
}

void PageMain::saveStatus() {
    GameStateRecord* d = PageData::shareData();
    const engine::Vec2 offset = mapView->getContentOffset();
    d->mapOffsetX = offset.x;
    d->mapOffsetY = offset.y;
    // Collecting on this page moves the car on the next visit: the flag goes with the leaving
    // save, the only one that follows (a page never writes the record once it has gone).
    if (timeCollected) d->keepCurrentCity = 0;
    engine::AudioEngine::instance().stopBackgroundMusic();
}

// -- Counters and the time bonus -------------------------------------------------------------

void PageMain::show_num() {
    // The label is replaced, not updated; without this the old balance would stay underneath the
    // new one.
    removeChildByTag(kCoinLabelTag);
    engine::Label* coins = pageLabel(std::to_string(PageData::shareData()->coins), kPageSmallFont,
                                     1, engine::Color3B::black());
    if (!coins) return;
    addChild(coins, 20, kCoinLabelTag);
    const float barWidth = buyButton->getContentSize().width;
    const float width = coins->getContentSize().width;
    // The middle of the label moves right as the number grows: on a bar 300 wide, a label 100 wide
    // stands at -150 + 76 + 35 = -39 from the bar's middle.
    coins->setPosition(buyButton->getPosition() +
                       engine::Vec2(-barWidth * 0.5f + 76 + width * 0.5f * 0.7f, 0));
}

void PageMain::timeFive(float) {
    GameStateRecord* d = PageData::shareData();
    const int now = PageData::now_time();
    const int elapsed = now - d->bonusStartTime;
    if (elapsed <= 0) {
        // A clock set back restarts the countdown from now.
        d->bonusStartTime = now;
        PageData::save();
    } else if (time_bonus::isDue(elapsed, 0)) {
        FreeCoins::makeReady(true);
        // The ready display takes over from the countdown: the two share one label tag, so just
        // one of them may stay scheduled.
        schedule(&PageMain::timesGiveJinbi);
        unschedule(&PageMain::timeFive);
        greyOut(timeButton, false);
        return;
    }
    greyOut(timeButton, true);
    removeChildByTag(kTimeLabelTag);
    bonusBadge->setVisible(false);
    const int left = time_bonus::secondsLeft(elapsed);
    // From 30 down to 1 the text is short, such as 30s; otherwise it has minutes, so 75 gives
    // 01:15 and 0 gives 00:00.
    const bool lastSeconds = left >= 1 && left <= 30;
    const std::string text =
        lastSeconds ? pageText("%02ds", left) : pageText("%02d:%02d", left / 60, left % 60);
    engine::Label* countdown = pageLabel(text, kPageLargeFont, 0.85f, engine::Color3B::white());
    if (!countdown) return;
    addChild(countdown, 20, kTimeLabelTag);
    countdown->setPosition(timeButton->getPosition());
    if (lastSeconds) {
        countdown->setColor({255, 0, 0});
        // A new label is made at every tick, so this shrinking from 1.5 to 1 repeats as a beat
        // once a second.
        countdown->setScale(1.5f);
        countdown->runAction(engine::ScaleTo::create(0.5f, 1.0f));
    }
}

void PageMain::timesGiveJinbi(float) {
    freeCoins.showReady();
    bonusBadge->setVisible(true);
}

void PageMain::doTime(ZqMenu*) {
    GameStateRecord* d = PageData::shareData();
    d->keepCurrentCity = 1;
    // saveStatus reads this when the page is left and then clears the keepCurrentCity set above.
    // The flag saved here therefore counts only if the page is never left through a button.
    timeCollected = true;
    PageData::save();
    show_num();  // the old balance until the shower ends
    unschedule(&PageMain::time_jinbi_donghua);
    freeCoins.collect([this] { show_num(); });
    unschedule(&PageMain::timesGiveJinbi);
    // Greys the button at once, so it cannot be tapped twice. It shows a countdown only if collect
    // has already restarted the bonus time; otherwise it would find the coins due again.
    timeFive(0);
    schedule(&PageMain::timeFive, 1.0f);
}

void PageMain::jinbi_donghua(float) {
    sparkleOver(this, buyButton, -buyButton->getContentSize().height / 6, kCoinSparkleTag);
}

void PageMain::time_jinbi_donghua(float) {
    // Ten lower than on the coin bar: for a button 90 high the star lies between -25 and 15 from
    // its middle.
    sparkleOver(this, timeButton, -timeButton->getContentSize().height / 6 - 10, kTimeSparkleTag);
}

// -- Buttons ---------------------------------------------------------------------------------

void PageMain::leavePage() {
    // Set before saveStatus, which clears it again if coins were collected on this visit. The save
    // comes last and carries the offset, the flag and any returnPage the caller has set.
    PageData::shareData()->keepCurrentCity = 1;
    saveStatus();
    PageData::save();
}

void PageMain::doBuy(ZqMenu*) {
    PageData::shareData()->returnPage = overlayCode(BackTo::Main);
    leavePage();
    zq_replace_scene_from_normal(buildPageScene(&PageBuy::__scene1));
}

void PageMain::doShop(ZqMenu*) {
    PageData::shareData()->returnPage = overlayCode(BackTo::Main);
    leavePage();
    zq_replace_scene_from_normal(buildPageScene(&PageShop::__scene1));
}

void PageMain::doHelp(ZqMenu*) {
    leavePage();
    zq_replace_scene_from_right(buildPageScene(&PageHelp::__scene1), 0.5f, 8.0f);
}

void PageMain::doShare(ZqMenu*) {
    zq_share_image_gbk("nihao", zq_screen_image());
}

void PageMain::Moreapp(ZqMenu*) {
    zq_show_moreapps();
}
