// FreeCoins: the free coins of the time bonus as the main page and the slot page offer them.
// One object a page (a member), built with the page's look; the rule itself is
// time_bonus (rules/TimeBonus.h).
//
//     FreeCoins freeCoins{this, "PageMain", {...look...}};
//     freeCoins.attach(timeButton, buyButton, riseY);   // in init, once the buttons exist
//     if (FreeCoins::due()) { freeCoins.makeReady(false); freeCoins.showReady(); }
//     freeCoins.collect([this] { show_num(); });        // the button's tap
//
// The timer: due() says whether coins wait (the countdown has run out, or coins are kept);
// makeReady() turns the countdown's end into the first 6 coins, saved; showReady() counts the
// coins ready now (saved when they grew, so a kill never finds fewer than were shown) and puts
// their label (tag kLabelTag) on the collect button. Collecting credits the coins once, under
// the page's name in the ledger, restarts the countdown and saves, all before the shower
// starts; the shower is 19 coins 0.1 s apart that rise, wait and land on the coin bar, each
// removed once it has landed; the background music stops 2 s after the last one.
//
// The schedules are the page's (named "freeCoins.*"), so they end with the page.
#pragma once

#include <functional>

#include "ZqMenu.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class FreeCoins {
public:
    static constexpr int kLabelTag = 55555;
    // Coins in one shower.
    static constexpr int kShowerCoins = 19;

    struct Look {
        // The coins label: its place from the collect button, scale, colour, and whether it
        // pulses.
        engine::Vec2 labelOffset;
        float labelScale;
        engine::Color3B labelColour;
        bool pulse;
        // The z-order of the shower's coins on the page.
        int showerZ;
    };

    FreeCoins(engine::Node* page, const char* pageName, Look look);
    // The collect button (where the label stands), the coin bar (where the coins land) and
    // the height the shower's coins rise to first.
    void attach(ZqMenu* button, ZqMenu* coinBar, float riseY);

    // Coins wait: the countdown has run out, or coins are kept.
    static bool due();
    // The countdown's end: no coins kept yet become the first 6, and, with restartCount, the
    // minutes count from now. Saved when anything changed.
    static void makeReady(bool restartCount);
    // The coins ready now, saved when they grew, shown on the collect button; returns them.
    int showReady();
    // The coins ready credited, the countdown restarted from now, saved; then the sound and the
    // shower, and showerDone after its last coin has dropped. Returns the coins credited.
    int collect(std::function<void()> showerDone);

private:
    void dropCoin();

    engine::Node* page_;
    const char* pageName_;
    Look look_;
    ZqMenu* button_ = nullptr;
    ZqMenu* coinBar_ = nullptr;
    float riseY_ = 0;
    int dropped_ = 0;
    std::function<void()> showerDone_;
};
