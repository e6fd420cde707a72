// The arithmetic quiz's questions, answers and countdown.
#include "MiniGameQuiz.h"

#include <algorithm>
#include <cmath>

int QuizQuestion::answerOn(int slot) const {
    if (slot == correctSlot) return sum();
    return slot == wrongSlots[0] ? wrongAnswers[0] : wrongAnswers[1];
}

QuizQuestion drawQuizQuestion(ZqGenerator& gen) {
    QuizQuestion q;
    q.correctSlot = static_cast<int>(gen.next() % 3) + 1;
    static constexpr int kWrong[3][2] = {{3, 2}, {1, 3}, {1, 2}};
    q.wrongSlots[0] = kWrong[q.correctSlot - 1][0];
    q.wrongSlots[1] = kWrong[q.correctSlot - 1][1];
    q.addendA = static_cast<int>(gen.next() % 7) + 2;
    q.addendB = static_cast<int>(gen.next() % 9);
    // addendA >= 2, so sum - 1 >= 1.
    const uint32_t below = static_cast<uint32_t>(q.sum() - 1);
    q.wrongAnswers[0] = static_cast<int>(gen.next() % below) + 1;
    q.wrongAnswers[1] = static_cast<int>(gen.next() % below) + 1;
    return q;
}

QuizRun::QuizRun(ZqGenerator& gen) {
    ask(gen);
}

void QuizRun::ask(ZqGenerator& gen) {
    askedCount_ += 1;
    question_ = drawQuizQuestion(gen);
    if (askedCount_ > QUIZ_QUESTIONS) state_ = State::Answered;
}

bool QuizRun::answer(int slot, ZqGenerator& gen) {
    if (state_ != State::Answering) return false;
    answeredCount_ += 1;
    if (slot == question_.correctSlot) correctCount_ += 1;
    ask(gen);
    return true;
}

namespace {

// Whole seconds left. A timer of one second is called with the time measured over its frames,
// which float rounding puts a hair above 1.0: without the millisecond of slack, 12 - 1.0000001
// would show 10 and the countdown would end a second early.
float wholeSeconds(float timeLeft) {
    return std::trunc(timeLeft + 0.001f);
}

}  // namespace

QuizRun::Tick QuizRun::shownNow(bool ended) const {
    Tick t;
    t.shown = std::max(0, static_cast<int>(wholeSeconds(timeLeft_)));
    t.warn = t.shown <= QUIZ_WARN_SECONDS;
    t.ended = ended;
    return t;
}

QuizRun::Tick QuizRun::tick(float dt) {
    if (state_ != State::Answering) return shownNow(false);
    timeLeft_ -= dt;
    const bool ended = wholeSeconds(timeLeft_) <= 0.0f;
    if (ended) state_ = State::TimedOut;
    return shownNow(ended);
}

int QuizRun::prize() const {
    return state_ == State::Answered ? QUIZ_PRIZES[std::max(correctCount_, 0)] : 0;
}
