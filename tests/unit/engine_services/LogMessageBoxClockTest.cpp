// The log, message boxes and questions, and the settable clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/TaskQueue.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"

namespace {

using engine::Clock;
using engine::LogPriority;
using engine::TimeOfDay;

TEST(Log, StandardErrorGetsOneAndroidStyleLinePerEntry) {
    struct Case {
        LogPriority priority;
        const char* text;
        const char* line;
    };
    // Line ends at the close of the text, "\r\n" included, give way to a single "\n"; those inside
    // stay, and empty text still makes a line.
    const Case cases[] = {
        {LogPriority::Error, "game.cpp(12):  output\r\n", "E/ZQZQ: game.cpp(12):  output\n"},
        {LogPriority::Verbose, "v", "V/ZQZQ: v\n"},
        {LogPriority::Fatal, "two\nlines\n", "F/ZQZQ: two\nlines\n"},
        {LogPriority::Info, "", "I/ZQZQ: \n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        engine::logWrite(c.priority, "ZQZQ", c.text);
        // Fetching the captured text also ends the capture, so each case starts a new one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    EXPECT_EQ(static_cast<int>(LogPriority::Error), 6);  // the value the game's log names
}

// The single entry in the outer capture shows two things at once: "inside" did not leak through to
// it, and its sink was put back when the inner one ended. Captures have to end in reverse order
// for this to work, as scopes ensure.
TEST(Log, CaptureRecordsAndRestoresTheSinkItReplaced) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::logWrite(LogPriority::Warn, "T", "inside");
        ASSERT_EQ(inner.entries().size(), 1u);
        EXPECT_EQ(inner.entries()[0].tag, "T");
        EXPECT_EQ(inner.entries()[0].priority, LogPriority::Warn);
    }
    engine::logWrite(LogPriority::Debug, "T", "after");
    ASSERT_EQ(outer.entries().size(), 1u);
    EXPECT_EQ(outer.entries()[0].text, "after");
}

TEST(MessageBox, RecordsLogsAndQueuesMessagesOnlyForAPresenter) {
    using engine::MessageBox;
    // The list of shown messages outlives a test, so it is emptied before the exact comparison
    // below and again at the end.
    MessageBox::clearShown();
    engine::LogCapture log;
    int told = 0;
    MessageBox::setPresenter([&] { ++told; });
    MessageBox::show("", "\xe9\x87\x91\xe5\xb8\x81 ok");
    EXPECT_EQ(MessageBox::front(),
              (MessageBox::Box{"", "\xe9\x87\x91\xe5\xb8\x81 ok", {MessageBox::kOkLabel}}));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(MessageBox::pending().empty()) << "a message is no question";
    // A message does not count as pending, yet answerPending() closes it while it is the front
    // box.
    ASSERT_TRUE(MessageBox::answerPending(true));
    EXPECT_EQ(told, 2) << "the presenter hears that the box closed";
    EXPECT_FALSE(MessageBox::front());

    // Besides starting the headless half, this drops the callback that refers to the local
    // counter.
    MessageBox::setPresenter({});
    EXPECT_FALSE(MessageBox::hasPresenter());
    MessageBox::show("Assert error", "headless");
    EXPECT_FALSE(MessageBox::front()) << "headless a message waits for nobody";

    const std::vector<MessageBox::Message> all = {{"", "\xe9\x87\x91\xe5\xb8\x81 ok"},
                                                  {"Assert error", "headless"}};
    // Messages are recorded in order whether or not a presenter was there to show them.
    EXPECT_EQ(MessageBox::shown(), all);
    EXPECT_TRUE(log.contains("headless"));
    EXPECT_TRUE(log.contains("Assert error"));
    MessageBox::clearShown();
}

// Questions answer through the main-thread queue, never inside ask(), and each answer comes
// exactly once whoever gives it: the player in a dialog, a test, or the host at exit.
struct MessageBoxQuestions : ::testing::Test {
    engine::LogCapture log;
    std::vector<std::pair<int, bool>> answers;  // (question number, yes)

    // The callback keeps a pointer to this fixture, so it has to run or be dropped before the
    // fixture is destroyed.
    engine::MessageBox::Answer record(int n) {
        return [this, n](bool yes) { answers.emplace_back(n, yes); };
    }
    // Answers sit in the main-thread queue until this runs them; before that the answers list does
    // not change.
    static void drain() { engine::TaskQueue::mainThread().runPending(); }
    // The order matters. The presenter goes first because it may refer to locals of a test body
    // that has ended. Closing then answers what is still open, and draining runs those callbacks
    // while the answers list still exists.
    void TearDown() override {
        engine::MessageBox::setPresenter({});
        engine::MessageBox::closePending();
        drain();
    }
};

TEST_F(MessageBoxQuestions, HeadlessQuestionsWaitUntilAnsweredOldestFirst) {
    using engine::MessageBox;
    MessageBox::ask("Rate", "Like it?", "Rate now", "Later", record(1));
    MessageBox::ask("", "Leave?", "Yes", "No", record(2));
    MessageBox::ask("", "Buy?", "Yes", "No", record(3));
    // Draining with nothing answered shows that a headless question gets no answer by itself.
    drain();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(log.contains("Like it? (Rate now / Later)"));
    const std::vector<MessageBox::Question> open = {{"Rate", "Like it?", "Rate now", "Later"},
                                                    {"", "Leave?", "Yes", "No"},
                                                    {"", "Buy?", "Yes", "No"}};
    EXPECT_EQ(MessageBox::pending(), open);

    ASSERT_TRUE(MessageBox::answerPending(true));
    EXPECT_TRUE(answers.empty()) << "answered inside answerPending()";
    drain();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(MessageBox::pending().size(), 2u);

    // At exit whatever is still open is a "no".
    MessageBox::closePending();
    drain();
    // The second drain would reveal an answer that was queued twice.
    drain();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {3, false}}));
    EXPECT_TRUE(MessageBox::pending().empty());
    EXPECT_FALSE(MessageBox::answerPending(true));
}

// On screen one box at a time, in the order they were opened, whatever their kind; the
// presenter is told of each change of the front box, and what waits for the boxes to close
// runs once the last has.
TEST_F(MessageBoxQuestions, PresentedBoxesShowOneAfterAnotherInOrder) {
    using engine::MessageBox;
    std::vector<std::optional<MessageBox::Box>> fronts;
    // One entry is added per call, so the list shows how often the presenter was told as well as
    // what was in front.
    MessageBox::setPresenter([&] { fronts.push_back(MessageBox::front()); });
    bool closed = false;
    MessageBox::whenClosed([&] { closed = true; });
    EXPECT_TRUE(closed) << "nothing open: at once";
    closed = false;

    MessageBox::show("Share", "Saved.");
    MessageBox::ask("", "Leave?", "Yes", "No", record(1));
    MessageBox::ask("", "Buy?", "Buy", "Cancel", record(2));
    MessageBox::whenClosed([&] { closed = true; });
    // The message is the front box, and the two questions line up behind it without a call to the
    // presenter. Just the questions count as pending.
    EXPECT_EQ(fronts.size(), 1u) << "only the front box changed";
    EXPECT_EQ(MessageBox::pending().size(), 2u);

    MessageBox::answerFromPlayer(true);   // OK on the message
    MessageBox::answerFromPlayer(false);  // No to "Leave?"
    EXPECT_FALSE(closed);
    MessageBox::answerFromPlayer(true);  // Buy
    // The waiting callback has run before the queue is drained, unlike the answers to the
    // questions, which need the drain below.
    EXPECT_TRUE(closed);
    drain();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    const std::vector<std::optional<MessageBox::Box>> expected = {
        MessageBox::Box{"Share", "Saved.", {"OK"}},
        MessageBox::Box{"", "Leave?", {"Yes", "No"}},
        MessageBox::Box{"", "Buy?", {"Buy", "Cancel"}},
        std::nullopt,
    };
    // Four changes of front: the message opens, each question moves up in turn, and the last
    // answer leaves nothing.
    EXPECT_EQ(fronts, expected);
}

struct ClockTest : ::testing::Test {
    // The clock is shared by the whole process; a time left fixed would carry over into later
    // tests.
    void TearDown() override { Clock::useSystemTime(); }
};

TEST_F(ClockTest, FixedClockStaysAndAdvancesAcrossSeconds) {
    Clock::setTime({1394003289, 999990});
    EXPECT_EQ(Clock::now(), (TimeOfDay{1394003289, 999990}));
    // 999990 + 20 passes a million, so a second is carried and 10 remains. Going back 30 from
    // there borrows a second: 10 - 30 + 1000000 = 999980.
    Clock::advance(20);
    EXPECT_EQ(Clock::now(), (TimeOfDay{1394003290, 10}));
    Clock::advance(-30);
    EXPECT_EQ(Clock::now(), (TimeOfDay{1394003289, 999980}));
    // Microseconds stay between 0 and 999999 for times before zero too, so the seconds round down.
    // Plain C++ division would give 0 seconds and -1 microsecond.
    EXPECT_EQ(TimeOfDay::fromMicroseconds(-1), (TimeOfDay{-1, 999999}));
}

TEST_F(ClockTest, SystemTimeIsBackAfterUseSystemTime) {
    Clock::setTime({1000, 0});
    Clock::useSystemTime();
    EXPECT_FALSE(Clock::isFixed());
    EXPECT_NEAR(static_cast<double>(Clock::now().seconds), static_cast<double>(std::time(nullptr)),
                2);
    // Advancing the system clock fixes it from now on.
    const int64_t before = Clock::now().seconds;
    // The LL suffix makes the product 64-bit; 3600000000 does not fit a 32-bit int.
    Clock::advance(3600 * 1000000LL);
    EXPECT_TRUE(Clock::isFixed());
    // At least, not exactly: the system clock may have moved on between reading it and fixing it.
    EXPECT_GE(Clock::now().seconds, before + 3600);
}

TEST_F(ClockTest, LocalTimeFollowsTheTimeZone) {
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv() may overwrite the text getenv() points to. Afterwards
    // the pointer only tells whether TZ was set at all.
    const std::string savedTz = saved ? saved : "";
    // 2014-03-05 07:08:09 in a zone eight hours east of UTC, a POSIX rule needing no tz files.
    setenv("TZ", "XST-8", 1);
    tzset();
    // Read as UTC, 1394003289 is 07:08:09 on 5 March. Taking off 8 hours gives 23:08:09 on 4 March
    // in UTC, and the zone adds them back, so the date is tested along with the hour.
    const std::tm t = Clock::localTime(1394003289 - 8 * 3600);
    if (saved)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    // Changing TZ is not enough; tzset() makes the C library take up the restored zone.
    tzset();
    EXPECT_EQ(t.tm_year + 1900, 2014);
    EXPECT_EQ(t.tm_mon + 1, 3);
    EXPECT_EQ(t.tm_mday, 5);
    EXPECT_EQ(t.tm_hour, 7);
    EXPECT_EQ(t.tm_min, 8);
    EXPECT_EQ(t.tm_sec, 9);
}

}  // namespace
