// Red or black cards on the mini-game page: each tap draws a card that flies to its pile and
// adds the pile's prize (rules/minigame/MiniGameCards).
#include "PageData.h"
#include "PageKit.h"
#include "PageMiniGame.h"
#include "engine/actions/ActionInterval.h"
#include "minigame/MiniGameCards.h"
#include "morvane_layout.h"
#include "morvane_plist.h"
#include "morvane_random.h"

namespace {}  // namespace

void PageMiniGame::poker() {
    run.triesTotal = drawCardCount(zq_generator());
    boardSprite = addBoard(kCardsSheet, "p14-01.png", "p14-02.png1");
    cardMarker = addBeside(kCardsSheet, "p14-05.png1", boardSprite, "p14-02.png1", 1);
    redButton = ZqMenu::create(kCardsSheet, "p14-03.png1", this,
                               menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::pokeeRed));
    blackButton = ZqMenu::create(kCardsSheet, "p14-04.png1", this,
                                 menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::pokerBlack));
    addChild(redButton, 1);
    addChild(blackButton, 1);
    show_Cishu(MiniGame::Cards);
}

void PageMiniGame::pokeeRed(ZqMenu*) {
    moveto(true);
}

void PageMiniGame::pokerBlack(ZqMenu*) {
    moveto(false);
}

// The choice does not enter the draw: which pictures are red is nothing the prize depends on.
void PageMiniGame::moveto(bool) {
    // Taps may follow faster than the cards fly, but never past the run's draws.
    if (run.triesDone()) return;
    const Card card = drawCard(zq_generator());
    currentCard =
        ZqSprite::ddcreate(nullptr, 0, kCardsSheet, pageText("p14-%02d.png", card.q + 6).c_str());
    addChild(currentCard, 2);
    currentCard->setPosition(cardMarker->getPosition());
    run.prizeSum += card.prize;
    const float h = currentCard->getContentSize().height;
    engine::Vec2 target;
    if (card.pileA) {
        pileA += 1;
        target = zq_pos_at(0.837, 0.959) + engine::Vec2(0, -h / 2 - pileA * 45.0f);
    } else {
        pileB += 1;
        target = zq_pos_at(0.15, 0.959) + engine::Vec2(0, -h / 2 - pileB * 30.0f);
    }
    run.triesUsed += 1;
    currentCard->runAction(engine::Spawn::create(
        {engine::MoveTo::create(1.0f, target), engine::ScaleTo::create(1.0f, 0.5f)}));
    show_Cishu(MiniGame::Cards);
    if (run.triesDone()) {
        greyOut(redButton, true);
        greyOut(blackButton, true);
        PageData::shareData()->miniGameWin = run.prizeSum;
        pagePage();
    }
}
