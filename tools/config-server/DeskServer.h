// DeskServer: the small HTTP/1.1 server of the configuration server tool.
//
// One thread, one poll() loop, no keep-alive: each connection carries one request and is closed
// once it is answered (what the client still sends then is read and dropped, so that it gets
// the answer rather than a reset). Clients cannot hold it or its memory, whoever runs it and
// wherever:
//   - a request (its line, headers and body) must arrive within Limits::requestTimeout of the
//     connection, and its answer must leave within the same time, so a client that trickles a
//     byte now and then is cut off (408) like a silent one;
//   - at most Limits::maxConnections are open; a new one beyond that takes the place of the
//     oldest, so idle connections cannot lock everyone else out;
//   - the request line and headers may take Limits::maxHeaderBytes in all and hold at most
//     Limits::maxHeaders lines (431 past either);
//   - a body is read only when its Content-Length is at most Limits::maxBodyBytes (413 before
//     any of it is read); a body without a length (chunked) is refused with 411.
// Only POST is answered by the handler; another method gets 405.
//
// CORS (setAllowedOrigin): for a game page of another origin (the browser build) every answer
// says that pages of that origin ("*": any) may read it, and a preflight (OPTIONS) is answered
// 204 with the method and header the game's POST uses. Without it, OPTIONS gets 405 too.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DeskServer {
public:
    struct Limits {
        size_t maxConnections = 64;
        std::chrono::milliseconds requestTimeout{10000};
        size_t maxHeaderBytes = 16 << 10;
        size_t maxHeaders = 100;
        size_t maxBodyBytes = 64 << 10;
    };
    struct Request {
        std::string remoteAddress;
        std::string path;
        std::string body;
    };
    struct Response {
        int status = 200;
        std::string contentType = "text/plain; charset=utf-8";
        std::string body;
    };
    using Handler = std::function<Response(const Request&)>;

    DeskServer(Handler handler, Limits limits);
    ~DeskServer();
    DeskServer(const DeskServer&) = delete;
    DeskServer& operator=(const DeskServer&) = delete;

    // Before run(): the origin whose pages may read the answers; empty (the default): none.
    void setAllowedOrigin(std::string origin) { allowedOrigin_ = std::move(origin); }
    // Listens on host:port (port 0: one the system picks, see port()). False, with the reason.
    bool listen(const std::string& host, int port, std::string* error);
    int port() const { return port_; }
    // Serves until stop(). The handler runs on this thread.
    void run();
    // Any thread: run() returns soon after, closing every connection.
    void stop();

private:
    struct Connection;

    void accept();
    // Reads what the client sent; false once the connection is done with.
    bool read(Connection& c);
    // Parses the head once it is whole; sets the answer of a bad one.
    void parseHead(Connection& c, size_t headEnd);
    void answer(Connection& c, const Response& response);
    // Sends what the socket takes of the answer; once it is all out, reads to the client's end.
    bool write(Connection& c);
    bool drain(Connection& c);

    Handler handler_;
    Limits limits_;
    std::string allowedOrigin_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};  // stop() writes to [1], the loop polls [0]
    std::vector<std::unique_ptr<Connection>> connections_;  // oldest first
};
