// The HTTP client against a real server on loopback: answers, errors, time-outs, the body cap,
// transfers side by side, shutdown, and one answer per request.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/TaskQueue.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Log.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::TaskQueue;

// A server on 127.0.0.1 with a few fixed routes, run on its own thread for one test.
class LoopbackServer {
public:
    // Returns only once the server is running, so a test can post at once. The handlers run on the
    // server's threads, not the test's.
    LoopbackServer() {
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Content type and body are joined with a bar, so one string comparison checks that
            // both arrived.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server_ad=false", "text/plain");
        });
        server_.Post("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(largeBody(), "application/octet-stream");
        });
        // Holds the answer until released, in short steps, so the test never waits long.
        server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Set before the wait, so a test that sees it knows a request is being held at that
            // moment.
            slowStarted_ = true;
            for (int i = 0; i < 500 && !release_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Post("/headers", [](const httplib::Request&, httplib::Response& res) {
            // The values alone make 100,000 bytes while the body is two, so only the headers can
            // break a limit here.
            for (int i = 0; i < 1000; ++i)
                res.set_header("X-Filler-" + std::to_string(i), std::string(100, 'h'));
            res.set_content("ok", "text/plain");
        });
        // One byte every 20 ms for five seconds: never silent long enough for a stall limit.
        server_.Post("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // offset is the number of bytes sent so far. Each
                                                 // call writes one, so the body ends at 250 bytes, or
                                                 // earlier once the server is released.
                                                 if (offset >= 250 || release_) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(20ms);
                                                 return sink.write("x", 1);
                                             });
        });
        // The kernel picks a free port, and port_ is set before the thread starts, so url() can
        // read it without a lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // Must come first: a handler still holding an answer would otherwise keep its thread busy
        // for up to 500 steps of 10 ms, and the join would wait for it.
        release_ = true;
        server_.stop();
        thread_.join();
    }

    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool slowStarted() const { return slowStarted_; }
    // Lets the held answers go, so the server's threads are free again.
    void release() { release_ = true; }

    static const std::string& largeBody() {
        // Built once, on first use; C++ makes that safe even when a server thread and the test ask
        // together. The size is 8 << 20, or 8,388,608 bytes.
        static const std::string body = [] {
            std::string b(8 << 20, '\0');
            for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 131) >> 3);
            return b;
        }();
        return body;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Atomic because the test's thread and the server's threads use both flags without a lock.
    std::atomic<bool> release_{false};
    std::atomic<bool> slowStarted_{false};
};

// Address and port go into the structure in network byte order. Port 0 asks bind to choose a free
// port.
sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

// A loopback port nothing listens on: bound, then closed again.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // bind was given port 0, so getsockname has to report which port the kernel chose.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A loopback listener that never accepts, with its queue already full: the kernel drops new
// connection attempts, so a client hangs in connect until its connect time-out.
class UnansweredListener {
public:
    UnansweredListener() {
        sockaddr_in addr = loopback(0);
        // The order matters: bind chooses the port, listen opens the queue, and getsockname fills
        // addr with the real port before the fillers connect to it.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& fd : fillers_) {
            // Non-blocking, so connect returns at once; a blocking one would hang this constructor
            // as soon as the queue is full.
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
        // The fillers' connects are still under way when the loop ends; the pause lets the kernel
        // finish those that fill the queue.
        std::this_thread::sleep_for(50ms);
    }
    ~UnansweredListener() {
        // The fillers stay open as long as the listener, since they are what keeps its queue full.
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    // Linux admits one connection more than the backlog, so three are more than enough for a
    // backlog of 0.
    int fillers_[3] = {-1, -1, -1};
    int port_ = 0;
};

// The 60 s default is far above the limits the tests wait for, so a request time-out plays a part
// only where a test passes its own.
HttpRequest post(std::string url, std::chrono::milliseconds timeout = 60s) {
    HttpRequest request;
    request.url = std::move(url);
    // Already form-encoded; the echo route shows that it is sent unchanged, with %20 still in
    // place.
    request.body = "a=1&b=x%20y";
    request.timeout = timeout;
    return request;
}

// Drains the answer queue, as the Director would each frame, until the answer is in.
std::optional<HttpResponse> awaitAnswer(TaskQueue& queue, std::optional<HttpResponse>& answer,
                                        std::chrono::milliseconds limit = 10s) {
    // A steady clock keeps the limit right if the system time is changed. At the deadline the
    // result is empty, so the caller's assertion fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        // Callbacks run here, on the caller's thread, so they can write to plain variables of the
        // test without a lock.
        queue.runPending();
        std::this_thread::sleep_for(2ms);
    }
    return answer;
}

// Members are destroyed in reverse order: the client goes first, while the queue it was given and
// the server it talks to still exist. Changing the order of declaration would break that.
struct HttpClientTest : ::testing::Test {
    LoopbackServer server;
    TaskQueue queue;
    engine::LogCapture log;  // failures are logged; keep them out of the test output
    HttpClient client{queue};
    std::optional<HttpResponse> answer;
    std::thread::id answeredOn;

    // Silent servers take every transfer slot, so one more request waits in the queue.
    struct Stalled {
        // The error text of each held request, added as its callback runs; its size therefore also
        // counts the answers.
        std::vector<std::string> inFlight;
        std::optional<HttpResponse> queued;
    };
    // Fills every slot with a held request and then posts an echo, which would be answered quickly
    // if it had a slot. The callbacks keep references into stalled, so the caller must keep it
    // alive until they have run.
    void stall(Stalled& stalled) {
        for (size_t i = 0; i < HttpClient::kMaxTransfers; ++i) {
            client.post(post(server.url("/slow")),
                        [&](const HttpResponse& r) { stalled.inFlight.push_back(r.error); });
        }
        client.post(post(server.url("/echo")), [&](const HttpResponse& r) { stalled.queued = r; });
        // Waits up to 500 steps of 2 ms, about a second, so that the caller's cancel meets a
        // transfer the server has really begun to handle.
        for (int i = 0; i < 500 && !server.slowStarted(); ++i) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(server.slowStarted());
    }
    // Only the queued request's answer is waited for; those of the transfers in flight must have
    // run by then too. A missing or doubled one changes the vector's length and fails the
    // comparison.
    void expectCancelled(Stalled& stalled) {
        ASSERT_TRUE(awaitAnswer(queue, stalled.queued, 1s));
        EXPECT_EQ(stalled.queued->error, "cancelled");
        EXPECT_EQ(stalled.inFlight,
                  std::vector<std::string>(HttpClient::kMaxTransfers, "cancelled"));
    }

    void send(HttpRequest request) {
        client.post(std::move(request), [this](const HttpResponse& r) {
            answer = r;
            // Kept so that a test can check which thread ran the callback.
            answeredOn = std::this_thread::get_id();
        });
    }
};

TEST_F(HttpClientTest, AnswersArriveOnTheDrainingThread) {
    struct Case {
        const char* name;
        std::string url;
        size_t maxBodyBytes;
        long code;
        std::string body;
        bool ok;
    };
    // As the cap for the third case, this is exactly the body's size: a body that just fits must
    // still arrive whole.
    const size_t large = LoopbackServer::largeBody().size();
    // An HTTP error is a complete answer: status 500 comes with its body and an empty error text,
    // and only ok() turns false.
    const Case cases[] = {
        {"success", server.url("/echo"), 1 << 20, 200,
         "application/x-www-form-urlencoded|a=1&b=x%20y", true},
        {"server error", server.url("/fail"), 1 << 20, 500, "server_ad=false", false},
        {"body of exactly the cap", server.url("/large"), large, 200, LoopbackServer::largeBody(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the previous case's answer would still be there, and awaitAnswer would
        // return at once with it.
        answer.reset();
        HttpRequest request = post(c.url);
        request.maxBodyBytes = c.maxBodyBytes;
        send(request);
        ASSERT_TRUE(awaitAnswer(queue, answer));
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
        EXPECT_EQ(answer->code, c.code);
        EXPECT_EQ(answer->error, "");
        // The size is compared first because it prints usefully on failure; the plain == below
        // keeps megabytes of body out of the output.
        EXPECT_EQ(answer->body.size(), c.body.size());
        EXPECT_TRUE(answer->body == c.body);
        EXPECT_EQ(answer->ok(), c.ok);
    }
}

TEST_F(HttpClientTest, TransportFailuresAreAnswersWithAnError) {
    struct Case {
        const char* name;
        HttpRequest request;
        std::string error;  // empty: curl's own text
    };
    HttpRequest overCap = post(server.url("/large"));
    // One byte less than the body, 8,388,607, to pair with the exact fit in the test above.
    overCap.maxBodyBytes = LoopbackServer::largeBody().size() - 1;
    const Case cases[] = {
        {"refused", post("http://127.0.0.1:" + std::to_string(closedPort()) + "/echo"), ""},
        {"slower than the time-out", post(server.url("/slow"), 200ms), ""},
        // The time-out covers the body: bytes that keep coming do not keep the request alive.
        {"a body that trickles past the time-out", post(server.url("/trickle"), 300ms), ""},
        {"one byte over the cap", overCap, "body too large"},
        {"the default cap", post(server.url("/large")), "body too large"},
        {"headers past their cap", post(server.url("/headers")), "headers too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer.reset();
        send(c.request);
        // Three seconds is less than the five for which the slow and trickle routes go on, so an
        // answer in time must come from the client's own limit.
        ASSERT_TRUE(awaitAnswer(queue, answer, 3s));
        // The large and trickle routes do send a status and part of a body, but a failed transfer
        // reports neither: code 0 and an empty body.
        EXPECT_EQ(answer->code, 0);
        if (c.error.empty())
            EXPECT_NE(answer->error, "");
        else
            EXPECT_EQ(answer->error, c.error);
        EXPECT_EQ(answer->body, "");
        EXPECT_FALSE(answer->ok());
    }
    EXPECT_TRUE(log.contains("POST"));
}

TEST_F(HttpClientTest, ConnectTimeOutIsTheRequestsOwn) {
    // The kernel, not a server, leaves this connection hanging, so only a connect limit can end
    // the attempt early.
    UnansweredListener listener;
    HttpRequest request = post("http://127.0.0.1:" + std::to_string(listener.port()) + "/", 60s);
    request.connectTimeout = 300ms;
    send(request);
    // Well before the 60 s limit of the whole exchange, and before the default connect time-out.
    ASSERT_TRUE(awaitAnswer(queue, answer, 5s)) << "the connect time-out was not applied";
    EXPECT_EQ(answer->code, 0);
    EXPECT_NE(answer->error, "");
}

TEST_F(HttpClientTest, ASilentServerDoesNotDelayTheNextRequest) {
    send(post(server.url("/slow")));
    std::optional<HttpResponse> next;
    client.post(post(server.url("/echo")), [&](const HttpResponse& r) { next = r; });
    // Two seconds is less than the server's hold of five, so a client that ran one transfer at a
    // time would fail here.
    ASSERT_TRUE(awaitAnswer(queue, next, 2s)) << "the second request waited for the first";
    EXPECT_TRUE(next->ok());
    // Shows that the first request had reached the server, and was not merely waiting behind the
    // second.
    EXPECT_TRUE(server.slowStarted());
    EXPECT_FALSE(answer) << "the silent server answered";
}

TEST_F(HttpClientTest, AWaitingRequestTakesTheFirstSlotThatComesFree) {
    // Every slot but one is held by a silent server; the last request waits for the free one.
    for (size_t i = 1; i < HttpClient::kMaxTransfers; ++i)
        client.post(post(server.url("/slow")), [](const HttpResponse&) {});
    // Both need the single slot left free: the first echo takes it and the second has to wait
    // until that one is done.
    std::optional<HttpResponse> first, waiting;
    client.post(post(server.url("/echo")), [&](const HttpResponse& r) { first = r; });
    client.post(post(server.url("/echo")), [&](const HttpResponse& r) { waiting = r; });
    ASSERT_TRUE(awaitAnswer(queue, first, 2s));
    // The first echo's slot is free by now, so the time measured from here is how long the client
    // takes to start and finish the waiting request.
    const auto freed = std::chrono::steady_clock::now();
    ASSERT_TRUE(awaitAnswer(queue, waiting, 2s));
    // Not after the silent transfers' next poll round (a second).
    EXPECT_LT(std::chrono::steady_clock::now() - freed, 500ms);
    EXPECT_TRUE(waiting->ok());
}

TEST_F(HttpClientTest, EveryRequestIsAnsweredExactlyOnce) {
    // More requests than run side by side, of every outcome, some still open at shutdown.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/echo";
    // Success, server error, body over the default cap, refused connection and time-out, taken in
    // turn: request 7 is kind 7 % 5 = 2, the large body.
    const HttpRequest kinds[] = {post(server.url("/echo")), post(server.url("/fail")),
                                 post(server.url("/large")), post(refused),
                                 post(server.url("/trickle"), 100ms)};
    const size_t total = 4 * HttpClient::kMaxTransfers;
    std::vector<int> calls(total + 1, 0);
    for (size_t i = 0; i < total; ++i)
        client.post(kinds[i % std::size(kinds)], [&calls, i](const HttpResponse&) { ++calls[i]; });
    int slowCalls = 0;
    client.post(post(server.url("/slow")), [&](const HttpResponse&) { ++slowCalls; });

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Counts the requests called exactly once; one called twice has 2 and drops out of the count,
    // so a double answer cannot hide a missing one.
    auto answered = [&] { return std::count(calls.begin(), calls.begin() + total, 1); };
    while (answered() < static_cast<long>(total) && std::chrono::steady_clock::now() < deadline) {
        queue.runPending();
        std::this_thread::sleep_for(2ms);
    }
    // The slow request may still be held by the server at this point; shutdown has to answer it as
    // well.
    client.shutdown();
    queue.runPending();
    // A second drain runs anything the first one queued, so a late duplicate would show in the
    // counts below.
    queue.runPending();
    for (size_t i = 0; i < total; ++i) EXPECT_EQ(calls[i], 1) << "request " << i;
    EXPECT_EQ(slowCalls, 1);
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsInFlightAndAnswersEveryRequest) {
    Stalled stalled;
    stall(stalled);
    // The server would hold the answers for five seconds; shutdown must not wait for them.
    const auto start = std::chrono::steady_clock::now();
    client.shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    expectCancelled(stalled);

    std::optional<HttpResponse> late;
    // A request made after shutdown is neither lost nor sent: its answer still comes through the
    // queue, with an error text different from that of a cancelled one.
    client.post(post(server.url("/echo")), [&](const HttpResponse& r) { late = r; });
    ASSERT_TRUE(awaitAnswer(queue, late, 1s));
    EXPECT_EQ(late->error, "client shut down");
}

TEST_F(HttpClientTest, CancelAllAnswersEverythingAndKeepsTheClient) {
    Stalled stalled;
    stall(stalled);
    const auto start = std::chrono::steady_clock::now();
    client.cancelAll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // Checked before the queue is drained: one answer for each slot and one for the waiting
    // request must be there when cancelAll returns.
    EXPECT_EQ(queue.pending(), HttpClient::kMaxTransfers + 1) << "answers not posted on return";
    expectCancelled(stalled);

    // Dropping the connections does not wake the held handlers; releasing them frees the server to
    // take the next request.
    server.release();
    std::optional<HttpResponse> later;
    client.post(post(server.url("/echo")), [&](const HttpResponse& r) { later = r; });
    ASSERT_TRUE(awaitAnswer(queue, later));
    EXPECT_TRUE(later->ok());
}

}  // namespace
