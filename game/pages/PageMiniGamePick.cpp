// The pick games of the mini-game page: treasure chests, jigsaw and flying prizes. Each pick
// draws its prize from the game's table whichever item was picked (rules/minigame/MiniGamePick).
#include "PageData.h"
#include "PageKit.h"
#include "PageMiniGame.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "minigame/MiniGamePick.h"
#include "morvane_cache.h"
#include "morvane_plist.h"
#include "morvane_random.h"

namespace {

// Added to an item's tag to name its turning action: prize 3 turns under action tag 13, so
// doflying() can stop that one turn by tag while the other prizes keep turning.
constexpr int kTurnTag = 10;

void playEffect(const char* path) {
    if (PageData::shareData()->soundOn) engine::AudioEngine::instance().playEffect(path);
}

// Scale to `scale` while fading in, from nothing, in t seconds.
engine::FiniteTimeAction* appear(float t, float scale) {
    // Spawn runs both actions together, so growth and fade end at the same moment. The start state
    // is not set here: a node has to go through hidden() first, or it would start at full size and
    // opacity.
    return engine::Spawn::create(
        {engine::ScaleTo::create(t, scale), engine::FadeTo::create(t, 255)});
}

void hidden(engine::Node* node) {
    node->setScale(0);
    node->setOpacity(0);
}

}  // namespace

// Books the prize before drawing anything, so the run's total is right even when the label can't
// be made and the method returns early. A prize above zero gets coin, sparks and yellow text; zero
// shows only the text, red and centred on p.
void PageMiniGame::revealPrize(engine::Vec2 p, int prize, bool chestGame) {
    run.prizeSum += prize;
    const float t = chestGame ? 0.6f : 0.5f;
    engine::Label* text = pageLabel(pickPrizeText(prize), kPageSmallFont, 1, {255, 255, 0});
    if (prize > 0) {
        // The particles are optional: without them the coin and the amount still appear. Once
        // added they remove themselves when finished, so nothing has to keep track of them.
        if (engine::ParticleSystem* sparks = zq_particle_clone("lizi/jiangchi.plist")) {
            sparks->setPosition(p);
            sparks->setAutoRemoveOnFinish(true);
            addChild(sparks, 10);
        }
        ZqSprite* coin = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p1-10.png");
        addChild(coin, 2);
        coin->setPosition(p + engine::Vec2(chestGame ? -15 : -25, 0));
        hidden(coin);
        coin->runAction(appear(t, chestGame ? 1.0f : 0.8f));
    }
    if (!text) return;
    addChild(text, 2);
    // With a coin beside it the text moves right to make room, by 30 for a chest or 17 for a tile.
    if (prize > 0) {
        text->setPosition(p + engine::Vec2(chestGame ? 30 : 17, 0));
    } else {
        text->setPosition(p);
        text->setColor({255, 0, 0});
    }
    hidden(text);
    text->runAction(appear(t, 1.0f));
}

// -- Treasure chests -------------------------------------------------------------------------

void PageMiniGame::chest() {
    boardSprite = addBoard(kChestSheet, "p13-01.png", "p13-02.png1");
    for (int k = 1; k <= kChests; ++k) {
        // Chest k uses picture k + 2, so chests 1 to 5 take p13-03 to p13-07. The same k becomes
        // the tag, which later indexes chestOpened and finds the chest again through item().
        const std::string frame = pageText("p13-%02d.png1", k + 2);
        ZqMenu* c = ZqMenu::create(kChestSheet, frame.c_str(), this,
                                   menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::chest2));
        addChild(c, 1, k);
        zq_a_to_b("p13-02.png1", boardSprite, frame.c_str(), c);
    }
    run.triesTotal = drawPickTries(PickGame::Chests, zq_generator());
    show_Cishu(MiniGame::Chests);
    pickLock = false;
    hand();
}

// First step of a pick: every chest goes off for the one-second blink, so a second tap can't start
// another pick meanwhile. The chest is marked opened now because kaibaoxaing() turns back on only
// those not marked. The prize is not drawn until the blink ends and chestJinbi() runs.
void PageMiniGame::chest2(ZqMenu* chest) {
    setItemsEnabled(kChests, false, false);
    pickLock = true;
    pointerHand->stopAllActions();
    pointerHand->setVisible(false);
    chestOpened[chest->getTag()] = true;
    chest->runAction(engine::Sequence::create(
        {engine::Blink::create(1.0f, 3),
         engine::CallFuncN::create([this, chest](engine::Node* n) { chestJinbi(n, chest); })}));
    playEffect("music/kaibaoxiang.wav");
}

void PageMiniGame::chestJinbi(engine::Node*, ZqMenu* chest) {
    // The try is counted before kaibaoxaing(), whose triesDone() test decides whether this was the
    // last one.
    run.triesUsed += 1;
    greyOut(chest, true);
    kaibaoxaing(chest);
    show_Cishu(MiniGame::Chests);
}

void PageMiniGame::kaibaoxaing(ZqMenu* chest) {
    for (int k = 1; k <= kChests; ++k) {
        // Undoes the lock set in chest2() for the unopened chests; if the tries are used up, the
        // block below turns them all off again.
        if (!chestOpened[k]) item(k)->setEnabled(true);
    }
    revealPrize(chest->getPosition(), drawPickPrize(PickGame::Chests, zq_generator()), true);
    if (run.triesDone()) {
        setItemsEnabled(kChests, false, true);
        // The sum has to reach the record before pagePage(), which credits the run from
        // miniGameWin.
        PageData::shareData()->miniGameWin = run.prizeSum;
        pagePage();
    }
}

// -- Jigsaw ----------------------------------------------------------------------------------

void PageMiniGame::jigsaw() {
    boardSprite = addBoard(kJigsawSheet, "p15-01.png", "p15-02.png1");
    ZqSprite* picture = addBeside(kJigsawSheet, "p15-03.png1", boardSprite, "p15-02.png1", 1);
    addBeside(kJigsawSheet, "p15-04.png1", boardSprite, "p15-02.png1", 1);
    run.triesTotal = drawPickTries(PickGame::Jigsaw, zq_generator());

    const engine::Vec2 at = picture->getPosition();
    const engine::Size size = picture->getContentSize();
    // One cell is a fifth of the picture's width and is used for the rows as well, so the grid
    // fits a square picture. Tiles run from the top left, row by row: k = 7 is column 2, row 1, so
    // its centre lies 2.5 cells from the left edge and 1.5 below the top, with picture p15-12 and
    // tag 8.
    const float cell = size.width / 5;
    for (int k = 0; k < kTiles; ++k) {
        ZqMenu* tile =
            ZqMenu::create(kJigsawSheet, pageText("p15-%02d.png", k + 5).c_str(), this,
                           menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::jigsawdodo));
        addChild(tile, 2, k + 1);
        tile->setPosition(at.x - size.width / 2 + cell * (k % 5 + 0.5f),
                          at.y + size.height / 2 - cell * (k / 5 + 0.5f));
    }
    pickLock = false;
    show_Cishu(MiniGame::Jigsaw);
    hand();
}

// Unlike a chest, a tile pays within the tap itself, with no animation to wait for, so the other
// tiles stay on between picks. The try is counted first; the triesDone() test at the end then
// turns all tiles off before another tap can land.
void PageMiniGame::jigsawdodo(ZqMenu* tile) {
    pickLock = true;
    pointerHand->stopAllActions();
    pointerHand->setVisible(false);
    run.triesUsed += 1;
    // Hidden and off: an uncovered tile pays once.
    tile->setVisible(false);
    tile->setEnabled(false);
    playEffect("music/pingtu.wav");
    pintu(tile);
    show_Cishu(MiniGame::Jigsaw);
    if (run.triesDone()) {
        PageData::shareData()->miniGameWin = run.prizeSum;
        setItemsEnabled(kTiles, false, false);
        pagePage();
    }
}

void PageMiniGame::pintu(ZqMenu* tile) {
    // The tile is only hidden, not removed, so its position still tells where to show the prize.
    revealPrize(tile->getPosition(), drawPickPrize(PickGame::Jigsaw, zq_generator()), false);
}

// -- Flying prizes ---------------------------------------------------------------------------

void PageMiniGame::flying() {
    run.triesTotal = drawPickTries(PickGame::Flying, zq_generator());
    addChild(ZqSprite::ddcreate(nullptr, 0, kFlyingSheet, "p20-01.png"));
    for (int k = 1; k <= kFlyingItems; ++k) {
        ZqMenu* prize =
            ZqMenu::create(kFlyingSheet, pageText("p20-%02d.png1", k + 1).c_str(), this,
                           menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::doflying));
        addChild(prize, 1, k);
        // Half a turn forward and half a turn back, one second each, repeated until the prize is
        // picked.
        engine::Action* turn = engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateBy::create(1.0f, 180), engine::RotateBy::create(1.0f, -180)}));
        turn->setTag(k + kTurnTag);
        prize->runAction(turn);
    }
}

// All prizes go off until flyover() turns the rest back on, so one pick is played out at a time.
// The picked prize stops turning, blinks, and pays through flyingMoney() about 2.4 seconds after
// the tap.
void PageMiniGame::doflying(ZqMenu* prize) {
    setItemsEnabled(kFlyingItems, false, false);
    playEffect("music/kaibaoxiang.wav");
    run.triesUsed += 1;
    prize->stopActionByTag(prize->getTag() + kTurnTag);
    prize->runAction(engine::Sequence::create({
        engine::Blink::create(1.4f, 3),
        engine::FadeTo::create(0, 255),
        engine::FadeTo::create(1.0f, 100),
        engine::CallFuncN::create([this, prize](engine::Node* n) { flyingMoney(n, prize); }),
    }));
}

void PageMiniGame::flyingMoney(engine::Node*, ZqMenu* prize) {
    const int coins = drawPickPrize(PickGame::Flying, zq_generator());
    // This game adds each prize straight to the record and leaves run.prizeSum alone, so it relies
    // on miniGameWin having been cleared when the page opened.
    PageData::shareData()->miniGameWin += coins;
    ZqSprite* coin = ZqSprite::ddcreate(nullptr, 0, kShowSheet, "p1-10.png");
    addChild(coin, 2);
    coin->setPosition(prize->getPosition() + engine::Vec2(-25, 0));
    hidden(coin);
    coin->runAction(appear(0.5f, 0.8f));
    engine::Label* text = pageLabel(pageText("%d", coins), kPageLargeFont, 1, {255, 255, 0});
    // The label's animation is what normally leads on to flyover(). Without a label it has to be
    // called here, or the prizes would stay off and the run would never go on.
    if (!text) {
        flyover();
        return;
    }
    addChild(text, 2);
    text->setPosition(prize->getPosition() + engine::Vec2(20, 0));
    hidden(text);
    text->runAction(engine::Sequence::create(
        {appear(0.5f, 0.8f), engine::CallFunc::create([this] { flyover(); })}));
}

void PageMiniGame::flyover() {
    if (run.triesDone()) {
        pagePage();
        return;
    }
    for (int k = 1; k <= kFlyingItems; ++k) {
        // Prizes already picked rest at opacity 100 and stay off, so each pays once.
        if (item(k)->getOpacity() != 100) item(k)->setEnabled(true);
    }
}
