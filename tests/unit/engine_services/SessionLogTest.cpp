// The session log: a recording reads back as the same session; damaged logs and sessions that
// go another way than the log are stopped with a message that says where.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/TaskQueue.h"
#include "engine/services/Clock.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"
#include "engine/services/SettingsStore.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpResponse;
using engine::SessionLog;
using engine::TimeOfDay;
using Input = SessionLog::Input;

// Reads in binary so the log's bytes reach the replay unchanged. A file that can't be opened gives
// an empty string, which a replay would then refuse as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a fixed clock and an open settings store. The log, the store, the task queue,
// the message boxes and the clock are shared by the whole process, so a test must not leave any of
// them in use.
class SessionLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests rely on this exact time: a clock read that falls back from the log to the live
        // clock is recognised by it.
        engine::Clock::setTime({1'700'000'000, 250'000});
        ASSERT_TRUE(engine::SettingsStore::instance().open(dir_.path() / "settings.txt"));
    }
    void TearDown() override {
        // Logging stops before the leftover tasks run, so they are not taken for part of a
        // session. The queue runs again after the boxes close, so a task posted by the closing
        // does not reach the next test.
        log_.stop();
        engine::TaskQueue::mainThread().runPending();
        engine::MessageBox::closePending();
        engine::TaskQueue::mainThread().runPending();
        engine::Clock::useSystemTime();
    }
    // A replay runs in a folder of its own, without a settings file.
    bool replay(const std::string& text, std::string* error) {
        // A replay is refused where a settings file exists, so the shared store is moved away from
        // the folder that SetUp opened. The name "s.log" is only the prefix of the error messages.
        engine::SettingsStore::instance().open(replayDir_.path() / "settings.txt");
        return log_.replayText(text, "s.log", error);
    }

    SessionLog& log_ = SessionLog::instance();
    testing_support::TempDir dir_;
    testing_support::TempDir replayDir_;
};

TEST_F(SessionLogTest, ARecordedSessionReplaysWithTheSameInputAndAnswers) {
    // Saved before recording starts, so the log carries it as the starting state; the replay must
    // bring back this value and not the later "after".
    engine::SettingsStore::instance().setString("data", "before");
    engine::SettingsStore::instance().flush();
    const fs::path file = dir_.path() / "s.log";
    std::string error;
    ASSERT_TRUE(log_.record(file, {1136, 640}, &error)) << error;

    std::vector<std::string> recorded;
    // Joins error and body, so an answer without an error starts with "|".
    auto recordAnswer = [&](const HttpResponse& r) { recorded.push_back(r.error + "|" + r.body); };
    // While recording, the log hands back a callback for whoever sends the request; calling it
    // passes the answer through the log.
    const auto callback = log_.request("http://x/config", recordAnswer);
    ASSERT_TRUE(callback.has_value());
    const TimeOfDay t1 = engine::Clock::now();
    EXPECT_EQ(log_.textRead("1 reconcile start 1000 1000"), "1 reconcile start 1000 1000");
    // The spaces and the percent sign must survive the log's own escaping, since the replay
    // compares the text it is given with the logged one.
    log_.textWritten("2 spin Page%Show -3 997");
    // 0.1f has no exact binary value and the replay compares with ==, so the log must write enough
    // digits to restore the same float.
    EXPECT_TRUE(log_.touch(SessionLog::TouchPhase::Began, 2, {10.5f, 0.1f}));
    engine::MessageBox::ask("", "Rate?", "Yes", "No", [](bool) {});
    ASSERT_TRUE(engine::MessageBox::answerPending(true));
    log_.recordFrame(1.f / 60);
    // The worker's answer, with text that needs escaping; it waits for the next frame.
    HttpResponse answer;
    answer.code = 200;
    // A line break or a space in the body would split the log's line if it were written as it is.
    answer.body = "a=1\nb=two words %\n-";
    (*callback)(answer);
    engine::TaskQueue::mainThread().runPending();
    EXPECT_TRUE(recorded.empty());
    // Moves the clock so that t2 differs from t1; a replay that gave the first read twice would be
    // noticed.
    engine::Clock::advance(16'667);
    const TimeOfDay t2 = engine::Clock::now();
    // This frame releases the answer to the task queue, and the run after it calls recordAnswer.
    log_.recordFrame(0.1f);
    engine::TaskQueue::mainThread().runPending();
    EXPECT_EQ(recorded, std::vector<std::string>{"|a=1\nb=two words %\n-"});
    // These two inputs come after the last frame, so the replay has to deliver them without a
    // frame to follow.
    EXPECT_TRUE(log_.backKey());
    EXPECT_TRUE(log_.appState(true));
    engine::SettingsStore::instance().setString("data", "after");
    engine::SettingsStore::instance().flush();
    log_.stop();
    engine::TaskQueue::mainThread().runPending();

    // The replay reads the clock from the log, whatever the clock says now.
    engine::Clock::setTime({5, 0});
    ASSERT_TRUE(replay(readFile(file), &error)) << error;
    EXPECT_EQ(log_.frameSize(), engine::Size(1136, 640));
    EXPECT_EQ(engine::SettingsStore::instance().getString("data"), "before");
    std::vector<std::string> replayed;
    EXPECT_FALSE(
        log_.request("http://x/config",
                     [&](const HttpResponse& r) { replayed.push_back(r.error + "|" + r.body); })
            .has_value())
        << "a replayed request is not sent";
    // From here the calls repeat the recording's order: request, clock, read, write. The log is
    // matched entry by entry, so swapping two of them would stop the replay.
    EXPECT_EQ(engine::Clock::now(), t1);
    EXPECT_EQ(log_.textRead(""), "1 reconcile start 1000 1000") << "the recording's file";
    log_.textWritten("2 spin Page%Show -3 997");
    // The host applies the logged input; here the touch asks the question, as a page would,
    // and the question takes the log's answer at once.
    std::vector<Input> applied;
    bool yes = false;
    // Receives touches, the back key and app state changes. The logged answer to the question goes
    // to the message box instead, which is why one input is counted after the first frame.
    auto apply = [&](const Input& in) {
        applied.push_back(in);
        if (in.kind == Input::Kind::Touch)
            engine::MessageBox::ask("", "Rate?", "Yes", "No", [&](bool y) { yes = y; });
    };
    EXPECT_EQ(log_.replayFrame(apply), 1.f / 60);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].phase, SessionLog::TouchPhase::Began);
    EXPECT_EQ(applied[0].id, 2);
    EXPECT_EQ(applied[0].point, engine::Vec2(10.5f, 0.1f));
    engine::TaskQueue::mainThread().runPending();
    EXPECT_TRUE(yes);
    EXPECT_EQ(engine::Clock::now(), t2);
    EXPECT_EQ(log_.replayFrame(apply), 0.1f);
    engine::TaskQueue::mainThread().runPending();
    EXPECT_EQ(replayed, recorded);
    // Must be saved before the next replayFrame, which reaches the end line and compares the
    // settings file with the one logged there.
    engine::SettingsStore::instance().setString("data", "after");
    engine::SettingsStore::instance().flush();
    // No frame is left: the call applies the back key and the background change, 1 + 2 = 3 inputs
    // in all, then meets the end line and returns nothing. It does not add to the 2 frames
    // counted.
    EXPECT_EQ(log_.replayFrame(apply), std::nullopt);
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[1].kind, Input::Kind::Back);
    EXPECT_EQ(applied[2].kind, Input::Kind::Background);
    EXPECT_TRUE(log_.finished());
    EXPECT_EQ(log_.failure(), "");
    EXPECT_EQ(log_.frames(), 2u);
}

TEST_F(SessionLogTest, OutsideInputIsDroppedWhileReplaying) {
    std::string error;
    ASSERT_TRUE(replay("tarvolo-session 1\nsize 8 8\nsettings -\nframe 0.5\nend -\n", &error))
        << error;
    // False tells the caller to ignore the input; otherwise a real touch would mix with the logged
    // ones.
    EXPECT_FALSE(log_.touch(SessionLog::TouchPhase::Began, 0, {1, 1}));
    EXPECT_FALSE(log_.backKey());
    EXPECT_FALSE(log_.appState(true));
}

TEST_F(SessionLogTest, DamagedLogsAreRefusedWithTheirLine) {
    const std::string head = "tarvolo-session 1\nsize 1280 768\nsettings -\n";
    const std::string kBadSize =
        "s.log:2: expected the frame size (whole pixels, 1 to 16384 a side)";
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text has one fault, in the order a reader meets them: header, line length, cut end,
    // values, then order. For example, "settings " adds 9 bytes to a text already at the bound,
    // 1000000 microseconds would be a whole second, and "%4" is an escape without its second
    // digit.
    const Case cases[] = {
        {"", "s.log:1: the file is empty"},
        {"tarvolo-session 1\nsize 1280 768\n", "s.log:3: the file ends before its header does"},
        {"PNG\n", "s.log:1: not a session log"},
        {"tarvolo-session 2\n", "s.log:1: version 2 is not supported (this build reads 1)"},
        {"tarvolo-session 1\nsize 0 768\n", kBadSize},
        // A surface the program's --size would refuse: the GL driver crashed on this one.
        {"tarvolo-session 1\nsize 100000 100000\n", kBadSize},
        {"tarvolo-session 1\nsize 1280.5 768\n", kBadSize},
        {head + "settings " + std::string(SessionLog::kMaxLineBytes, 'x') + "\n",
         "s.log:4: the line is longer than 16777216 bytes"},
        {head + "frame 0.016", "s.log:4: the file is cut off inside this line"},
        {head + "clock 12 1000000\n", "s.log:4: bad line \"clock 12 1000000\""},
        {head + "touch pressed 0 1 2\n", "s.log:4: bad line \"touch pressed 0 1 2\""},
        {head + "http 0 200 - %4\n", "s.log:4: bad line \"http 0 200 - %4\""},
        {head + "frame 0.5 \n", "s.log:4: bad line \"frame 0.5 \""},
        {head + "end -\nframe 0.5\n", "s.log:5: nothing may follow the end line"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(replay(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // The loop never calls stop(), so a refused log must leave no replay running for the next
        // case.
        EXPECT_FALSE(log_.isReplaying());
    }
}

// A file whose line never ends is read no further than the bound: a gigabyte of it once took
// two gigabytes of memory before being refused.
TEST_F(SessionLogTest, AFileWithAnEndlessLineIsRefusedByItsLine) {
    const std::filesystem::path file = dir_.path() / "endless.log";
    {
        // The inner block closes the stream, so the header is in the file before it is grown.
        std::ofstream out(file, std::ios::binary);
        out << "tarvolo-session 1\nsize 8 8\nsettings -\nframe ";
    }
    // Sparse: a gigabyte of zeros that costs no disk.
    std::filesystem::resize_file(file, std::uintmax_t{1} << 30);
    engine::SettingsStore::instance().open(replayDir_.path() / "settings.txt");
    std::string error;
    // The file is 64 times the line bound, and its fourth line has no end. Read from a file, the
    // message starts with the full path.
    EXPECT_FALSE(log_.replay(file, &error));
    EXPECT_EQ(error, file.string() + ":4: the line is longer than 16777216 bytes");
}

TEST_F(SessionLogTest, ReplayNeverOverwritesASettingsFile) {
    engine::SettingsStore::instance().setString("data", "progress");
    engine::SettingsStore::instance().flush();
    std::string error;
    // Calls replayText directly, for the fixture's replay() would first move the store to the
    // empty folder. The store still has the file just flushed open.
    EXPECT_FALSE(
        log_.replayText("tarvolo-session 1\nsize 8 8\nsettings -\nend -\n", "s.log", &error));
    EXPECT_NE(error.find("exists; a replay starts from a folder without one"), std::string::npos);
    EXPECT_EQ(engine::SettingsStore::instance().getString("data"), "progress");
}

// What the game does next, against a log that has something else there.
TEST_F(SessionLogTest, ASessionThatGoesAnotherWayStopsWithWhereItDid) {
    const std::string head = "tarvolo-session 1\nsize 8 8\nsettings -\n";
    // The game's next move in each case. StartsFrame has no branch in the loop below, because the
    // replayFrame call that ends every case is that move.
    enum class Game { ReadsClock, Posts, StartsFrame, RunsFrameThenReadsClock, Writes, Reads };
    struct Case {
        std::string log;
        Game game;
        std::string failure;
    };
    const Case cases[] = {
        {head + "touch began 0 1 1\nend -\n", Game::ReadsClock,
         "s.log:4: the log has a touch where the game reads the clock"},
        {head + "request 0 http://a/\nend -\n", Game::Posts,
         "s.log:4: the game posts request 0 to http://b/, which the log does not have"},
        {head + "frame 0.5\n", Game::Posts,
         "s.log:4: the log has a frame where the game posts request 0"},
        {head + "http 0 200 - -\nend -\n", Game::StartsFrame,
         "s.log:4: the log answers request 0, which the game has not sent or has had answered"},
        {head + "clock 1 0\n", Game::StartsFrame,
         "s.log:4: the log has a clock read where the game starts a frame"},
        {head + "frame 0.5\n", Game::RunsFrameThenReadsClock,
         "s.log: the log ends before its end line, where the game reads the clock"},
        {head + "end tarvolo-settings\n", Game::StartsFrame,
         "s.log:4: the settings file at the end differs from the log's"},
        {head + "wrote b\nend -\n", Game::Writes,
         "s.log:4: the game writes \"a\" where the log has \"b\""},
        {head + "frame 0.5\n", Game::Writes,
         "s.log:4: the log has a frame where the game writes \"a\""},
        {head + "wrote a\nend -\n", Game::StartsFrame,
         "s.log:4: the log has a line written where the game starts a frame"},
        // What the game reads from its own files comes from the log: no failure.
        {head + "read logged\nend -\n", Game::Reads, ""},
    };
    // All cases share one replay folder, so none may flush the settings: the file would make the
    // next replay refuse to start.
    for (const Case& c : cases) {
        std::string error;
        // These logs are well formed, so loading them succeeds. Even a missing end line is only
        // noticed when the game gets that far.
        ASSERT_TRUE(replay(c.log, &error)) << error;
        // Uses up the only frame, so the clock read that follows finds the log at its end.
        if (c.game == Game::RunsFrameThenReadsClock) log_.replayFrame([](const Input&) {});
        if (c.game == Game::ReadsClock || c.game == Game::RunsFrameThenReadsClock) {
            const TimeOfDay live = engine::Clock::now();
            EXPECT_EQ(live, TimeOfDay({1'700'000'000, 250'000})) << "the game goes on live";
        } else if (c.game == Game::Posts) {
            log_.request("http://b/", [](const HttpResponse&) {});
        } else if (c.game == Game::Writes) {
            log_.textWritten("a");
        } else if (c.game == Game::Reads) {
            EXPECT_EQ(log_.textRead("live"), "logged");
        }
        // After a failure this returns nothing and must keep the first message. In the Reads case
        // it meets the end line, so the failure stays empty.
        EXPECT_EQ(log_.replayFrame([](const Input&) {}), std::nullopt) << c.log;
        EXPECT_EQ(log_.failure(), c.failure) << c.log;
        log_.stop();
        engine::TaskQueue::mainThread().runPending();
    }
}

}  // namespace
