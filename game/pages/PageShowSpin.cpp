// The slot page's reels and spin cycle: the strip build and the reel motion, the spin and its
// end, the bet and line controls, the reel sounds, and the line layer with its display cycle.
#include <algorithm>
#include <vector>

#include "Jackpot.h"
#include "PageShow.h"
#include "PageShowCommon.h"
#include "SlotLevels.h"
#include "SlotSpin.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "morvane_action.h"
#include "morvane_iap.h"
#include "morvane_layout.h"
#include "morvane_log.h"
#include "morvane_plist.h"
#include "morvane_random.h"

using namespace page_show;

namespace {

// Strips stand a little off their column's centre, as the window's art has them.
constexpr float kStripShift[slot::REELS + 1] = {0, -10, -8, -5, 0, 1};
// Two rows a step; S(c) steps bring the strip's last three sprites into the window.
constexpr int kReelSteps[slot::REELS + 1] = {0, 9, 14, 19, 24, 29};
// The cell frames' shift from the column centres of their own grid.
constexpr int kFrameShift[slot::REELS + 1] = {0, -50, -40, -25, -10, 3};
// The reel layers' place in the clip layer: raised while a winning cell of theirs is framed.
constexpr int kReelZ = -5;
constexpr int kRaisedReelZ = -3;
// One line's turn: the blink takes 4 x 0.4 = 1.6 s, the pictures and frames are hidden at 1.8 s
// and the next line starts at 2.2 s. This must stay above 1.8 s, or the hiding of one line would
// fall into the turn of the next.
constexpr float kCycleSeconds = 2.2f;

// The colour of the cell frames while line L is shown, at L - 1.
constexpr engine::Color3B LINE_COLOURS[slot::LINE_COUNT] = {
    {173, 223, 16}, {0, 219, 198}, {255, 0, 214}, {49, 227, 16}, {181, 0, 206},
    {222, 186, 16}, {255, 0, 107}, {0, 170, 222}, {0, 217, 127}, {0, 92, 195},
    {222, 0, 16},   {255, 8, 33},  {255, 0, 49},  {16, 0, 173},  {0, 203, 8},
    {82, 0, 222},   {0, 219, 8},   {0, 69, 222},  {0, 186, 0},   {255, 85, 24}};

const char* const kReelStopTones[] = {"music/reel_stop_tone_01.wav", "music/reel_stop_tone_02.wav",
                                      "music/reel_stop_tone_03.wav", "music/reel_stop_tone_04.wav",
                                      "music/reel_stop_tone_05.wav"};
// Six entries for six calls of doPlaySound: the spin sound, then one stop tone for each reel. The
// handler tells them apart by counting, so the number and order of times must fit it.
constexpr float kReelSoundTimes[] = {0.5f, 0.9f, 1.8f, 2.5f, 3.0f, 3.6f};

// The line layer blinks twice and ends hidden at scale 0.
engine::FiniteTimeAction* blink() {
    // Scales of zero duration switch the layer on and off at once: on, off, on, off, each held for
    // 0.4 s. Since it ends at scale 0, whoever shows lines outside the cycle must set the scale
    // back to 1, as stopCycle does.
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 4; ++i) {
        steps.push_back(engine::ScaleTo::create(0, i % 2 ? 0.f : 1.f));
        steps.push_back(engine::DelayTime::create(0.4f));
    }
    return engine::Sequence::create(steps);
}

}  // namespace

// -- Reels -----------------------------------------------------------------------------------

void PageShow::lastGaiLv() {
    slot::lastGaiLv(zq_generator(), screen);
}

void PageShow::number() {
    slot::ReelStrips strips;
    // While generating is set, screen receives the new grid here; otherwise the strips are built
    // around the grid it already holds.
    slot::number(zq_generator(), slot::spinSeed(zq_now()), generating, data()->selectedItem, screen,
                 &strips);

    const engine::Size w = reelWindow->getContentSize();
    const engine::Vec2 at = reelWindow->getPosition();
    const double originX = at.x - w.width / 2, originY = at.y - w.height / 2 + 10;
    const double columnWidth = w.width / 5.0, rowHeight = (w.height - 30) / 3.0;
    // Sprite 1 is centred half a row below the window's lower edge, so at rest sprites 2 to 4 fill
    // the three rows. Reel 1 moves 9 steps of two rows, which brings sprites 20 to 22 into view,
    // the last of its strip.
    const auto baseY = static_cast<float>(originY - rowHeight / 2 + 5);
    for (int c = 1; c <= slot::REELS; ++c) {
        engine::Layer* reel = reelLayers[c - 1];
        reel->removeAllChildren();
        // The last spin left the layer many rows lower; without this the new strip would start
        // outside the window.
        reel->setPosition(zq_view_mm_relate(0, 0));
        const auto x = static_cast<float>(originX + columnWidth / 2 + columnWidth * (c - 1) + 6);
        for (int j = 1; j <= slot::STRIP_LENGTH[c]; ++j) {
            const std::string frame = pageText("p8-%02d.png", strips.symbol[c][j]);
            ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, kShowSheet, frame.c_str());
            s->setPosition(x + kStripShift[c], baseY + static_cast<float>((j - 1) * rowHeight));
            s->setScale(0.85f);
            // Tags run on from reel to reel: reel 1 has 11 to 32, reel 2 begins at 33.
            reel->addChild(s, 0, kFirstStripTag[c] + j);
        }
    }
}

void PageShow::array_too() {
    // The same row height as in number(); if the two differed, the reels would stop between rows.
    const float rowHeight = (reelWindow->getContentSize().height - 30) / 3;
    const engine::Vec2 step(0, -2 * rowHeight);
    // The reels speed up over three steps, run, and slow down over their last three.
    float third = 0;
    for (int c = 1; c <= slot::REELS; ++c) {
        // The wind-up of 10 and the closing moves of -25 and 15 add up to 0, so a reel travels
        // whole rows only and ends aligned.
        std::vector<engine::FiniteTimeAction*> list{engine::MoveBy::create(0.2f, {0, 10})};
        const int steps = kReelSteps[c];
        float duration = 0;
        for (int s = 1; s <= steps; ++s) {
            if (s <= 3) {
                // The first three steps take 0.278, 0.169 and 0.122 s. The last of these is the
                // running speed, and the final three steps grow from it to 0.134, 0.146 and 0.158
                // s. Reel 1 so needs 1.97 s with its end moves, and each further reel, with five
                // more running steps, 0.61 s more.
                duration = static_cast<float>(1.0 / (2.3 * s + 1.3));
                third = duration;
            } else if (s > steps - 3) {
                duration += 0.012f;
            } else {
                duration = third;
            }
            list.push_back(engine::MoveBy::create(duration, step));
        }
        list.push_back(engine::MoveBy::create(0.2f, {0, -25}));
        list.push_back(engine::MoveBy::create(0.2f, {0, 15}));
        // Held by the page and run again on each spin, so this must have been built before the
        // first do_j_spin.
        reelActions[c - 1] = engine::Sequence::create(list);
    }
}

// -- Spin cycle ------------------------------------------------------------------------------

void PageShow::item(bool enabled, engine::Color3B colour) {
    for (ZqMenu* b : {buyButton, homeButton, shopButton, soundButton, lineButton, betButton,
                      shareButton, maxBetButton, spinButton, moreAppsButton}) {
        b->setEnabled(enabled);
        b->setColor(colour);
    }
    // The panel button is only tinted, not disabled.
    panelButton->setColor(colour);
    betPlate->setColor(colour);
    winPlate->setColor(colour);
}

void PageShow::do_j_spin(ZqMenu*) {
    GameStateRecord* d = data();
    const int c = city();
    const int64_t cost = slot::spinCost(d->cityLines[c], d->cityBet[c]);
    if (d->coins < cost) {
        // Refused: the controls are set so that the next press can spin. An empty balance
        // leads to the coin store, or, without purchases, collects waiting free coins.
        autoSpin->spinRefused();
        if (const auto controls = slot::controlsForBalance(d->coins)) {
            d->cityLines[c] = controls->lines;
            d->cityBet[c] = controls->bet;
            PageData::save();
            show_num();
        } else if (zq_is_have_iap()) {
            do_j_buy(nullptr);
        } else if (d->bonusCoins > 0) {
            do_j_Coins(nullptr);
        } else {
            zq_msg_utf8("", "Wait free coins.");
        }
        return;
    }

    autoSpin->spinStarted();
    PageData::applySpin(slot::stakeStep(PageData::spinFields(*d)), kPage);
    const int selected = d->selectedItem;
    if (selected >= 1 && selected <= slot::ITEM_COUNT &&
        slot::spinUsesItem(selected, d->itemCount[selected])) {
        --d->itemCount[selected];
        PageData::save();
    }
    daoju();
    line_0_20(slot::LINE_COUNT, false);
    winCount = 0;
    std::fill(std::begin(winLineTags), std::end(winLineTags), 0);
    std::fill(&winCellTags[0][0], &winCellTags[0][0] + sizeof winCellTags / sizeof(int), 0);
    item(false, kOffGrey);

    generating = true;
    number();
    generating = false;
    PageData::applySpin(slot::drawnStep(PageData::spinFields(*d)), kPage);
    for (int r = 0; r < slot::REELS; ++r) reelLayers[r]->runAction(reelActions[r].get());
    schedule(&PageShow::sprinOver, kSpinSeconds);
    show_num();
    s_music();
}

void PageShow::sprinOver(float) {
    GameStateRecord* d = data();
    const int c = city();
    switch (slot::cityCompletion(c, d->cityLevel[c], d->cityCleared[c] == 1)) {
        case slot::Completion::None:
            break;
        case slot::Completion::LastCity:
            d->cityCleared[c] = 1;
            PageData::save();
            break;
        case slot::Completion::Celebrate: {
            // The spin is not evaluated: the page leaves for the map, which opens the next city.
            unschedule(&PageShow::sprinOver);
            autoSpin->stop();
            d->carMovePending = 1;
            d->cityCleared[c] = 1;
            PageData::save();
            ZqSprite* banner = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p23-07.png");
            banner->setPosition(zq_pos_at(0.5, 0.5));
            addChild(banner, 120);
            banner->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::ScaleTo::create(0.5f, 0.8f), engine::ScaleTo::create(0.5f, 1.0f)})));
            scheduleOnce(&PageShow::cityUpgrade, 1.5f);
            return;
        }
    }

    unschedule(&PageShow::sprinOver);
    item(true, engine::Color3B::white());
    line0_n_win(d->cityLines[c]);
    show_num();
    win_xian();
    if (!d->jackpotPending && !d->rewardPending) lineUpgrade();
    // What the record says is due, as a start after a kill would find it: the win, unless a
    // jackpot without a reward replaces it, then the jackpot, which waits for the reward
    // dialog when there is one. The win is paid before the reward, so no saved record holds
    // it with the reward gone (which would read as a win the jackpot replaces).
    const slot::SpinChanges due = slot::pendingSteps(PageData::spinFields(*d), zq_is_have_iap());
    for (const slot::SpinChange& step : due.all()) {
        if (step.step == slot::SpinStep::Payout) {
            money_now(step);
        } else if (!d->rewardPending) {
            jiangChi();
        }
    }
    // A reward that starts a mini-game replaces the page; the win is paid already.
    if (d->rewardPending) jiangLi();
    autoSpin->spinEnded();
}

void PageShow::s_music() {
    soundStep = 0;
    if (!data()->soundOn) return;
    for (float t : kReelSoundTimes) {
        // The scheduler takes a handler of the base class, hence the cast.
        zq_scheduleOnce(this, t, this,
                        static_cast<void (engine::Ref::*)(engine::Ref*)>(&PageShow::doPlaySound),
                        nullptr);
    }
}

void PageShow::doPlaySound(engine::Ref*) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (soundStep == 0) {
        spinSoundId = audio.playEffect("music/reelspin_normal_1.wav");
    } else if (soundStep <= 5) {
        audio.playEffect(kReelStopTones[soundStep - 1]);
        // The last reel's tone ends the spin sound, by the id kept when it was started.
        if (soundStep == 5) audio.stopEffect(spinSoundId);
    }
    ++soundStep;
}

// -- Controls --------------------------------------------------------------------------------

void PageShow::stopCycle() {
    // Timers already set by the cycle may still fire. The flag makes lineKuangVisibleYES and
    // lineKuangVisibleNO return at once, so they cannot hide the lines a control has just shown,
    // and a late zhongjian finds only zero tags.
    cycleStopped = true;
    unschedule(&PageShow::counterchange);
    winCount = 0;
    std::fill(std::begin(winLineTags), std::end(winLineTags), 0);
    std::fill(&winCellTags[0][0], &winCellTags[0][0] + sizeof winCellTags / sizeof(int), 0);
    // A blink may have left the layer at scale 0, where the lines shown by do_j_line or
    // do_j_maxBet would be invisible.
    lineLayer->setScale(1);
    lineLayer->stopAllActions();
    showIndex = 0;
}

void PageShow::do_j_bet(ZqMenu*) {
    stopCycle();
    GameStateRecord* d = data();
    const int c = city();
    d->cityBet[c] = slot::nextBet(d->cityBet[c]);
    PageData::save();
    show_num();
}

void PageShow::do_j_line(ZqMenu*) {
    stopCycle();
    // The later call touches pictures 1 to n only, so the ones above a smaller new count have to
    // be hidden first.
    line_0_20(slot::LINE_COUNT, false);
    GameStateRecord* d = data();
    const int c = city();
    // The limit is that of the city's group: cities 1 to 5 use entry 0, city 6 begins entry 1.
    d->cityLines[c] = slot::nextLines(d->cityLines[c], d->groupMaxLines[(c - 1) / 5]);
    PageData::save();
    line_0_20(d->cityLines[c], true);
    show_num();
}

void PageShow::do_j_maxBet(ZqMenu*) {
    stopCycle();
    GameStateRecord* d = data();
    const int c = city();
    d->cityBet[c] = slot::MAX_BET;
    d->cityLines[c] = d->groupMaxLines[(c - 1) / 5];
    PageData::save();
    show_num();
    line_0_20(d->cityLines[c], true);
}

// -- Pay lines -------------------------------------------------------------------------------

void PageShow::line0_n_win(int n) {
    GameStateRecord* d = data();
    const slot::GridEvaluation result = slot::line0_n_win(screen, n);
    // The flags, the line wins and their bonus in one save: a kill cannot keep some of them.
    PageData::applySpin(slot::evaluateStep(PageData::spinFields(*d), result, zq_is_have_iap()),
                        kPage);
    for (int i = 0; i < result.winCount && winCount < slot::LINE_COUNT; ++i) {
        const slot::LineWin& win = result.wins[i];
        winLineTags[winCount] = kLineTagBase + win.line;
        for (int reel = 1; reel <= win.run; ++reel) {
            winCellTags[winCount][reel - 1] =
                cellFrameTag[slot::PAY_LINES[win.line - 1][reel - 1]][reel];
        }
        ++winCount;
    }
}

void PageShow::isLineAnd_kuang_false() {
    lineLayer = engine::Layer::create();
    lineLayer->ignoreAnchorPointForPosition(false);
    lineLayer->setPosition(zq_pos_at(0.5, 0.5));
    addChild(lineLayer, 6);

    const engine::Size w = reelWindow->getContentSize();
    const engine::Vec2 at = reelWindow->getPosition();
    // The frames have a grid of their own, counted from the top row downwards, while number()
    // counts its sprites upwards from below the window.
    const double qx = at.x - w.width / 2 + 30, qy = at.y + w.height / 2 - 30 - 25;
    const double columnWidth = (w.width - 60) / 5.0, rowHeight = (w.height - 80) / 3.0;
    const auto topY = static_cast<float>(qy - rowHeight / 2 + 5 + 30);
    for (int r = 0; r < slot::ROWS; ++r) {
        for (int c = 1; c <= slot::REELS; ++c) {
            const auto centre =
                static_cast<float>(qx + columnWidth / 2 + columnWidth * (c - 1) + 6 + 20);
            ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p7-22.png");
            frame->setPosition(static_cast<float>(static_cast<int>(centre) + kFrameShift[c]),
                               static_cast<float>(static_cast<int>(
                                   topY - static_cast<float>((rowHeight + 20) * r))));
            frame->setVisible(false);
            // The tags come from cellFrameTag, so that table must be filled before this runs, and
            // reelWindow must be in place.
            lineLayer->addChild(frame, 10, cellFrameTag[r][c]);
        }
    }
    for (int line = 1; line <= slot::LINE_COUNT; ++line) {
        const std::string name = pageText("p7-%02d.png1", line);
        ZqSprite* picture = ZqSprite::ddcreate(nullptr, 0, kLineSheet, name.c_str());
        zq_a_to_b("p6-03.png1", reelWindow, name.c_str(), picture);
        picture->setVisible(false);
        lineLayer->addChild(picture, 11, kLineTagBase + line);
    }
}

void PageShow::line_0_20(int n, bool visible) {
    for (int line = 1; line <= std::min(n, slot::LINE_COUNT); ++line) {
        if (engine::Node* picture = lineLayer->getChildByTag(kLineTagBase + line))
            picture->setVisible(visible);
    }
    // The frames go dark whatever visible says; only lineKuangVisibleYES lights them.
    for (int tag = kFirstCellFrameTag; tag < kFirstCellFrameTag + 15; ++tag) {
        if (engine::Node* frame = lineLayer->getChildByTag(tag)) frame->setVisible(false);
    }
}

void PageShow::win_xian() {
    cycleStopped = false;
    scanIndex = 0;
    showIndex = 0;
    // First all winning lines blink together, then zhongjian starts showing them one at a time.
    for (int tag : winLineTags) {
        if (engine::Node* picture = tag ? lineLayer->getChildByTag(tag) : nullptr)
            picture->setVisible(true);
    }
    if (winCount == 0) return;
    lineLayer->runAction(blink());
    scheduleOnce(&PageShow::lineKuangVisibleNO, 1.8f);
    scheduleOnce(&PageShow::zhongjian, kCycleSeconds);
}

void PageShow::zhongjian(float) {
    // The cycle starts afresh: a schedule left from an earlier spin would show out of step.
    unschedule(&PageShow::counterchange);
    // Called directly so that the first line appears now and not one full cycle later.
    counterchange(0);
}

void PageShow::counterchange(float) {
    const int n = static_cast<int>(std::count_if(std::begin(winLineTags), std::end(winLineTags),
                                                 [](int tag) { return tag != 0; }));
    // Two wins as an example: the first call shows entry 0, the second entry 1, the third finds
    // nothing and resets scanIndex, and the fourth wraps showIndex from 2 to 0. A round takes
    // three cycles, 6.6 s.
    for (int i = scanIndex; i < slot::LINE_COUNT; ++i) {
        if (winLineTags[i] == 0) continue;
        scanIndex = i + 1;
        if (showIndex >= n) showIndex = 0;
        winLinecounterchange();
        // Scheduled on the first call only; later calls come from that timer and leave its rhythm
        // alone.
        if (!isScheduled(&PageShow::counterchange))
            schedule(&PageShow::counterchange, kCycleSeconds);
        if (scanIndex > 18) scanIndex = 0;
        return;
    }
    // One empty step between two rounds.
    scanIndex = 0;
}

void PageShow::winLinecounterchange() {
    lineKuangVisibleYES(0);
    lineLayer->runAction(blink());
    scheduleOnce(&PageShow::lineKuangVisibleNO, 1.8f);
}

void PageShow::lineKuangVisibleYES(float) {
    if (cycleStopped || showIndex >= slot::LINE_COUNT) return;
    const int i = showIndex;
    const int line = winLineTags[i] - kLineTagBase;
    if (line >= 1 && line <= slot::LINE_COUNT) {
        if (engine::Node* picture = lineLayer->getChildByTag(winLineTags[i]))
            picture->setVisible(true);
        for (int tag : winCellTags[i]) {
            if (tag == 0) break;
            if (engine::Node* frame = lineLayer->getChildByTag(tag)) {
                frame->setVisible(true);
                frame->setColor(LINE_COLOURS[line - 1]);
            }
            // Cell tags run row by row, five to a row: tag 200008 is 7 past the first, and 7 % 5 =
            // 2 is the index of the third reel's layer.
            const int reel = (tag - kFirstCellFrameTag) % slot::REELS;
            reelClip->reorderChild(reelLayers[reel], kRaisedReelZ);
        }
    }
    showIndex = i + 1;
}

void PageShow::lineKuangVisibleNO(float) {
    if (cycleStopped) return;
    line_0_20(slot::LINE_COUNT, false);
    // All reels go back, since the cells of the next line may lie on fewer of them.
    for (engine::Layer* reel : reelLayers) reelClip->reorderChild(reel, kReelZ);
}
