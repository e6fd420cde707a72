// The browser program: the game on the page's canvas. The page (index.html) loads it once this
// tab holds the game's lock, with the title page's resources; main() loads the saves from
// IndexedDB and launches the game when they are in, while the page loads the other resources. The
// browser runs the frames after main() has returned, so the host and the application live as long
// as the page.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "engine/host/ApplicationFactory.h"
#include "engine/host/BrowserHost.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SaveSync.h"

namespace {

// The data folder, mirrored into the page's IndexedDB.
constexpr const char* kSaves = "/saves/";

engine::BrowserHost host;
std::unique_ptr<engine::Application> app;

void launch(bool savesLoaded) {
    engine::HostOptions options;
    // The player answers the game's boxes in the frame, as in the desktop window.
    options.dialogs = true;
    if (!host.open(options)) {
        std::fprintf(stderr, "tarvolo: cannot open WebGL on the page\n");
        return;
    }
    if (!savesLoaded) {
        engine::MessageBox::show("",
                                 "This browser's storage could not be read: the saved game is "
                                 "left as it was, and what is played now is not kept. Reload "
                                 "the page to try again.");
    }
    app = engine::createApplication();
    if (app) host.run(*app);
}

}  // namespace

// The page's report that the second pack of resources is in the file system.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvolo_pages_arrived() {
    engine::FileUtils::instance().resourcesArrived();
}

int main() {
    // The title page's resources are here; the other pages' come while it runs.
    engine::FileUtils::instance().expectLateResources();
    engine::FileUtils::instance().setWritablePath(kSaves);
    engine::SaveSync::instance().load(kSaves, launch);
    return 0;
}
