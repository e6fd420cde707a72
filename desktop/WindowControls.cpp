// The window's icon and its full-screen keys.
#include "WindowControls.h"

#include <SDL2/SDL.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace desktop {

namespace {

SDL_Window* g_window = nullptr;

bool isFullScreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
           (key.keysym.mod & KMOD_ALT) != 0;
}

// An event watch sees every event as it is queued, before the host dispatches it: the host
// needs to know nothing of full screen, it only hears of the new size.
int watch(void*, SDL_Event* e) {
    if (e->type != SDL_KEYDOWN || !g_window || !isFullScreenKey(e->key)) return 0;
    const bool full = (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(g_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return 0;
}

}  // namespace

bool setWindowIcon(SDL_Window* window, const char* resource) {
    const std::string path = engine::FileUtils::instance().fullPathForFilename(resource);
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    if (path.empty() || !image->initWithPngFile(path)) {
        engine::logWrite(engine::LogPriority::Warn, "desktop",
                         std::string("no window icon: ") + resource);
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image->data(), image->width(), image->height(), 32,
                                           image->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

void addFullScreenKeys(SDL_Window* window) {
    g_window = window;
    SDL_AddEventWatch(watch, nullptr);
}

void removeFullScreenKeys() {
    SDL_DelEventWatch(watch, nullptr);
    g_window = nullptr;
}

}  // namespace desktop
