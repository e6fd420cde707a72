// The configuration server tool's HTTP loop against clients that try to hold it: slow and idle
// connections, a huge body, endless headers, and requests it does not serve.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DeskServer.h"

namespace {

using namespace std::chrono_literals;

// A client socket connected to the server.
class Client {
public:
    explicit Client(int port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Whether the server has answered (or closed) within `wait`.
    bool answered(std::chrono::milliseconds wait) {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, static_cast<int>(wait.count())) == 1;
    }
    // Everything the server sends until it closes, for at most 30 s.
    std::string reply() {
        std::string text;
        char buffer[4096];
        while (answered(30s)) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

private:
    int fd_;
    bool connected_ = false;
};

std::string post(const std::string& body) {
    return "POST /config HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string statusLine(const std::string& reply) {
    return reply.substr(0, reply.find("\r\n"));
}

class DeskServerTest : public ::testing::Test {
protected:
    // Small limits, so that the tests reach them quickly.
    static DeskServer::Limits limits() {
        DeskServer::Limits l;
        l.maxConnections = 16;
        l.requestTimeout = 1500ms;
        return l;
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.listen("127.0.0.1", 0, &error)) << error;
        thread_ = std::thread([this] { server_.run(); });
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
    }

    std::string exchange(const std::string& request) {
        Client client(server_.port());
        EXPECT_TRUE(client.connected());
        client.send(request);
        return client.reply();
    }

    // What the handler was given, "path body" a request.
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

    std::mutex mutex_;
    std::vector<std::string> bodies_;
    DeskServer server_{[this](const DeskServer::Request& request) {
                           std::lock_guard lock(mutex_);
                           bodies_.push_back(request.path + " " + request.body);
                           DeskServer::Response response;
                           response.body = "server_ad=true\n";
                           return response;
                       },
                       limits()};
    std::thread thread_;
};

TEST_F(DeskServerTest, AnswersAPostWithTheHandlersReply) {
    const std::string reply = exchange(post("app_id=org.tarvolo.game&zq_major=2"));
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK");
    EXPECT_NE(reply.find("\r\nContent-Length: 15\r\n"), std::string::npos) << reply;
    EXPECT_TRUE(reply.ends_with("\r\n\r\nserver_ad=true\n")) << reply;
    EXPECT_EQ(bodies(), std::vector<std::string>{"/config app_id=org.tarvolo.game&zq_major=2"});
}

TEST_F(DeskServerTest, RequestsItDoesNotServeAreRefusedBeforeTheirBody) {
    const std::string head = "POST /config HTTP/1.1\r\n";
    std::string manyHeaders = head;
    for (int i = 0; i < 101; ++i) manyHeaders += "X-Header-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        // Refused on its length alone: none of the gigabyte is sent, let alone buffered.
        {"a gigabyte body", head + "Content-Length: 1073741824\r\n\r\n",
         "HTTP/1.1 413 Content Too Large"},
        {"a body without a length", head + "Transfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 411 Length Required"},
        {"two lengths", head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         "HTTP/1.1 400 Bad Request"},
        {"more header lines than the cap", manyHeaders + "\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"not HTTP", "hello\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a GET", "GET /config HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusLine(exchange(c.request)), c.status) << c.name;
    }
    EXPECT_TRUE(bodies().empty());
}

// Headers that never end are cut off at the cap: a million of them were once all taken in.
TEST_F(DeskServerTest, EndlessHeadersAreCutOffAtTheCap) {
    Client client(server_.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send("POST /config HTTP/1.1\r\n"));
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "X-Endless: " + std::to_string(i) + "\r\n";
    size_t sent = 0;
    while (sent < (8u << 20) && !client.answered(10ms) && client.send(lines)) sent += lines.size();
    EXPECT_LT(sent, 1u << 20) << "the server kept reading headers";
    EXPECT_EQ(statusLine(client.reply()), "HTTP/1.1 431 Request Header Fields Too Large");
}

// Connections that trickle a byte now and then, or send nothing, hold neither the server nor
// its other clients: past the cap the oldest make room, and each is cut off at the time-out.
TEST_F(DeskServerTest, SlowAndIdleClientsDoNotStarveTheOthers) {
    std::vector<std::unique_ptr<Client>> slow, idle;
    for (int i = 0; i < 60; ++i) {
        slow.push_back(std::make_unique<Client>(server_.port()));
        slow.back()->send("P");
    }
    for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<Client>(server_.port()));

    EXPECT_EQ(statusLine(exchange(post("a=1"))), "HTTP/1.1 200 OK");

    // A client that keeps sending a byte at a time is answered 408 at the time-out, however
    // long it would go on.
    Client trickle(server_.port());
    const std::string request = post("a=1");
    std::string reply;
    for (size_t i = 0; i < request.size() && reply.empty(); ++i) {
        trickle.send(request.substr(i, 1));
        if (trickle.answered(200ms)) reply = trickle.reply();
    }
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 408 Request Timeout");
    EXPECT_EQ(bodies().size(), 1u);
}

// A page of another origin reads the replies only when the server allows that origin; its
// preflight is answered then, refused otherwise.
TEST_F(DeskServerTest, CrossOriginPagesAreLetInOnlyWhenAllowed) {
    const std::string preflight =
        "OPTIONS /config HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: http://127.0.0.1:8080\r\n"
        "Access-Control-Request-Method: POST\r\n\r\n";
    struct Case {
        std::string origin;
        const char* preflightStatus;
        const char* allowHeader;  // nullptr: none
    };
    const Case cases[] = {
        {"", "HTTP/1.1 405 Method Not Allowed", nullptr},
        {"*", "HTTP/1.1 204 No Content", "\r\nAccess-Control-Allow-Origin: *\r\n"},
        {"http://127.0.0.1:8080", "HTTP/1.1 204 No Content",
         "\r\nAccess-Control-Allow-Origin: http://127.0.0.1:8080\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("allowed origin \"" + c.origin + "\"");
        // A server of its own: the origin is set before it runs.
        DeskServer server(
            [](const DeskServer::Request&) {
                DeskServer::Response response;
                response.body = "server_ad=true\n";
                return response;
            },
            limits());
        server.setAllowedOrigin(c.origin);
        std::string error;
        ASSERT_TRUE(server.listen("127.0.0.1", 0, &error)) << error;
        std::thread running([&server] { server.run(); });
        const auto exchange = [&server](const std::string& request) {
            Client client(server.port());
            EXPECT_TRUE(client.connected());
            client.send(request);
            return client.reply();
        };
        const std::string options = exchange(preflight);
        EXPECT_EQ(statusLine(options), c.preflightStatus);
        const std::string reply = exchange(post("app_id=x"));
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK");
        EXPECT_TRUE(reply.ends_with("\r\n\r\nserver_ad=true\n")) << reply;
        if (c.allowHeader) {
            EXPECT_NE(options.find(c.allowHeader), std::string::npos) << options;
            EXPECT_NE(reply.find(c.allowHeader), std::string::npos) << reply;
            EXPECT_NE(options.find("\r\nAccess-Control-Allow-Methods: POST, OPTIONS\r\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(reply.find("Access-Control-"), std::string::npos) << reply;
        }
        server.stop();
        running.join();
    }
}

}  // namespace
