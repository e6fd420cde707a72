// The free coins of the time bonus: the timer, the coins label, collecting and the shower.
#include "FreeCoins.h"

#include <string>
#include <utility>

#include "PageData.h"
#include "PageKit.h"
#include "TimeBonus.h"
#include "ZqSprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/services/AudioEngine.h"
#include "morvane_layout.h"
#include "morvane_random.h"

namespace {

constexpr const char* kShowerStep = "freeCoins.shower";
constexpr const char* kMusicStop = "freeCoins.music";
// Where a landing coin meets the coin bar: the coin of its picture.
const engine::Vec2 kCoinBarCoin(-98, -3);

}  // namespace

FreeCoins::FreeCoins(engine::Node* page, const char* pageName, Look look)
    : page_(page), pageName_(pageName), look_(look) {}

void FreeCoins::attach(ZqMenu* button, ZqMenu* coinBar, float riseY) {
    button_ = button;
    coinBar_ = coinBar;
    riseY_ = riseY;
}

bool FreeCoins::due() {
    const GameStateRecord* d = PageData::shareData();
    return time_bonus::isDue(PageData::now_time() - d->bonusStartTime, d->bonusCoins);
}

void FreeCoins::makeReady(bool restartCount) {
    GameStateRecord* d = PageData::shareData();
    if (d->bonusCoins != 0) return;
    d->bonusCoins = time_bonus::kBaseCoins;
    if (restartCount) d->bonusStartTime = PageData::now_time();
    PageData::save();
}

int FreeCoins::showReady() {
    GameStateRecord* d = PageData::shareData();
    // Called every frame on the main page, but the coins grow once a minute: a change is saved
    // at once, as every change of the record is, without a write every frame.
    const int ready = time_bonus::coinsAfter(PageData::now_time() - d->bonusStartTime);
    if (ready != d->bonusCoins) {
        d->bonusCoins = ready;
        PageData::save();
    }
    page_->removeChildByTag(kLabelTag);  // a pulse goes with its label
    if (engine::Label* l =
            pageLabel(std::to_string(ready), kPageLargeFont, look_.labelScale, look_.labelColour)) {
        page_->addChild(l, 20, kLabelTag);
        l->setPosition(button_->getPosition() + look_.labelOffset);
        if (look_.pulse) {
            l->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::ScaleTo::create(0.2f, 0.8f), engine::ScaleTo::create(0.2f, 1.0f)})));
        }
    }
    return ready;
}

int FreeCoins::collect(std::function<void()> showerDone) {
    GameStateRecord* d = PageData::shareData();
    const int collected = d->bonusCoins;
    d->bonusStartTime = PageData::now_time();
    d->bonusCoins = 0;
    PageData::changeCoins(collected, CoinReason::FreeCoins, pageName_);

    if (d->soundOn) engine::AudioEngine::instance().playEffect("music/mwin.wav");
    showerDone_ = std::move(showerDone);
    dropped_ = 0;
    page_->unschedule(kShowerStep);
    page_->schedule(
        kShowerStep, [this](float) { dropCoin(); }, 0.1f);
    return collected;
}

void FreeCoins::dropCoin() {
    if (++dropped_ > kShowerCoins) {
        page_->unschedule(kShowerStep);
        if (showerDone_) showerDone_();
        page_->scheduleOnce(
            kMusicStop, [](float) { engine::AudioEngine::instance().stopBackgroundMusic(); }, 2.0f);
        return;
    }
    ZqSprite* coin = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p1-11.png");
    page_->addChild(coin, look_.showerZ);
    coin->setPosition(0, 0);
    const float x = zq_rand_float(100, zq_view_width() - 100);
    coin->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.5f, {x, riseY_}),
        engine::DelayTime::create(1.0f),
        engine::MoveTo::create(0.5f, coinBar_->getPosition() + kCoinBarCoin),
        engine::ScaleTo::create(0, 0),
        engine::RemoveSelf::create(),
    }));
}
