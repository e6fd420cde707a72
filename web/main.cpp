// The browser program: the game on the page's canvas. The page (index.html) loads it once this
// tab holds the game's lock, with the title page's resources; main() loads the saves from
// IndexedDB and launches the game when they are in, while the page loads the other resources. The
// browser runs the frames after main() has returned, so the host and the application live as long
// as the page.
//
//   tarvolo [--replay FILE]
//
// --replay plays back a session log that the page put into its file system (index.html
// fetches it for ?replay=NAME, with every resource before the start), in a new data folder of
// its own that is not mirrored, at the log's frame size and on its clock, as the desktop
// program's --replay does. When it stops, the page gets the outcome as Module.replayResult and
// through Module.onReplayEnded(result), if the page set it: { matched, frames, message,
// screenshot }, matched when the session ended as recorded, the screenshot the last frame as
// PNG bytes.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/host/ApplicationFactory.h"
#include "engine/host/BrowserHost.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SaveSync.h"
#include "engine/services/SessionLog.h"

namespace {

// The data folder, mirrored into the page's IndexedDB.
constexpr const char* kSaves = "/saves/";
// A replay's data folder and its last frame, in memory only: a replay touches no save.
constexpr const char* kReplayData = "/replay-data/";
constexpr const char* kReplayFrame = "/replay-last.png";

engine::BrowserHost host;
std::unique_ptr<engine::Application> app;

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

void launch(engine::HostOptions options) {
    if (!host.open(options)) {
        std::fprintf(stderr, "tarvolo: cannot open WebGL on the page\n");
        return;
    }
    app = engine::createApplication();
    if (app) host.run(*app);
}

void launchGame(bool savesLoaded) {
    engine::HostOptions options;
    // The player answers the game's boxes in the frame, as in the desktop window.
    options.dialogs = true;
    if (!savesLoaded) {
        engine::MessageBox::show("",
                                 "This browser's storage could not be read: the saved game is "
                                 "left as it was, and what is played now is not kept. Reload "
                                 "the page to try again.");
    }
    launch(options);
}

int replay(const char* file) {
    engine::SessionLog& log = engine::SessionLog::instance();
    std::filesystem::create_directories(kReplayData);
    engine::FileUtils::instance().setWritablePath(kReplayData);
    std::string error;
    if (!log.replay(file, &error)) {
        std::fprintf(stderr, "tarvolo: %s\n", error.c_str());
        reportReplay(0, 0, error.c_str(), kReplayFrame);
        return 1;
    }
    engine::HostOptions options;
    options.frameSize = log.frameSize();
    // Boxes take touches where they are drawn: the replay draws them as the session did.
    options.dialogs = log.dialogsInFrame();
    options.screenshotPath = kReplayFrame;
    host.setStopHandler(replayEnded);
    launch(options);
    return 0;
}

}  // namespace

// The page's report that the second pack of resources is in the file system.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvolo_pages_arrived() {
    engine::FileUtils::instance().resourcesArrived();
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--replay") return replay(argv[2]);
    if (argc > 1) {
        std::fprintf(stderr, "tarvolo: bad argument \"%s\"\n", argv[1]);
        return 2;
    }
    // The title page's resources are here; the other pages' come while it runs.
    engine::FileUtils::instance().expectLateResources();
    engine::FileUtils::instance().setWritablePath(kSaves);
    engine::SaveSync::instance().load(kSaves, launchGame);
    return 0;
}
