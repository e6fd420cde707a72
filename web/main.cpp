// The browser program: the game on the page's canvas. The page (index.html) loads it; the
// browser runs the frames after main() has returned, so the host and the application live
// as long as the page.
#include <cstdio>
#include <memory>

#include "engine/host/ApplicationFactory.h"
#include "engine/host/BrowserHost.h"

int main() {
    static engine::BrowserHost host;
    static std::unique_ptr<engine::Application> app;
    if (!host.open(engine::HostOptions{})) {
        std::fprintf(stderr, "tarvolo: cannot open WebGL on the page\n");
        return 1;
    }
    app = engine::createApplication();
    if (!app) return 1;
    return host.run(*app);
}
