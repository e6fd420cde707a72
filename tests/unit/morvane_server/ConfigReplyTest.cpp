// The configuration server tool and the game agree: the reply built from a maker's file reads
// back as the file meant it, the stop switch included, and the request's fields decode.
#include <gtest/gtest.h>

#include <sstream>

#include "ConfigReply.h"
#include "ZqHttpManager.h"
#include "engine/director/Director.h"
#include "engine/services/SettingsStore.h"
#include "morvane_build_config.h"
#include "morvane_server.h"
#include "support/TestPaths.h"

namespace {

// Turns the text of a maker's file into a reply with the server's buildConfigReply, whose body the
// tests hand to the game's own zq_http_parse_reply, so that both ends are checked against each
// other. The last test goes the other way, from the game's encoder to the server's parser.
ConfigReply build(const std::string& file) {
    std::istringstream in(file);
    return buildConfigReply(in);
}

// Comment and blank lines vanish, and both line endings are accepted. A line splits at its first
// equals sign, so the promote text keeps its own, along with the ampersand and spaces.
TEST(ConfigReply, FileLinesReachTheGameAsWritten) {
    const ConfigReply reply =
        build("# ads\r\nserver_ad=true\r\n\r\nafter_count=4\npromote_0_text=a=b & c\n");
    EXPECT_TRUE(reply.warnings.empty());
    EXPECT_EQ(
        zq_http_parse_reply(reply.body),
        (ZQ_HTTP_MAP{{"server_ad", "true"}, {"after_count", "4"}, {"promote_0_text", "a=b & c"}}));
}

TEST(ConfigReply, StopSwitchWordsAreTheGames) {
    struct Case {
        const char* line;
        bool halts;
    };
    const Case cases[] = {{"stop_switch=run", false}, {"stop_switch=halt", true}};
    testing_support::TempDir dir;
    engine::SettingsStore::instance().open(dir.path() / "settings.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ZQ_HTTP_MAP reply = zq_http_parse_reply(build(c.line).body);
        ASSERT_TRUE(reply.contains(kZqStopSwitchKey));
        engine::RefPtr<ZqHttpManager> manager(ZqHttpManager::create());
        // The parsed reply is handed over directly, so no request is sent.
        manager->onManagerPostDone(nullptr, reply);
        auto& scheduler = engine::Director::getInstance()->getScheduler();
        EXPECT_EQ(scheduler.isScheduled(manager.get(), "onManagerPostDoneHalt"), c.halts);
        // Only the scheduling is checked; removing the callback keeps a halt from firing later.
        scheduler.unscheduleAllForTarget(manager.get());
    }
}

TEST(ConfigReply, LinesTheGameWouldMisreadAreReported) {
    const struct {
        std::string file;
        const char* warning;
    } cases[] = {
        {"a=1\na=2\n", "line 2: repeats the key a: the first one counts"},
        {"k=" + std::string(1030, 'v') + "\n", "line 1: too long: the game stops reading here"},
        {"stop_switch=maybe\n", "line 1: stop_switch is run or halt; left out"},
    };
    // The whole list is compared, so each file must give exactly one warning.
    for (const auto& c : cases) {
        EXPECT_EQ(build(c.file).warnings, std::vector<std::string>{c.warning});
    }
}

// The ampersand inside a value must not split the field, an empty value keeps its key, and the
// name goes in as GBK and comes out as UTF-8.
TEST(ConfigReply, RequestFieldsDecode) {
    const ZQ_HTTP_MAP params = {{"a", "x y&z"}, {"name", "\xC4\xE3\xBA\xC3"}, {"empty", ""}};
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "x y&z"}, {"empty", ""}, {"name", "\xE4\xBD\xA0\xE5\xA5\xBD"}};
    EXPECT_EQ(parseFormBody(zq_http_encode_body(params)), expected);
}

}  // namespace
