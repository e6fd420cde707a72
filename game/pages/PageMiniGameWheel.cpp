// The big wheel of the mini-game page: spins that stop on a sector drawn beforehand, and its
// prizes (rules/minigame/Wheel).
#include <algorithm>
#include <vector>

#include "PageData.h"
#include "PageMiniGame.h"
#include "PageNames.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/services/AudioEngine.h"
#include "minigame/Wheel.h"
#include "morvane_plist.h"
#include "morvane_random.h"

namespace {}  // namespace

// Sets up the wheel but spins nothing: each tap on the button runs dialdodo(), whose animation
// ends in lastZhuanPan(). The number of spins is drawn first and is shown by show_Cishu() at the
// end.
void PageMiniGame::zhuanpan() {
    run.triesTotal = drawWheelSpinCount(zq_generator());
    boardSprite = addBoard(kWheelSheet, "p16-01.png", "p16-02.png1");
    wheelSprite = ZqSprite::ddcreate(nullptr, 0, kWheelSheet, "p16-04.png1");
    addChild(wheelSprite, 1);
    addBeside(kWheelSheet, "p16-05.png1", wheelSprite, "p16-04.png1", 2);
    spinButton = ZqMenu::create(kWheelSheet, "p16-03.png1", this,
                                menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::dialdodo));
    addChild(spinButton, 2);
    show_Cishu(MiniGame::Wheel);
}

void PageMiniGame::dialdodo(ZqMenu*) {
    if (PageData::shareData()->soundOn)
        engine::AudioEngine::instance().playBackgroundMusic("music/zhuanpan.wav", false);
    run.triesUsed += 1;
    // Off until lastZhuanPan(), so two spins can't overlap on the same sprite.
    greyOut(spinButton, true);
    const int d = drawWheelSector(zq_generator());
    std::vector<engine::FiniteTimeAction*> steps;
    // The turns lead from the sector where the wheel rests to the drawn one, so lastSector must
    // still hold the old value here. Resting at 2 and drawing 5, the turns are worked out from 2
    // to 5, and only then does lastSector become 5, where lastZhuanPan() reads it as the result.
    for (const WheelTurn& turn : wheelSpinTurns(lastSector, d))
        steps.push_back(engine::RotateBy::create(turn.seconds, turn.degrees));
    steps.push_back(engine::CallFunc::create([this] { lastZhuanPan(); }));
    wheelSprite->runAction(engine::Sequence::create(steps));
    lastSector = d;
    show_Cishu(MiniGame::Wheel);
}

// Runs when the wheel has stopped and pays the sector in lastSector. The button comes on first and
// goes off again below if no tries are left.
void PageMiniGame::lastZhuanPan() {
    GameStateRecord* d = PageData::shareData();
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    greyOut(spinButton, false);
    audio.stopBackgroundMusic();
    if (d->soundOn) audio.playEffect(lastSector != 0 ? "music/zhuanpan_win.wav" : "music/pp.wav");
    const WheelPrize& prize = WHEEL_PRIZES[lastSector];
    // The prize works on miniGameWin directly, not on run.prizeSum. It is also given triesTotal,
    // so the triesDone() test has to come after it. The clamp keeps the city index in range: a
    // currentCity of 0 uses entry 1.
    applyWheelPrize(prize, d->miniGameWin, run.triesTotal,
                    d->cityPoints[std::clamp(d->currentCity, 1, GameStateRecord::kCities)],
                    d->itemCount.value, d->miniGameFlags.value);
    if (prize.flag != 0) run.flagAmounts[prize.flag] += prize.flagAmount();
    if (prize.savesRecord()) PageData::save();
    show_Cishu(MiniGame::Wheel);
    if (run.triesDone()) {
        greyOut(spinButton, true);
        pagePage();
    }
}
