// The debug log, message boxes, assertion counters and the version check.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "morvane_log.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::LogCapture;
using engine::LogPriority;
using engine::MessageBox;

// The ZQZQ entries of a capture.
std::vector<std::string> zqLines(const LogCapture& capture) {
    std::vector<std::string> lines;
    for (const auto& e : capture.entries()) {
        if (e.tag != "ZQZQ") continue;
        EXPECT_EQ(e.priority, LogPriority::Error);
        lines.push_back(e.text);
    }
    return lines;
}

TEST(DebugLog, WritesTheCallSiteAndConvertsFromGbk) {
    LogCapture capture;
    // "中" in GBK reaches the log as UTF-8.
    __ZQLOG("page.cpp", 42)("coins %d \xD6\xD0", 7);
    __ZQLOG2("bare %s", "text");
    const std::vector<std::string> expected = {
        "page.cpp(42):  \xE2\x98\x85\xE2\x98\x85ZQLOG\xE8\xBE\x93\xE5\x87\xBA\xEF\xBC\x9A"
        "coins 7 \xE4\xB8\xAD\r\n",
        "bare text"};
    EXPECT_EQ(zqLines(capture), expected);
}

TEST(DebugLog, SwitchedOffWritesNothing) {
    LogCapture capture;
    zq_set_debuglog_enable(false);
    __ZQLOG("x.cpp", 1)("x");
    __ZQLOG2("y");
    zq_set_debuglog_enable(true);
    EXPECT_TRUE(zqLines(capture).empty());
    ZQLOG("z");
    EXPECT_EQ(zqLines(capture).size(), 1u);
}

TEST(DebugLog, OverlongTextIsCutNotOverrun) {
    LogCapture capture;
    const std::string big(20000, 'a');
    __ZQLOG("f.cpp", 1)("%s", big.c_str());
    const auto lines = zqLines(capture);
    ASSERT_EQ(lines.size(), 1u);
    // Cut at 8192 GBK bytes; the Chinese of the prefix grows a little on the way to UTF-8.
    EXPECT_LT(lines[0].size(), 8200u);
    EXPECT_GT(lines[0].size(), 8100u);
}

TEST(MessageBoxes, GbkTitleAndTextAreShownAsUtf8) {
    MessageBox::clearShown();
    zq_msg_utf8(nullptr, "%d coins", 5);
    zq_msg_gbk(nullptr, "\xD6\xD0%s", "!");
    zq_msg_gbk("\xCE\xC4", "x");
    const std::vector<MessageBox::Message> expected = {
        {"", "5 coins"}, {"", "\xE4\xB8\xAD!"}, {"\xE6\x96\x87", "x"}};
    EXPECT_EQ(MessageBox::shown(), expected);
}

// The counters are process-wide, so this is the only test that asserts through them.
TEST(Assertions, FailuresAndSummaryAreLogged) {
    LogCapture capture;
    int value = 3;
    ZQ_ASSERT(value == 3);
    ZQ_ASSERT(&value);
    __ZQ_ASSERT("t.cpp", 9, "check", value == 4);
    __ZQ_RESULT();
    const std::vector<std::string> expected = {
        // "t.cpp(9):check() 测试出错 ■, ■test 3, pass 2■"
        "t.cpp(9):check() \xE6\xB5\x8B\xE8\xAF\x95\xE5\x87\xBA\xE9\x94\x99 \xE2\x96\xA0, "
        "\xE2\x96\xA0test 3, pass 2\xE2\x96\xA0",
        // "断言结果★  RUN 3, PASS 2, ★★发现错误 1 个★\n"
        "\xE6\x96\xAD\xE8\xA8\x80\xE7\xBB\x93\xE6\x9E\x9C\xE2\x98\x85  RUN 3, PASS 2, "
        "\xE2\x98\x85\xE2\x98\x85\xE5\x8F\x91\xE7\x8E\xB0\xE9\x94\x99\xE8\xAF\xAF 1 "
        "\xE4\xB8\xAA\xE2\x98\x85\n"};
    EXPECT_EQ(zqLines(capture), expected);
}

// The verdict when every assertion held, in a fresh process with fresh counters.
int allPassedSummary() {
    LogCapture capture;
    ZQ_ASSERT(true);
    ZQ_ASSERT(1 + 1 == 2);
    __ZQ_RESULT();
    // "断言结果★  RUN 2, PASS 2, ★★完美通过★★  ★\n"
    const std::vector<std::string> expected = {
        "\xE6\x96\xAD\xE8\xA8\x80\xE7\xBB\x93\xE6\x9E\x9C\xE2\x98\x85  RUN 2, PASS 2, "
        "\xE2\x98\x85\xE2\x98\x85\xE5\xAE\x8C\xE7\xBE\x8E\xE9\x80\x9A\xE8\xBF\x87\xE2\x98\x85"
        "\xE2\x98\x85  \xE2\x98\x85\n"};
    return zqLines(capture) == expected ? 0 : 1;
}

TEST(Assertions, AllPassedSummary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(allPassedSummary()), testing::ExitedWithCode(0), "");
}

// The check runs once per process, so each case runs in a child process of its own and
// exits 0 when it saw what it should.
int matchingVersionShowsNothing() {
    MessageBox::clearShown();
    zq_show_version(2, 125);
    zq_show_version(2, 124);
    return MessageBox::shown().empty() && !engine::Director::getInstance()->isEnded() ? 0 : 1;
}

int firstMismatchEndsTheDirector() {
    MessageBox::clearShown();
    const int major = zq_show_version(2, 124);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    const bool ended = engine::Director::getInstance()->isEnded();
    // "●●  头文件与库文件不对应。  ●●"
    const std::vector<MessageBox::Message> expected = {
        {"",
         "\xE2\x97\x8F\xE2\x97\x8F  \xE5\xA4\xB4\xE6\x96\x87\xE4\xBB\xB6\xE4\xB8\x8E\xE5"
         "\xBA\x93\xE6\x96\x87\xE4\xBB\xB6\xE4\xB8\x8D\xE5\xAF\xB9\xE5\xBA\x94\xE3\x80\x82  "
         "\xE2\x97\x8F\xE2\x97\x8F"}};
    const bool shown = MessageBox::shown() == expected;
    MessageBox::clearShown();
    zq_show_version(3, 0);
    return major == 2 && ended && shown && MessageBox::shown().empty() ? 0 : 1;
}

TEST(VersionCheck, OnlyTheFirstCallCounts) {
    // A re-executed child starts from the program's initial state, whatever ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(matchingVersionShowsNothing()), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(firstMismatchEndsTheDirector()), testing::ExitedWithCode(0), "");
}

// Where boxes reach the screen, a fatal report ends the program only once the player has
// closed it: the game stands still meanwhile, and the end comes with the close.
TEST(FatalReport, TheEndWaitsForThePlayerToCloseTheBox) {
    testing_support::HeadlessDriver driver;
    engine::Director& director = *engine::Director::getInstance();
    driver.run(engine::Scene::create());
    MessageBox::setPresenter([] {});
    zq_msg_utf8("", "picture frame not found");
    __zq_end_program();
    driver.step(3);
    EXPECT_FALSE(director.isEnded()) << "ended before the player saw why";
    EXPECT_TRUE(director.isPaused());
    ASSERT_TRUE(MessageBox::answerPending(true));
    driver.step();
    EXPECT_TRUE(director.isEnded());
    MessageBox::setPresenter({});
    MessageBox::clearShown();
}

}  // namespace
