// The arithmetic quiz: its questions, the prize by right answers, and the countdown.
#include <gtest/gtest.h>

#include <vector>

#include "ScriptedDraws.h"
#include "minigame/MiniGameQuiz.h"

namespace {

TEST(QuizQuestion, Draw) {
    struct Case {
        std::initializer_list<uint32_t> draws;
        int correct, wrong1, wrong2, a, b, answer1, answer2;
    };
    const Case cases[] = {
        // The smallest sum leaves only 1 for both wrong answers.
        {{0, 0, 0, 0, 0}, 1, 3, 2, 2, 0, 1, 1},
        {{1, 6, 8, 14, 3}, 2, 1, 3, 8, 8, 15, 4},
        {{2, 13, 17, 5, 2147483647u}, 3, 1, 2, 8, 8, 6, 8},
    };
    for (const Case& c : cases) {
        ZqGenerator gen = scriptedDraws(c.draws);
        const QuizQuestion q = drawQuizQuestion(gen);
        EXPECT_EQ(q.correctSlot, c.correct);
        EXPECT_EQ(q.wrongSlots[0], c.wrong1);
        EXPECT_EQ(q.wrongSlots[1], c.wrong2);
        EXPECT_EQ(q.addendA, c.a);
        EXPECT_EQ(q.addendB, c.b);
        EXPECT_EQ(q.answerOn(c.correct), c.a + c.b);
        EXPECT_EQ(q.answerOn(c.wrong1), c.answer1);
        EXPECT_EQ(q.answerOn(c.wrong2), c.answer2);
    }
}

TEST(QuizQuestion, TheSumIsAlwaysTheLargest) {
    ZqGenerator gen;
    gen.seed(99);
    for (int i = 0; i < 5000; ++i) {
        const QuizQuestion q = drawQuizQuestion(gen);
        for (int w : q.wrongAnswers) {
            EXPECT_GE(w, 1);
            EXPECT_LT(w, q.sum());
        }
    }
}

// Plays a run, answering right the first `right` questions and wrong the rest.
QuizRun playRun(int right, ZqGenerator& gen) {
    QuizRun run(gen);
    for (int i = 0; i < QUIZ_QUESTIONS; ++i) {
        const QuizQuestion& q = run.question();
        EXPECT_TRUE(run.answer(i < right ? q.correctSlot : q.wrongSlots[0], gen));
    }
    return run;
}

TEST(QuizRun, PrizeByRightAnswers) {
    const int want[8] = {0, 10, 15, 20, 30, 40, 50, 70};
    for (int right = 0; right <= 7; ++right) {
        ZqGenerator gen;
        gen.seed(static_cast<uint32_t>(right));
        QuizRun run = playRun(right, gen);
        EXPECT_EQ(run.state(), QuizRun::State::Answered);
        EXPECT_EQ(run.correctCount(), right);
        EXPECT_EQ(run.prize(), want[right]);
        // The question after the seventh answer is drawn as well.
        EXPECT_EQ(run.askedCount(), 8);
        EXPECT_EQ(run.answeredCount(), 7);
        // The countdown has stopped: later ticks end nothing, and answers are ignored.
        EXPECT_FALSE(run.tick(20.0f).ended);
        EXPECT_FALSE(run.answer(1, gen));
        EXPECT_EQ(run.prize(), want[right]);
    }
}

TEST(QuizRun, DrawsFiveValuesAQuestion) {
    ZqGenerator gen, replay;
    gen.seed(42);
    replay.seed(42);
    playRun(7, gen);
    for (int i = 0; i < 8 * 5; ++i) replay.next();
    EXPECT_EQ(gen.next(), replay.next());
}

TEST(QuizRun, Countdown) {
    // A one-second timer is called with the time of its 60 frames summed, a hair above 1.0.
    double measured = 0;
    for (int i = 0; i < 60; ++i) measured += 1.0f / 60;
    for (const float second : {1.0f, static_cast<float>(measured)}) {
        SCOPED_TRACE(second);
        ZqGenerator gen;
        gen.seed(5);
        QuizRun run(gen);
        EXPECT_EQ(run.tick(0.0f).shown, 12);
        std::vector<int> shown;
        std::vector<bool> warn;
        QuizRun::Tick t;
        do {
            t = run.tick(second);
            shown.push_back(t.shown);
            warn.push_back(t.warn);
        } while (!t.ended && shown.size() < 20);
        EXPECT_EQ(shown, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        EXPECT_EQ(warn, (std::vector<bool>{false, false, false, false, false, false, true, true,
                                           true, true, true, true}));
        EXPECT_EQ(run.state(), QuizRun::State::TimedOut);
        EXPECT_EQ(run.prize(), 0);
    }
}

TEST(QuizRun, TimeUpWinsNothingAndStopsTheRun) {
    ZqGenerator gen;
    gen.seed(5);
    QuizRun run(gen);
    for (int i = 0; i < 6; ++i) run.answer(run.question().correctSlot, gen);
    EXPECT_FALSE(run.tick(10.5f).ended);
    EXPECT_TRUE(run.tick(0.6f).ended);
    // The seventh answer after the time is up does not turn into a prize.
    EXPECT_FALSE(run.answer(run.question().correctSlot, gen));
    EXPECT_EQ(run.correctCount(), 6);
    EXPECT_EQ(run.prize(), 0);
    EXPECT_FALSE(run.tick(1.0f).ended);
}

TEST(QuizRun, ALateTickStillEndsTheRun) {
    // From 1.5 s left, one tick of 2.5 s steps past zero to -1.0: the run ends there, and
    // the countdown shows 0, not -1.
    ZqGenerator gen;
    gen.seed(5);
    QuizRun run(gen);
    EXPECT_FALSE(run.tick(10.5f).ended);
    const QuizRun::Tick t = run.tick(2.5f);
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.shown, 0);
    EXPECT_EQ(run.state(), QuizRun::State::TimedOut);
}

}  // namespace
