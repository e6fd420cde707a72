// MiniGameQuiz: the arithmetic quiz. Seven questions, each the sum of two small numbers with
// three answers to choose from, against a countdown of 12 seconds. The prize grows with the
// right answers; a run the countdown ends wins nothing.
//
// QuizRun is one run: the page builds it when the player starts, hands it every answer and
// every countdown tick, and shows what it reports. Once the run is over (seventh answer or
// time up) it ignores further answers and ticks, so the two ends cannot both happen.
#pragma once

#include "ZqGenerator.h"

inline constexpr int QUIZ_PRIZES[9] = {0, 10, 15, 20, 30, 40, 50, 70, 90};
inline constexpr int QUIZ_QUESTIONS = 7;
inline constexpr float QUIZ_SECONDS = 12.0f;
// At this many seconds left and below the countdown is shown red and pulses.
inline constexpr int QUIZ_WARN_SECONDS = 5;

struct QuizQuestion {
    int correctSlot = 1;           // the answer button (1..3) that carries the sum
    int wrongSlots[2] = {3, 2};    // the other two buttons, first and second wrong answer
    int addendA = 2;               // 2..8
    int addendB = 0;               // 0..8
    int wrongAnswers[2] = {1, 1};  // each 1 .. sum - 1, so the sum is always the largest

    int sum() const { return addendA + addendB; }
    // The number shown on answer button slot (1..3).
    int answerOn(int slot) const;
};

// Draws a question: the correct slot, the two addends, then the two wrong answers.
QuizQuestion drawQuizQuestion(ZqGenerator& gen);

class QuizRun {
public:
    enum class State {
        Answering,  // a question is shown and the countdown runs
        Answered,   // all seven questions answered: the prize is by right answers
        TimedOut,   // the countdown reached zero first: no prize
    };

    struct Tick {
        int shown = 0;       // whole seconds to show, never below 0
        bool warn = false;   // shown red and pulsing
        bool ended = false;  // this tick ended the run
    };

    // Starts a run: counters at zero, 12 seconds, the first question drawn. The countdown
    // is shown at once by tick(0).
    explicit QuizRun(ZqGenerator& gen);

    // An answer on button slot 1..3: counts it and asks the next question (the question after
    // the seventh answer is drawn too, as it always was, so the draws after a run stay where
    // they were). False when the run is already over and the answer is ignored.
    bool answer(int slot, ZqGenerator& gen);

    // The countdown's tick of dt seconds. The run ends once the time shown is down to zero,
    // also when one late tick steps past it (a stall of the main loop), which would otherwise
    // leave the countdown running below zero for good.
    Tick tick(float dt);

    State state() const { return state_; }
    const QuizQuestion& question() const { return question_; }
    int correctCount() const { return correctCount_; }
    int answeredCount() const { return answeredCount_; }
    int askedCount() const { return askedCount_; }
    float timeLeft() const { return timeLeft_; }
    // The coins of the run: by right answers once answered, else 0.
    int prize() const;

private:
    void ask(ZqGenerator& gen);
    Tick shownNow(bool ended) const;

    QuizQuestion question_;
    State state_ = State::Answering;
    int correctCount_ = 0;
    int answeredCount_ = 0;
    int askedCount_ = 0;
    float timeLeft_ = QUIZ_SECONDS;
};
