// The browser program: the game on the page's canvas. The page (index.html) loads it; the
// browser runs the frames after main() has returned, so the host and the application live
// as long as the page.
//
//   tarvolo [--replay FILE]
//
// --replay plays back a session log that the page put into its file system (index.html
// fetches it for ?replay=NAME), in a new data folder of its own, at the log's frame size and on
// its clock, as the desktop program's --replay does. When it stops, the page gets the outcome
// as Module.replayResult and through Module.onReplayEnded(result), if the page set it:
// { matched, frames, message, screenshot }, matched when the session ended as recorded, the
// screenshot the last frame as PNG bytes.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/host/ApplicationFactory.h"
#include "engine/host/BrowserHost.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SessionLog.h"

namespace {

constexpr const char* kReplayData = "/replay-data/";
constexpr const char* kReplayFrame = "/replay-last.png";

// clang-format off
EM_JS(void, reportReplay, (int matched, double frames, const char* message, const char* frame), {
    var result = {matched: matched !== 0, frames: frames, message: UTF8ToString(message),
                  screenshot: null};
    try {
        result.screenshot = FS.readFile(UTF8ToString(frame));
    } catch (e) {
        // No frame was drawn: the log stopped before its first.
    }
    Module.replayResult = result;
    if (Module.onReplayEnded) Module.onReplayEnded(result);
});
// clang-format on

void replayEnded() {
    const engine::SessionLog& log = engine::SessionLog::instance();
    const std::string& failure = log.failure();
    const bool matched = failure.empty() && log.finished();
    const std::string message = matched           ? "the session ended as recorded"
                                : failure.empty() ? "the game ended before the log"
                                                  : failure;
    reportReplay(matched, static_cast<double>(log.frames()), message.c_str(), kReplayFrame);
}

}  // namespace

int main(int argc, char** argv) {
    static engine::BrowserHost host;
    static std::unique_ptr<engine::Application> app;
    engine::HostOptions options;
    if (argc == 3 && std::string(argv[1]) == "--replay") {
        engine::SessionLog& log = engine::SessionLog::instance();
        std::filesystem::create_directories(kReplayData);
        engine::FileUtils::instance().setWritablePath(kReplayData);
        std::string error;
        if (!log.replay(argv[2], &error)) {
            std::fprintf(stderr, "tarvolo: %s\n", error.c_str());
            reportReplay(0, 0, error.c_str(), kReplayFrame);
            return 1;
        }
        options.frameSize = log.frameSize();
        options.screenshotPath = kReplayFrame;
        host.setStopHandler(replayEnded);
    } else if (argc > 1) {
        std::fprintf(stderr, "tarvolo: bad argument \"%s\"\n", argv[1]);
        return 2;
    }
    if (!host.open(options)) {
        std::fprintf(stderr, "tarvolo: cannot open WebGL on the page\n");
        return 1;
    }
    app = engine::createApplication();
    if (!app) return 1;
    return host.run(*app);
}
