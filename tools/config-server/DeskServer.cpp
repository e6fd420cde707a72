// The configuration server's HTTP loop: non-blocking sockets under one poll().
#include "DeskServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string addressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                  sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
                  sizeof text);
    }
    return text;
}

DeskServer::Response status(int code) {
    DeskServer::Response r;
    r.status = code;
    r.body = std::to_string(code) + " " + reason(code) + "\n";
    return r;
}

}  // namespace

struct DeskServer::Connection {
    int fd = -1;
    std::string remote;
    Clock::time_point deadline;
    std::string in;      // what the client sent, the head and as much of the body as counts
    size_t headEnd = 0;  // where the body starts, once the head is whole
    size_t bodyLength = 0;
    std::string path;
    std::string out;  // the answer, once there is one
    size_t sent = 0;
    bool answering = false;
    // Sent whole: what the client still sends is read and dropped until it closes, so that it
    // reads the answer instead of a reset.
    bool draining = false;
};

DeskServer::DeskServer(Handler handler, Limits limits)
    : handler_(std::move(handler)), limits_(limits) {
    if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
}

DeskServer::~DeskServer() {
    for (auto& c : connections_) ::close(c->fd);
    if (listener_ >= 0) ::close(listener_);
    for (int fd : wake_) {
        if (fd >= 0) ::close(fd);
    }
}

bool DeskServer::listen(const std::string& host, int port, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int e = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); e != 0) {
        *error = host + ": " + gai_strerror(e);
        return false;
    }
    std::string why = "no address";
    for (addrinfo* a = found; a && listener_ < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listener_ = fd;
        } else {
            why = std::strerror(errno);
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (listener_ < 0) {
        *error = "cannot listen on " + host + ":" + service + ": " + why;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                          : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
    return true;
}

void DeskServer::stop() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
}

void DeskServer::run() {
    std::vector<pollfd> polled;
    for (;;) {
        polled.assign({{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
        Clock::time_point next = Clock::time_point::max();
        for (const auto& c : connections_) {
            const bool writing = c->answering && !c->draining;
            polled.push_back({c->fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0});
            next = std::min(next, c->deadline);
        }
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
            timeout = static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 60000));
        }
        if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) return;
        if (polled[0].revents) return;

        const Clock::time_point now = Clock::now();
        for (size_t i = 0; i < connections_.size(); ++i) {
            Connection& c = *connections_[i];
            const short events = polled[i + 2].revents;
            bool open = true;
            if (events & (POLLERR | POLLNVAL)) {
                open = false;
            } else if (c.draining) {
                open = !(events & (POLLIN | POLLHUP)) || drain(c);
            } else if (c.answering) {
                open = !(events & (POLLOUT | POLLHUP)) || write(c);
            } else if (events & (POLLIN | POLLHUP)) {
                open = read(c);
            }
            if (open && now >= c.deadline) {
                // One try at telling a client this slow: it is not waited for again.
                if (!c.answering) {
                    answer(c, status(408));
                    write(c);
                }
                open = false;
            }
            if (!open) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        std::erase_if(connections_, [](const auto& c) { return c->fd < 0; });
        if (polled[1].revents & POLLIN) accept();
    }
}

void DeskServer::accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // none waiting (or a client that left already)
        if (connections_.size() >= limits_.maxConnections) {
            // The oldest has had the longest to send its request: it makes room.
            ::close(connections_.front()->fd);
            connections_.erase(connections_.begin());
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->remote = addressOf(address);
        c->deadline = Clock::now() + limits_.requestTimeout;
        connections_.push_back(std::move(c));
    }
}

bool DeskServer::read(Connection& c) {
    char buffer[16 << 10];
    for (;;) {
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) return false;  // the client left before its request was whole
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (c.headEnd == 0) {
            const size_t from = c.in.size() < 3 ? 0 : c.in.size() - 3;
            c.in.append(buffer, static_cast<size_t>(n));
            const size_t end = c.in.find("\r\n\r\n", from);
            if (end == std::string::npos) {
                if (c.in.size() > limits_.maxHeaderBytes) {
                    answer(c, status(431));
                    return true;
                }
                continue;
            }
            parseHead(c, end + 4);
            if (c.answering) return true;
        } else {
            // Never more than the length the head announced, which the cap bounds.
            const size_t want = c.headEnd + c.bodyLength - c.in.size();
            c.in.append(buffer, std::min(static_cast<size_t>(n), want));
        }
        if (c.in.size() >= c.headEnd + c.bodyLength) {
            Request request;
            request.remoteAddress = c.remote;
            request.path = c.path;
            request.body = c.in.substr(c.headEnd, c.bodyLength);
            answer(c, handler_(request));
            return true;
        }
    }
}

void DeskServer::parseHead(Connection& c, size_t headEnd) {
    c.headEnd = headEnd;
    if (headEnd > limits_.maxHeaderBytes) return answer(c, status(431));
    const std::string_view head(c.in.data(), headEnd - 4);
    size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const size_t s1 = requestLine.find(' ');
    const size_t s2 = s1 == std::string_view::npos ? s1 : requestLine.find(' ', s1 + 1);
    if (s2 == std::string_view::npos || !requestLine.substr(s2 + 1).starts_with("HTTP/1."))
        return answer(c, status(400));
    const std::string_view method = requestLine.substr(0, s1);
    c.path = requestLine.substr(s1 + 1, s2 - s1 - 1);

    size_t headers = 0;
    bool lengthGiven = false;
    while (lineEnd != std::string_view::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line = head.substr(start, lineEnd - start);
        if (++headers > limits_.maxHeaders) return answer(c, status(431));
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return answer(c, status(400));
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "transfer-encoding")) return answer(c, status(411));
        if (equalsIgnoringCase(name, "content-length")) {
            size_t length = 0;
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec != std::errc() || end != value.data() + value.size() ||
                (lengthGiven && length != c.bodyLength))
                return answer(c, status(400));
            lengthGiven = true;
            c.bodyLength = length;
        }
    }
    if (method == "OPTIONS" && !allowedOrigin_.empty()) return answer(c, status(204));
    if (method != "POST") return answer(c, status(405));
    if (c.bodyLength > limits_.maxBodyBytes) return answer(c, status(413));
    // Bytes past the announced body are not the request's.
    if (c.in.size() > headEnd + c.bodyLength) c.in.resize(headEnd + c.bodyLength);
}

void DeskServer::answer(Connection& c, const Response& response) {
    c.answering = true;
    std::string cors;
    if (!allowedOrigin_.empty()) {
        cors = "\r\nAccess-Control-Allow-Origin: " + allowedOrigin_ +
               "\r\nAccess-Control-Allow-Methods: POST, OPTIONS"
               "\r\nAccess-Control-Allow-Headers: Content-Type";
        if (allowedOrigin_ != "*") cors += "\r\nVary: Origin";
    }
    c.out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
            "\r\nContent-Type: " + response.contentType +
            "\r\nContent-Length: " + std::to_string(response.body.size()) + cors +
            "\r\nConnection: close\r\n\r\n" + response.body;
    c.sent = 0;
    c.in.clear();
    c.in.shrink_to_fit();
    // A fresh window to take the answer, so that one that came late is still delivered.
    c.deadline = Clock::now() + limits_.requestTimeout;
}

bool DeskServer::write(Connection& c) {
    while (c.sent < c.out.size()) {
        const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += static_cast<size_t>(n);
    }
    shutdown(c.fd, SHUT_WR);
    c.draining = true;
    return true;
}

bool DeskServer::drain(Connection& c) {
    char buffer[16 << 10];
    for (;;) {
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
}
