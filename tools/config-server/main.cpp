// config-server: the maker's configuration server, for running the game against on a desk.
//
//     config-server --config FILE [--host 127.0.0.1] [--port 8642] [--cors ORIGIN]
//
// --cors lets pages of ORIGIN ("*": any, or e.g. http://127.0.0.1:8080) read the replies: the
// browser build's page posts from its own origin, which is not the server's.
// Answers every POST with the reply built from FILE (ConfigReply.h), read anew for each
// request so that edits apply to the game's next request, and prints each request's fields
// on one line. The game posts to it when started with
//     TARVOLO_CONFIG_SERVER=http://127.0.0.1:8642/config
// or when built with that address (TARVOLO_CONFIG_SERVER_URL). It binds to loopback unless
// told otherwise; wherever it listens, no client can hold it or its memory (DeskServer.h).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "ConfigReply.h"
#include "DeskServer.h"

namespace {

int usage() {
    std::cerr
        << "usage: config-server --config FILE [--host ADDRESS] [--port PORT] [--cors ORIGIN]\n";
    return 2;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string config, host = "127.0.0.1", cors;
    int port = 8642;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--config") {
            config = argv[++i];
        } else if (arg == "--host") {
            host = argv[++i];
        } else if (arg == "--port") {
            port = std::atoi(argv[++i]);
        } else if (arg == "--cors") {
            cors = argv[++i];
        } else {
            return usage();
        }
    }
    if (config.empty() || port <= 0 || port > 65535) return usage();

    DeskServer server(
        [&](const DeskServer::Request& req) {
            DeskServer::Response res;
            std::ifstream file(config);
            if (!file) {
                std::cerr << timestamp() << " cannot read " << config << ": answering 503\n";
                res.status = 503;
                return res;
            }
            const ConfigReply reply = buildConfigReply(file);
            for (const auto& warning : reply.warnings)
                std::cerr << config << ": " << warning << "\n";
            std::cout << timestamp() << " " << req.remoteAddress << " " << req.path;
            for (const auto& [key, value] : parseFormBody(req.body)) {
                std::cout << " " << key << "=" << value;
            }
            std::cout << std::endl;
            res.body = reply.body;
            return res;
        },
        DeskServer::Limits{});
    // An origin is one token: a line break in it would start a header of its own.
    if (std::any_of(cors.begin(), cors.end(),
                    [](unsigned char ch) { return ch <= 0x20 || ch == 0x7F; }))
        return usage();
    server.setAllowedOrigin(cors);
    std::string error;
    if (!server.listen(host, port, &error)) {
        std::cerr << "config-server: " << error << "\n";
        return 1;
    }
    std::cout << "config-server: answering from " << config << " on http://" << host << ":" << port
              << "/config" << std::endl;
    server.run();
    return 0;
}
