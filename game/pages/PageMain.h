// PageMain: the hub page. The city map fills the screen: 35 cities along a road, revealed in
// rows of five as they open, with a car marker that drives to a newly opened city and lights
// it. A bar of buttons leads to the other pages; the coin balance sits in the coin bar, and
// the time button counts down to the free coins and collects them.
//
// The map (map_block, map, now_city, move_car, doMap, saveStatus) is rebuilt from the game
// state each time the page is built; the scroll offset is kept in the record when the page
// is left. The time bonus follows time_bonus (rules/TimeBonus.h): a countdown of two minutes
// after each collection, then 6 coins plus 6 a minute up to 186, collected with the time button
// (FreeCoins, which the slot page shares).
//
// Node tags on the page layer: 111111 coin label, 55555 time-bonus label, 888888 coin-bar
// sparkle, 88888 time-button sparkle. On the map every city node carries its city number.
#pragma once

#include <string>
#include "Page.h"

#include "FreeCoins.h"
#include "ZqMenu.h"
#include "ZqScene.h"
#include "ZqScrollView.h"
#include "ZqSprite.h"
#include "engine/scene/Layer.h"

class PageMain : public Page {
public:
    static constexpr int kCoinLabelTag = 111111;
    static constexpr int kTimeLabelTag = FreeCoins::kLabelTag;
    static constexpr int kCoinSparkleTag = 888888;
    static constexpr int kTimeSparkleTag = 88888;

    static ZqScene* __scene1();
    static ZqScene* zq_clone() { return __scene1(); }

    bool init() override;

    // -- The map ----------------------------------------------------------------------------
    // Opens every city whose predecessor reached level 3, saving once per such city.
    void map_block();
    // The scroll view with the two map images, the shown rows' city buttons, labels and badges.
    void map();
    // The car marker: placed, driven or hopped to its city, then move_car.
    void now_city();
    // The end of the marker's move: lights the city of lightCityTag, then spins the marker.
    void move_car(engine::Node* marker);
    // A city (or the marker) tapped: it becomes the current city.
    void doMap(ZqMenu* button);
    // Before every page change: the scroll offset into the record (the caller saves) and the
    // music stopped.
    void saveStatus();
    // The mini-games button: the select page slides in from the right.
    void doMiniGames(ZqMenu* button);

    // -- Counters and the time bonus --------------------------------------------------------
    void show_num();
    void timeFive(float dt);
    void timesGiveJinbi(float dt);
    // Collects the coins: the shower, and the countdown again from 02:00.
    void doTime(ZqMenu* button);
    void jinbi_donghua(float dt);
    void time_jinbi_donghua(float dt);

    // -- Buttons ----------------------------------------------------------------------------
    // The coin store, the item shop and the help pages.
    void doBuy(ZqMenu* button);
    void doShop(ZqMenu* button);
    void doHelp(ZqMenu* button);
    // Shares the current screen.
    void doShare(ZqMenu* button);
    // The ad network's more-apps offer.
    void Moreapp(ZqMenu* button);

    ZqScrollView* getMapView() const { return mapView; }
    ZqMenu* getTimeButton() const { return timeButton; }
    ZqMenu* getBuyButton() const { return buyButton; }
    ZqMenu* getMiniGamesButton() const { return miniGamesButton; }
    ZqSprite* getBonusBadge() const { return bonusBadge; }
    int getLightCityTag() const { return lightCityTag; }
    // The city button of city k on the map, or null while its row is hidden.
    ZqMenu* cityButton(int k) const;

protected:
    ~PageMain() override = default;

private:
    template <class P>
    friend ZqScene* makePageScene(const char* name);
    PageMain() = default;

    // City k's place in the map container (whether or not its row is shown).
    engine::Vec2 cityPoint(int k) const;
    void greyOut(ZqMenu* button, bool grey);
    // Before a button opens another page: the car stays on its city, the map offset is kept,
    // and the record is saved.
    void leavePage();

    // Set by map(): the top map image and the frame its city positions are measured from.
    ZqSprite* topImage = nullptr;
    std::string cityReference;
    float topHeight = 0;

    ZqScrollView* mapView = nullptr;
    ZqMenu* buyButton = nullptr;
    ZqMenu* shopButton = nullptr;
    ZqMenu* miniGamesButton = nullptr;
    ZqMenu* helpButton = nullptr;
    ZqMenu* timeButton = nullptr;
    ZqMenu* shareButton = nullptr;
    ZqSprite* bonusBadge = nullptr;
    ZqMenu* moreAppsButton = nullptr;
    int lightCityTag = 0;
    bool timeCollected = false;
    // The coins label 0.85 white beside the time button's middle; the shower's coins above the
    // page's buttons.
    FreeCoins freeCoins{this, "PageMain", {{30, 0}, 0.85f, engine::Color3B::white(), false, 120}};
};
