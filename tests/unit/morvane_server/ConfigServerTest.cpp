// The configuration request against a real server on loopback: what is posted, how the reply
// is read and applied, the stop switch, and servers that fail in every way the game must
// survive. Each case runs in its own process (CTest), so the once-per-process rules start fresh.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "ZqHttpManager.h"
#include "engine/base/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/SettingsStore.h"
#include "morvane_build_config.h"
#include "morvane_init.h"
#include "morvane_server.h"
#include "support/HeadlessDriver.h"
#include "support/RecordingPlatform.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using testing_support::RecordingPlatform;

// A server on 127.0.0.1 that answers every POST with what the test sets.
class ConfigServer {
public:
    // An aggregate, so a case can write {200, "text", 500ms}. An Answer left at its defaults is an
    // immediate, empty 200.
    struct Answer {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    ConfigServer() {
        // Runs on a thread of the server, not on the test's. The answer is copied under the lock
        // and the lock is dropped before the delay, so answer() and bodies() never wait for a slow
        // reply.
        server_.Post("/config", [this](const httplib::Request& req, httplib::Response& res) {
            Answer a;
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                a = answer_;
            }
            // Sleeps in 10 ms slices and looks at stopping_ between them. A 3000 ms answer would
            // otherwise hold up the destructor, which has to wait for the handler to finish.
            for (auto waited = 0ms; waited < a.delay && !stopping_; waited += 10ms) {
                std::this_thread::sleep_for(10ms);
            }
            res.status = a.status;
            res.set_content(a.body, "text/plain");
        });
        // One request a connection, so that stopping the server never waits on an idle one.
        server_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so port_ is final by the time url() can be
        // called. The constructor then waits until the server runs, so the first post finds a
        // listener.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ConfigServer() {
        // The order matters: the flag cuts a running delay short, stop() makes listen_after_bind
        // return, and only then can join() finish. Destroying a thread that is still joinable
        // would terminate the process.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    void answer(Answer a) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(a);
    }
    // Returns a copy made under the lock, since a handler may be appending at the same moment.
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    Answer answer_;
    std::vector<std::string> bodies_;
    // Atomic because the handler reads it during its delay without holding mutex_.
    std::atomic<bool> stopping_{false};
};

// Runs the main-thread queue until cond holds or the time is up.
bool runUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = 15s) {
    // The steady clock keeps the limit independent of the times that cases set on engine::Clock.
    // The condition is tested after each run of the queue, so it sees what the tasks just did. A
    // condition that never holds turns the call into a fixed wait during which the queue still
    // runs.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        engine::TaskQueue::mainThread().runPending();
        if (cond()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A reply's target that keeps the map it was given.
class ReplyRecorder : public engine::Ref {
public:
    ReplyRecorder() = default;
    // Copies the map, because the reference need not outlive the call-back, and keeps the user
    // pointer for postAndWait to compare.
    void done(void* data, const ZQ_HTTP_MAP& reply) {
        userData = data;
        replies.push_back(reply);
    }
    void* userData = nullptr;
    std::vector<ZQ_HTTP_MAP> replies;
};

class ConfigServerTest : public ::testing::Test {
protected:
    // The store is a process-wide instance. Opening it on a file in a new temporary folder means
    // that no setting is present when a case begins.
    void SetUp() override {
        store().open(dir_.path() / "settings.txt");
        recorder_ = &RecordingPlatform::use();
        zq_manager_set_server(server_.url());
    }
    // The server address and the platform are set outside the fixture and would outlast it, so
    // both are reset while server_ still exists.
    void TearDown() override {
        zq_manager_set_server("");
        ZqPlatform::install(nullptr);
    }
    RecordingPlatform& platform() { return *recorder_; }

    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

    // Sends the configuration request and waits until its reply has been applied (the
    // settings are written back after every reply).
    void sendAndApply() {
        // The appearance of this key is the only signal that the reply was applied, so it must be
        // absent beforehand. A case that sends twice has to open the store on a new file in
        // between.
        ASSERT_FALSE(store().contains("after_count"));
        zq_manager_send();
        ASSERT_TRUE(runUntil([] { return store().contains("after_count"); }));
    }

    // The reply map a post to url delivers.
    ZQ_HTTP_MAP postAndWait(const std::string& url,
                            const std::function<void()>& beforeAnswer = {}) {
        // RefPtr takes a reference of its own, so the one from new is released and target is left
        // as the test's only hold on the recorder.
        engine::RefPtr<ReplyRecorder> target(new ReplyRecorder);
        target->release();
        // Only its address matters: it shows that the user pointer comes back unchanged.
        int tag = 0;
        zq_http_send_post_gbk(url, {{"a", "1"}}, target.get(),
                              static_cast<SEL_HttpPostDone>(&ReplyRecorder::done), &tag);
        // beforeAnswer runs when the answer is already queued but not yet delivered, because
        // runUntilQueued leaves the queue alone. This is the window in which a case can move the
        // clock.
        if (beforeAnswer) {
            EXPECT_TRUE(runUntilQueued());
            beforeAnswer();
        }
        EXPECT_TRUE(runUntil([&] { return !target->replies.empty(); }));
        EXPECT_EQ(target->userData, &tag);
        // A failed EXPECT does not leave the function, so an empty list must be handled here
        // before front() is used.
        return target->replies.empty() ? ZQ_HTTP_MAP{} : target->replies.front();
    }

    // Waits until an answer is queued for the main thread, without running it.
    static bool runUntilQueued() {
        // Looks only at the number of pending tasks, not at what they are, so the queue should be
        // empty when the request is sent.
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (engine::TaskQueue::mainThread().pending() == 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Members are destroyed in reverse order, so the server has stopped before the temporary
    // folder object goes.
    testing_support::TempDir dir_;
    ConfigServer server_;
    RecordingPlatform* recorder_ = nullptr;
};

TEST(RequestBody, KeysAscendingEachSidePercentEncodedAsUtf8) {
    struct Case {
        ZQ_HTTP_MAP params;
        std::string body;
    };
    // The map sorts its keys, so "b" given first still comes second. Encoding applies to each side
    // separately: the & and = inside "a&b=c" become %26 and %3D and cannot be taken for
    // separators.
    const Case cases[] = {
        {{{"b", "x y"}, {"a", "1"}}, "a=1&b=x%20y"},
        {{{"k", "a&b=c"}}, "k=a%26b%3Dc"},
        {{{"name", "\xC4\xE3\xBA\xC3"}}, "name=%E4%BD%A0%E5%A5%BD"},  // GBK for 你好
        {{{"empty", ""}}, "empty="},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(zq_http_encode_body(c.params), c.body);
}

TEST(ReplyParsing, LinesKeysAndValues) {
    struct Case {
        std::string body;
        ZQ_HTTP_MAP reply;
    };
    // The longest line that is still accepted. With 1022 characters the line after it is read too;
    // with 1023 both that line and "b=2" are lost, while the earlier "a=1" stays.
    const std::string longKey(1022, 'k');
    // A line splits at its first "=", so "k=a=b" gives "a=b". Without one the whole line is a key
    // with an empty value. Blank lines are skipped, and of two equal keys the first wins.
    const Case cases[] = {
        {"a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"k", {{"k", ""}}},
        {"k=a=b\n", {{"k", "a=b"}}},
        {"=v\n", {{"", "v"}}},
        {"a=first\na=second\n", {{"a", "first"}}},
        {"\n\na=1\n\n", {{"a", "1"}}},
        {"a=1\r\n", {{"a", "1\r"}}},  // a carriage return stays in the value
        {longKey + "\nb=2", {{longKey, ""}, {"b", "2"}}},
        {"a=1\n" + std::string(1023, 'x') + "\nb=2\n", {{"a", "1"}}},  // too long: the rest goes
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zq_http_parse_reply(c.body), c.reply) << c.body.substr(0, 40);
    }
}

TEST_F(ConfigServerTest, PostsTheDeviceAndAppFields) {
    sendAndApply();
    const auto bodies = server_.bodies();
    ASSERT_EQ(bodies.size(), 1u);
    // Comparing the whole text catches an added, missing or reordered field as well as a wrong
    // value.
    EXPECT_EQ(bodies[0],
              "app_id=org.tarvolo.game&app_title=Tarvolo&app_version=2.1&device_id=d3v1c3"
              "&device_manufacturer=%E5%8D%8E%E4%B8%BA&device_model=Test%20Model"
              "&exe_file=%2Fopt%2Ftarvolo%2Ftarvolo&os_country=CN&os_lang=zh"
              "&os_localedate=2026-12-23&os_localetime=21%3A00%3A00&os_localeweekday=3"
              "&os_timezone=480&os_type=Linux&os_version=6.1&zq_major=2&zq_minor=125");
}

TEST_F(ConfigServerTest, OnlyTheFirstInitialisationSendsTheRequest) {
    testing_support::HeadlessDriver driver;
    for (int page = 0; page < 3; ++page) zq_init();
    ASSERT_TRUE(runUntil([] { return store().contains("after_count"); }));
    zq_init();
    // The condition never holds and the result is not used; the call only lets 300 ms pass with
    // the queue running.
    runUntil([] { return false; }, 300ms);  // time for a second request, if any, to arrive
    EXPECT_EQ(server_.bodies().size(), 1u);
}

TEST_F(ConfigServerTest, ReplyChangesTheAdSettingsAndStoresAllSeven) {
    server_.answer({200, "after_count=3\nserver_ad=TRUE\nrate_count=x\nadmob_percent=42abc\n"});
    // A reference to the live settings, so the checks after sendAndApply see what the reply
    // changed without fetching them again.
    AD_SETTINGS& s = zq_ad_settings();
    s.sec_between_ad = 7;  // a value of this process, written back as it is
    sendAndApply();
    EXPECT_EQ(s.after_count, 3);
    EXPECT_FALSE(s.server_ad);  // only "true" turns ads on
    EXPECT_EQ(s.rate_count, 0);
    EXPECT_EQ(s.admob_percent, 42);
    // The fallback -1 differs from every expected value, so a key that was not written fails the
    // check. admob_enable and inmobi_enable are not in the reply, yet they are stored with their
    // value 1.
    EXPECT_EQ(store().getInt("after_count", -1), 3);
    EXPECT_FALSE(store().getBool("server_ad", true));
    EXPECT_EQ(store().getInt("sec_between_ad", -1), 7);
    EXPECT_EQ(store().getInt("rate_count", -1), 0);
    EXPECT_EQ(store().getInt("admob_percent", -1), 42);
    EXPECT_EQ(store().getInt("admob_enable", -1), 1);
    EXPECT_EQ(store().getInt("inmobi_enable", -1), 1);

    // The stored values are what a new process starts from.
    engine::SettingsStore reopened;
    // A second store object reads the same file, which proves that the values reached the disk and
    // not just the memory of the shared instance.
    reopened.open(store().path());
    EXPECT_EQ(reopened.getInt("after_count", -1), 3);
}

TEST_F(ConfigServerTest, SettingsLoadFromTheStoreOnFirstUse) {
    // Must come before the first zq_ad_settings() of the process, since that call is what loads
    // the store. Keys not stored, such as after_count, keep their defaults.
    store().setBool("server_ad", false);
    store().setInt("sec_between_ad", 90);
    const AD_SETTINGS& s = zq_ad_settings();
    EXPECT_FALSE(s.server_ad);
    EXPECT_EQ(s.sec_between_ad, 90);
    EXPECT_EQ(s.after_count, 2);
    EXPECT_EQ(s.admob_percent, 100);
}

TEST_F(ConfigServerTest, HugeNumbersSaturateInsteadOfOverflowing) {
    server_.answer({200, "sec_between_ad=99999999999999\nafter_count=-99999999999999\n"});
    sendAndApply();
    EXPECT_EQ(zq_ad_settings().sec_between_ad, INT_MAX);
    EXPECT_EQ(zq_ad_settings().after_count, INT_MIN);
}

std::string promotion(int i, bool withUrl = true) {
    // With i = 0 the lines start with "promote_0_". Leaving out the url line makes an entry that
    // has five of its six fields.
    const std::string p = "promote_" + std::to_string(i) + "_";
    std::string s = p + "appid=org.other" + std::to_string(i) + "\n" + p + "yesbtn=Yes\n" + p +
                    "nobtn=No\n" + p + "title=Title " + std::to_string(i) + "\n" + p +
                    "text=Try it\n";
    if (withUrl) s += p + "url=https://example.org/" + std::to_string(i) + "\n";
    return s;
}

TEST_F(ConfigServerTest, PromotionListKeepsOnlyCompleteEntries) {
    // The reply announces two entries, but entry 1 has no url, so the list ends up with entry 0
    // alone.
    server_.answer({200, "promote_infos_size=2\n" + promotion(0) + promotion(1, false)});
    sendAndApply();
    const std::vector<ZQ_PROMOTE_INFO> expected = {
        {"org.other0", "Yes", "No", "Title 0", "Try it", "https://example.org/0"}};
    EXPECT_EQ(zq_promote_list(), expected);
}

// The count is the server's claim, the entries are what the reply holds: a count of 2^31 - 1
// once held the main thread in the list's loop for minutes.
TEST_F(ConfigServerTest, PromotionCountOnlyLimitsTheEntriesTheReplyHolds) {
    struct Case {
        const char* count;
        std::string entries;
        std::vector<std::string> appids;
    };
    const Case cases[] = {
        {"2147483647",
         promotion(12) + promotion(3) + promotion(0, false),
         {"org.other3", "org.other12"}},
        {"2", promotion(0) + promotion(2), {"org.other0"}},
        {"-3", promotion(0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        store().open(dir_.path() / (std::string("count") + c.count + ".txt"));
        server_.answer({200, std::string("promote_infos_size=") + c.count + "\n" + c.entries});
        sendAndApply();
        std::vector<std::string> appids;
        for (const ZQ_PROMOTE_INFO& p : zq_promote_list()) appids.push_back(p.appid);
        EXPECT_EQ(appids, c.appids);
    }
}

TEST_F(ConfigServerTest, FirstFilledListRunsThePromotionPointOnce) {
    server_.answer({200, "alert_count=0\npromote_infos_size=1\n" + promotion(0)});
    sendAndApply();
    EXPECT_TRUE(zq_promote_list().empty()) << "alert_count 0 leaves the list as it was";
    EXPECT_TRUE(platform().calls.empty());

    for (int round = 0; round < 2; ++round) {
        // sendAndApply needs a store without after_count, hence a new file for each round. The
        // second round delivers the same list again and must not add another "confirm" call.
        store().open(dir_.path() / ("round" + std::to_string(round) + ".txt"));
        server_.answer({200, "promote_infos_size=1\n" + promotion(0)});
        sendAndApply();
        EXPECT_EQ(zq_promote_list().size(), 1u);
    }
    EXPECT_EQ(platform().callsStartingWith(L"confirm ").size(), 1u);
    EXPECT_EQ(platform().calls.front(), L"confirm Title 0|Try it|https://example.org/0|Yes|No");
}

// Servers that do not give a reply: the settings stay what they were, the list too.
TEST_F(ConfigServerTest, FailingServersChangeNothing) {
    struct Case {
        const char* name;
        ConfigServer::Answer answer;
        std::string url;  // empty: the loopback server
    };
    const std::string refusing = "http://127.0.0.1:1/config";
    // 2 << 20 is 2,097,152 bytes of filler. The valid line stands in front of it, so applying just
    // the start of the body would show up as after_count 9.
    const std::string bigBody = "after_count=9\n" + std::string(2 << 20, 'x');
    // Where a body names after_count it says 9, which differs from the default. The garbage needs
    // its explicit length of 21 because it contains a zero byte that would otherwise end the
    // string.
    const Case cases[] = {
        {"down", {}, refusing},
        {"slow", {200, "after_count=9\n", 3000ms}, ""},
        {"error 500", {500, "after_count=9\nserver_ad=false\n", 0ms}, ""},
        {"garbage", {200, std::string("\x01\xff\0=\x80\nafter count\n==\n", 21), 0ms}, ""},
        {"past the cap", {200, bigBody, 0ms}, ""},
    };
    // Well below the 3000 ms of the "slow" case, so that the exchange ends before its answer is
    // sent.
    zq_http_set_timeout(500ms);
    const ZQ_PROMOTE_INFO kept{"org.kept", "y", "n", "t", "x", "https://example.org/"};
    // Filled in directly, so that a list cleared by a failure can be told from one that was left
    // alone.
    zq_promote_list() = {kept};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().open(dir_.path() / (std::string(c.name) + ".txt"));
        zq_manager_set_server(c.url.empty() ? server_.url() : c.url);
        server_.answer(c.answer);
        // Returns for failures too, because the settings are written back even when there is no
        // usable reply.
        sendAndApply();
        const AD_SETTINGS defaults;
        EXPECT_EQ(zq_ad_settings().after_count, defaults.after_count);
        EXPECT_TRUE(zq_ad_settings().server_ad);
        EXPECT_EQ(store().getInt("after_count", -1), defaults.after_count);
        EXPECT_EQ(zq_promote_list(), std::vector<ZQ_PROMOTE_INFO>{kept});
    }
}

TEST_F(ConfigServerTest, FailedExchangeDeliversOnlyTimeAndCode) {
    const ZQ_HTTP_MAP reply = postAndWait("http://127.0.0.1:1/config");
    ASSERT_EQ(reply.size(), 2u);
    // Code 0 stands for an exchange that got no HTTP status, here a refused connection.
    EXPECT_EQ(reply.at("__httpcode__"), "0");
    EXPECT_TRUE(reply.contains("__time__"));

    server_.answer({500, "a=1", 0ms});
    const ZQ_HTTP_MAP error = postAndWait(server_.url());
    // The time varies from run to run, so it is taken from the reply itself. The comparison then
    // proves that these two keys are all there is and that "a=1" from the error body was not
    // delivered.
    EXPECT_EQ(error, (ZQ_HTTP_MAP{{"__httpcode__", "500"}, {"__time__", error.at("__time__")}}));
}

TEST_F(ConfigServerTest, ExchangeTimeIsClampedAndWrittenInSixDigits) {
    struct Case {
        int64_t micros;  // the clock's step between sending and the answer
        const char* time;
    };
    // 200 s is cut to 120 and a clock that went back 5 s gives 0.5. 1,234,567 microseconds are
    // 1.234567 s, which six significant digits round to 1.23457.
    const Case cases[] = {
        {200'000'000, "120"},
        {-5'000'000, "0.5"},
        {1'234'567, "1.23457"},
        {120'000'000, "120"},
    };
    server_.answer({200, "x=1", 0ms});
    for (const auto& c : cases) {
        // A set time in place of the system's makes the step in beforeAnswer the whole measured
        // duration.
        engine::Clock::setTime({1'700'000'000, 0});
        const ZQ_HTTP_MAP reply =
            postAndWait(server_.url(), [&] { engine::Clock::advance(c.micros); });
        EXPECT_EQ(reply.at("__time__"), c.time) << c.micros;
        EXPECT_EQ(reply.at("__httpcode__"), "200");
        EXPECT_EQ(reply.at("x"), "1");
    }
    engine::Clock::useSystemTime();
}

// The stop switch: the key and the words are the build's, three times scrambled.
TEST_F(ConfigServerTest, StopSwitchEndsTheProgramFiveToTenSecondsLater) {
    struct Case {
        std::string value;
        bool ends;
    };
    const Case cases[] = {{kZqStopSwitchRun, false}, {"anything else", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        testing_support::HeadlessDriver driver;
        driver.run(engine::Scene::create());
        store().open(dir_.path() / (c.ends ? "ends.txt" : "runs.txt"));
        server_.answer({200, std::string(kZqStopSwitchKey) + "=" + c.value + "\nafter_count=5\n"});
        // sendAndApply would not do here: a halting reply stores nothing, so its wait for
        // after_count would run out.
        zq_manager_send();
        ASSERT_TRUE(runUntilQueued());
        driver.step();  // a frame runs the queue: the reply is applied on the main thread
        // Checks both ends of the range: at 4.9 s the program must still run, and 5.2 s more make
        // 10.1 s, just past the latest end.
        driver.advance(4.9);
        EXPECT_FALSE(engine::Director::getInstance()->isEnded());
        driver.advance(5.2);
        EXPECT_EQ(engine::Director::getInstance()->isEnded(), c.ends);
        // A halting reply is otherwise ignored: nothing is stored.
        EXPECT_EQ(store().contains("after_count"), !c.ends);
    }
}

}  // namespace
