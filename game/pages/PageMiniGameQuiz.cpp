// The arithmetic quiz on the mini-game page: seven sums against a 12-second countdown
// (rules/minigame/MiniGameQuiz).
#include "PageData.h"
#include "PageKit.h"
#include "PageMiniGame.h"
#include "engine/actions/ActionInterval.h"
#include "minigame/MiniGameQuiz.h"
#include "morvane_plist.h"
#include "morvane_random.h"

namespace {

constexpr engine::Color3B kRed{255, 0, 0};

}  // namespace

// Builds the answer buttons, then the quiz, then the first question; daan_fenpei() uses both the
// buttons and the quiz, so it can't come earlier. A button's tag is its slot, 1 to 3, which daan()
// hands to the quiz as the answer.
void PageMiniGame::jisuan() {
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string frame = pageText("p17-%02d.png1", slot + 2);
        ZqMenu* b = ZqMenu::create(kQuizSheet, frame.c_str(), this,
                                   menu_new_selector(nullptr, 0, nullptr, &PageMiniGame::daan));
        zq_a_to_b("p17-02.png1", quizBoard, frame.c_str(), b);
        addChild(b, 1, slot);
        answerButtons[slot - 1] = b;
    }
    quiz.emplace(zq_generator());
    daan_fenpei(nullptr);
    // Shows the countdown at once with no time taken off; the first scheduled call comes only a
    // second later.
    time__(0);
    schedule(&PageMiniGame::time__, 1.0f);
}

// Shows the quiz's current question and also notices its end, so it is called at the start and
// after each accepted answer. Once the quiz is no longer answering, it stops the countdown, writes
// the prize and ends the run.
void PageMiniGame::daan_fenpei(ZqMenu*) {
    const QuizQuestion& q = quiz->question();
    auto put = [this](const std::string& text, int tag, engine::Vec2 at, float scale,
                      engine::Color3B colour) {
        // Removing the old label by its tag lets the same call draw the first question and replace
        // later ones.
        removeChildByTag(tag);
        if (engine::Label* l = pageLabel(text, kPageLargeFont, scale, colour)) {
            addChild(l, 2, tag);
            l->setPosition(at);
        }
    };
    put(pageText("%d      %d", q.addendA, q.addendB), kQuestionTag,
        quizBoard->getPosition() + engine::Vec2(-210, -178), 1.5f, engine::Color3B::white());
    // Slots count from 1, the button array from 0. For 7 and 5 with correctSlot 2, 12 goes on
    // answerButtons[1] and the wrong answers on the other two. All share one colour, so it gives
    // nothing away.
    const engine::Vec2 onButton(-5, 3);
    put(pageText("%d", q.sum()), kSumTag,
        answerButtons[q.correctSlot - 1]->getPosition() + onButton, 1, kRed);
    for (int w = 0; w < 2; ++w) {
        put(pageText("%d", q.wrongAnswers[w]), kWrongTags[w],
            answerButtons[q.wrongSlots[w] - 1]->getPosition() + onButton, 1, kRed);
    }
    const bool answering = quiz->state() == QuizRun::State::Answering;
    for (ZqMenu* b : answerButtons) greyOut(b, !answering);
    if (answering) return;
    unschedule(&PageMiniGame::time__);
    PageData::shareData()->miniGameWin = quiz->prize();
    pagePage();
}

void PageMiniGame::daan(ZqMenu* button) {
    for (ZqMenu* b : answerButtons) greyOut(b, true);
    // On false the question stays and the buttons remain off; otherwise daan_fenpei() turns them
    // back on if the quiz goes on.
    if (!quiz->answer(button->getTag(), zq_generator())) return;
    daan_fenpei(nullptr);
}

void PageMiniGame::time__(float dt) {
    const QuizRun::Tick tick = quiz->tick(dt);
    removeChildByTag(kCountdownTag);
    if (engine::Label* l =
            pageLabel(pageText("%02ds", tick.shown), kPageLargeFont, 1, engine::Color3B::white())) {
        addChild(l, 2, kCountdownTag);
        l->setPosition(timerFrame->getPosition() + engine::Vec2(-5, 0));
        // The warning label shrinks from 1.5 to normal size in half a second, done before the next
        // tick replaces it.
        if (tick.warn) {
            l->setColor(kRed);
            l->setScale(1.5f);
            l->runAction(engine::ScaleTo::create(0.5f, 1.0f));
        }
    }
    // Running out of time writes nothing to miniGameWin, which is still as the page cleared it, so
    // the answers given so far pay no coins.
    if (!tick.ended) return;
    unschedule(&PageMiniGame::time__);
    for (ZqMenu* b : answerButtons) greyOut(b, true);
    pagePage();
}
