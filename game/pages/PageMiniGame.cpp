// The mini-game page's frame: choosing and building the game, the intro dialog, the tries
// label, the pointing hand, the end of a run, the results panel and the way back.
#include "PageMiniGame.h"

#include "PageData.h"
#include "PageGame.h"
#include "PageKit.h"
#include "PageRoutes.h"
#include "PageScene.h"
#include "PageShow.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/TransitionSlideIn.h"
#include "engine/services/AudioEngine.h"
#include "morvane_plist.h"
#include "morvane_random.h"

namespace {

constexpr const char* kClose = "p11-01.png1";
constexpr const char* kOk = "p21-04.png1";
constexpr engine::Color3B kRed{255, 0, 0};

// The picture of an intro dialog. The frame name is used twice: to load the picture and as the
// reference from which the dialog's buttons are placed.
struct Intro {
    const char* sheet;
    const char* frame;
};
// By miniGameIndex.
constexpr Intro kIntros[6] = {
    {kChestSheet, "p13-08.png1"}, {kCardsSheet, "p14-21.png1"}, {kJigsawSheet, "p15-30.png1"},
    {kWheelSheet, "p16-06.png1"}, {kQuizSheet, "p17-07.png1"},  {kFlyingSheet, "p20-09.png1"},
};

// The results panel's icons, by miniGameFlags index 1..4.
constexpr const char* kFlagIcons[5] = {nullptr, "p11-06.png1", "p11-07.png1", "p11-09.png1",
                                       "p11-16.png1"};

bool soundOn() {
    return PageData::shareData()->soundOn != 0;
}

}  // namespace

ZqScene* PageMiniGame::__scene1() {
    return makePageScene<PageMiniGame>("PageMiniGame");
}

// Settles which game is played, clears the prizes of the run, builds the game and lays the intro
// over it. From there doplay starts what has to wait for the intro, pagePage() credits the run
// once it is over, pagePage(float) shows the results two seconds later, and doOverOk leaves the
// page.
bool PageMiniGame::init() {
    if (!engine::Layer::init()) return false;
    GameStateRecord* d = PageData::shareData();
    game_ = miniGameOf(d->miniGameIndex);
    // Written back so that the record names the game really chosen, even if the index it held was
    // not a valid one.
    d->miniGameIndex = static_cast<int>(game_);
    // Every run credits and shows its own prizes only, whichever page opened it: flags left
    // by a wheel run that was cut short would otherwise show as this run's items.
    d->miniGameWin = 0;
    for (int& flag : d->miniGameFlags) flag = 0;
    PageData::save();
    zq_reg_back_to_scene(this, &PageGame::zq_clone, SLIDE_LEFT, "PageGame");
    zq_reg_back_to_scene(this, &PageShow::zq_clone, SLIDE_LEFT, "PageShow");
    // Seeded before a game is built, so that what the game draws while being set up already comes
    // from the new seed.
    zq_srand_now();

    // The quiz builds nothing here: cometishi adds its board, and doplay starts the questions once
    // the intro is closed, so the player loses no time to the dialog.
    switch (game_) {
        case MiniGame::Wheel:
            zhuanpan();
            break;
        case MiniGame::Chests:
            if (soundOn())
                engine::AudioEngine::instance().playBackgroundMusic("music/poker.wav", true);
            chest();
            break;
        case MiniGame::Flying:
            flying();
            break;
        case MiniGame::Jigsaw:
            jigsaw();
            break;
        case MiniGame::Cards:
            pileA = pileB = 0;
            poker();
            break;
        case MiniGame::Quiz:
            break;
    }
    cometishi();
    return true;
}

// The items of a game are page children tagged from 1. The result is null if that tag is gone or
// belongs to something other than a button, so callers have to test it.
ZqMenu* PageMiniGame::item(int tag) const {
    return dynamic_cast<ZqMenu*>(getChildByTag(tag));
}

// The board is added after the background and so lies over it. It alone is returned, since other
// pieces are placed relative to it.
ZqSprite* PageMiniGame::addBoard(const char* sheet, const char* background, const char* board) {
    addChild(ZqSprite::ddcreate(nullptr, 0, sheet, background));
    ZqSprite* b = ZqSprite::ddcreate(nullptr, 0, sheet, board);
    addChild(b);
    return b;
}

ZqSprite* PageMiniGame::addBeside(const char* sheet, const char* frame, engine::Node* reference,
                                  const char* referenceFrame, int z) {
    ZqSprite* s = ZqSprite::ddcreate(nullptr, 0, sheet, frame);
    addChild(s, z);
    // referenceFrame must be the frame that reference shows: the new sprite's place follows from
    // how the two frames lie to each other in the art.
    zq_a_to_b(referenceFrame, reference, frame, s);
    return s;
}

void PageMiniGame::greyOut(ZqMenu* button, bool grey) {
    button->setEnabled(!grey);
    button->setColor(grey ? kOffGrey : engine::Color3B::white());
}

void PageMiniGame::setItemsEnabled(int count, bool enabled, bool grey) {
    // Items that are gone leave gaps in the tags; these are skipped and do not end the loop.
    for (int tag = 1; tag <= count; ++tag) {
        if (ZqMenu* b = item(tag)) {
            if (grey) {
                greyOut(b, !enabled);
            } else {
                b->setEnabled(enabled);
            }
        }
    }
}

void PageMiniGame::setControls(bool on) {
    // Once the run has ended, a late call must not bring the controls back to life, or the player
    // could go on under the results.
    if (run.ended()) return;
    // The buttons named below exist just for their own game, so the choice by game also keeps null
    // pointers from being used. Chests and tiles stop taking taps but keep their colour.
    switch (game_) {
        case MiniGame::Wheel:
            spinButton->setEnabled(on);
            break;
        case MiniGame::Chests:
            setItemsEnabled(kChests, on, false);
            break;
        case MiniGame::Jigsaw:
            setItemsEnabled(kTiles, on, false);
            break;
        case MiniGame::Cards:
            redButton->setEnabled(on);
            blackButton->setEnabled(on);
            break;
        case MiniGame::Quiz:
            // Its answers come with its first question, once the intro is gone.
            break;
        case MiniGame::Flying:
            // The flying prizes can be picked while the intro shows.
            break;
    }
}

void PageMiniGame::cometishi() {
    // The quiz has no board yet at this point. It is added before the dialog opens, so that the
    // intro has something to lie on.
    if (game_ == MiniGame::Quiz) {
        quizBoard = addBoard(kQuizSheet, "p17-01.png", "p17-02.png1");
        timerFrame = addBeside(kQuizSheet, "p17-06.png1", quizBoard, "p17-02.png1", 2);
    }
    engine::Layer* panel = dialog.open(PageDialog::Pop::Grow);
    if (!panel) return;
    const Intro& intro = kIntros[static_cast<int>(game_)];
    ZqSprite* picture = ZqSprite::ddcreate(nullptr, 0, intro.sheet, intro.frame);
    panel->addChild(picture);
    // Play and close do the same thing. Both come from the flying game's sheet, whichever sheet
    // holds the picture.
    for (const char* frame : {"p13-09.png1", kClose}) {
        ZqMenu* b = ZqMenu::create(kFlyingSheet, frame, this,
                                   menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::doplay));
        // Before the game's own buttons: the flying prizes stay live under the intro, and a
        // tap on play must not pick the prize behind it.
        b->setZqMenuPriority(ZqMenu::kDefaultPriority - 1);
        panel->addChild(b, 1);
        zq_a_to_b(intro.frame, picture, frame, b);
    }
}

void PageMiniGame::doplay(ZqMenu*) {
    // Both buttons lead here; a second tap in the same frame must not start the game twice.
    if (!dialog.close()) return;
    // The games not named here were fully built by init and need nothing more than the closed
    // dialog.
    switch (game_) {
        case MiniGame::Cards:
            if (soundOn())
                engine::AudioEngine::instance().playBackgroundMusic("music/poker.wav", false);
            break;
        case MiniGame::Quiz:
            if (soundOn())
                engine::AudioEngine::instance().playBackgroundMusic("music/jisuan.wav", true);
            jisuan();
            break;
        default:
            break;
    }
}

// Needs boardSprite, which the game must set before its first call. Each call replaces the label,
// so it has to be repeated whenever the tries change.
void PageMiniGame::show_Cishu(MiniGame game) {
    // Where the board's art keeps the count, from the board's centre and bottom edge.
    engine::Vec2 offset;
    float fromBottom = 0;
    switch (game) {
        case MiniGame::Wheel:
            offset = {-180, 0}, fromBottom = 27;
            break;
        case MiniGame::Chests:
            offset = {85, 0}, fromBottom = 20;
            break;
        case MiniGame::Cards:
            offset = {-130, 0}, fromBottom = 26;
            break;
        case MiniGame::Jigsaw:
            offset = {-85, 0}, fromBottom = 22;
            break;
        case MiniGame::Quiz:
        case MiniGame::Flying:
            return;  // they count their own way
    }
    removeChildByTag(kTriesLabelTag);
    engine::Label* tries = pageLabel(pageText("%02d", run.triesLeft()), kPageLargeFont, 1,
                                     game == MiniGame::Cards ? kRed : engine::Color3B::black());
    if (!tries) return;
    addChild(tries, 2, kTriesLabelTag);
    const float h = boardSprite->getContentSize().height;
    // Measured from the board's lower edge: on a wheel board 400 high the count stands at -200 +
    // 27 = -173 from the centre and 180 to the left.
    tries->setPosition(boardSprite->getPosition() + offset + engine::Vec2(0, -h / 2 + fromBottom));
}

void PageMiniGame::hand() {
    pointerHand = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "zz.png");
    pointerHand->setScale(0.7f);
    addChild(pointerHand, 3);
    // Called directly because the schedule waits four seconds before its first turn, and until
    // then the hand would have no place.
    move__(0);
    schedule(&PageMiniGame::move__, 4.0f);
}

void PageMiniGame::move__(float) {
    // While a pick is locked the hand keeps its place and its index, and goes on from there at a
    // later turn.
    if (pickLock) return;
    const int count = game_ == MiniGame::Jigsaw ? kTiles : kChests;
    // Runs through 1 to count and round again: with a count of 6, 0 leads to 1, 5 to 6 and 6 back
    // to 1. If the item is gone, the hand stays where it is for this turn, but the index has moved
    // on.
    pointerIndex = pointerIndex % count + 1;
    if (ZqMenu* target = item(pointerIndex)) {
        pointerHand->setPosition(target->getPosition() + engine::Vec2(0, -50));
        // Ends at the 0.7 it began with, after 1.2 s, well before the next turn four seconds
        // later.
        pointerHand->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.6f, 1.0f), engine::ScaleTo::create(0.6f, 0.7f)}));
    }
}

void PageMiniGame::pagePage() {
    // end() lets just one call through, so a run that finishes in two ways at once is still
    // credited once.
    if (!run.end()) return;
    GameStateRecord* d = PageData::shareData();
    // Credited before the two seconds of waiting, so the coins are already booked if the page goes
    // away in between. miniGameWin keeps its value, because the results panel still reads it.
    PageData::changeCoins(d->miniGameWin, CoinReason::MiniGameWin, "PageMiniGame");
    engine::AudioEngine::instance().stopBackgroundMusic();
    setTouchEnabled(false);
    // The cast picks the overload that takes a float; the name alone would be ambiguous.
    scheduleOnce(static_cast<void (PageMiniGame::*)(float)>(&PageMiniGame::pagePage), 2.0f);
}

void PageMiniGame::pagePage(float) {
    GameStateRecord* d = PageData::shareData();
    const MiniGameResults results = miniGameResults(d->miniGameWin, d->miniGameFlags.value);
    engine::AudioEngine& audio = engine::AudioEngine::instance();

    // The flying prizes can end a run under the intro, which then goes first.
    dialog.close();
    engine::Layer* panel = dialog.open(PageDialog::Pop::Grow);
    if (!panel) return;
    auto button = [this, panel](const char* frame, engine::Node* relativeTo,
                                const char* relativeFrame) {
        ZqMenu* b = ZqMenu::create(kFlyingSheet, frame, this,
                                   menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::doOverOk));
        panel->addChild(b, 4);
        zq_a_to_b(relativeFrame, relativeTo, frame, b);
    };

    ZqSprite* figure = nullptr;
    if (results.nothingWon) {
        if (soundOn()) audio.playEffect("music/cats_bonus.wav");
        constexpr const char* kFrame = "p21-05.png1";
        ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, kFrame);
        panel->addChild(frame);
        button(kOk, frame, kFrame);
        button(kClose, frame, kFrame);
        figure = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-06.png");
        panel->addChild(figure, 3);
        figure->setPosition(frame->getPosition() + engine::Vec2(0, 38));
    } else {
        if (soundOn()) audio.playEffect("music/Slots_Underwater.wav");
        constexpr const char* kFrame = "p21-02.png1";
        ZqSprite* frame = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, kFrame);
        panel->addChild(frame);
        ZqSprite* ribbon = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-01.png1");
        panel->addChild(ribbon, 1);
        zq_a_to_b(kFrame, frame, "p21-01.png1", ribbon);
        ZqSprite* coinRow = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-08.png1");
        panel->addChild(coinRow, 2);
        zq_a_to_b(kFrame, frame, "p21-08.png1", coinRow);
        // With no icons below it the row moves up by 25, nearer the middle of the space they
        // leave.
        if (results.iconCount == 0)
            coinRow->setPosition(coinRow->getPosition() + engine::Vec2(0, 25));
        button(kOk, frame, kFrame);
        button(kClose, frame, kFrame);

        const engine::Size fs = frame->getContentSize();
        // The left edge of the frame, 145 below its top; the icons are spread to the right from
        // here.
        const engine::Vec2 anchor =
            frame->getPosition() + engine::Vec2(-fs.width / 2, fs.height / 2 - 145);
        float gap = zq_size_of(kFlagIcons[1]).width * 0.25f + 20;
        if (results.coinRow) {
            if (engine::Label* won =
                    pageLabel(pageText("%02d", d->miniGameWin), kPageLargeFont, 1, kRed)) {
                panel->addChild(won, 3);
                won->setPosition(coinRow->getPosition() + engine::Vec2(45, 0));
            }
        } else {
            // A larger gap puts the icons lower: without the coin row they move down by 45 into
            // the space it leaves.
            gap += 45;
            coinRow->setVisible(false);
        }
        const int n = results.iconCount;
        for (int k = 1; k <= n; ++k) {
            ZqSprite* icon =
                ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, kFlagIcons[results.icons[k - 1]]);
            icon->setScale(0.5f);
            panel->addChild(icon, 3);
            // The frame's width is cut into n equal slots with an icon in the middle of each: two
            // icons in a frame 400 wide stand at 100 and 300.
            icon->setPosition(anchor + engine::Vec2((k - 0.5f) * fs.width / n, 50 - gap));
            // The icon alone does not say how much: the amount stands under it.
            const int flag = results.icons[k - 1];
            const int amount = run.flagAmounts[flag];
            // A prize without a recorded amount shows its icon alone.
            if (amount <= 0) continue;
            // Flag 4 is shown as an addition, such as +5, the others as a number of pieces, such
            // as x2.
            if (engine::Label* won = pageLabel(pageText(flag == 4 ? "+%d" : "x%d", amount),
                                               kPageLargeFont, 0.6f, kRed)) {
                panel->addChild(won, 3);
                // The content height is unscaled and the icon is drawn at half size, so a quarter
                // of it reaches the icon's lower edge. For a height of 120 that is 30, and the
                // label's middle lies 16 further down, at 46.
                won->setPosition(icon->getPosition() -
                                 engine::Vec2(0, icon->getContentSize().height * 0.25f + 16));
            }
        }
        figure = ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p21-03.png");
        panel->addChild(figure, 3);
        const engine::Size own = figure->getContentSize();
        // Puts the figure into the frame's upper left corner, 10 in from both edges whatever its
        // own size.
        figure->setPosition(
            frame->getPosition() +
            engine::Vec2(-fs.width / 2 + 10 + own.width / 2, fs.height / 2 - 10 - own.height / 2));
    }
    // The jump ends where it starts: three hops of 30 on the spot, for the winning and the losing
    // figure alike.
    figure->runAction(engine::JumpTo::create(0.8f, figure->getPosition(), 30, 3));
}

void PageMiniGame::doOverOk(ZqMenu*) {
    // OK and close both lead here: the page is left once.
    if (leaving) return;
    GameStateRecord* d = PageData::shareData();
    // Cleared before the page is left, so that no later page takes these prizes for new ones.
    for (int& flag : d->miniGameFlags) flag = 0;
    PageData::save();
    const BackTo to = miniGameBackTo(d->returnPage);
    if (to == BackTo::Select) {
        // Set just where a scene change really follows, so that a tap which leads nowhere does not
        // block the next one.
        leaving = true;
        zq_replace_scene_from_left(buildPageScene(backPage(to)), 0.5f, 8.0f);
    } else if (to == BackTo::Slot) {
        leaving = true;
        // Straight through the director: the slot page's record on the scene stack stays as
        // it was when it opened this page.
        engine::Director::getInstance()->replaceScene(
            engine::TransitionMoveInB::create(0.5f, buildPageScene(backPage(to))));
    }
}
