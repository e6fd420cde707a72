// What the desktop window adds to the game: its icon, and full screen on F11 or Alt+Enter.
// The window host keeps the design-resolution policy when the window changes size, so the
// game fills a full screen the way it fills a resized window.
#pragma once

struct SDL_Window;

namespace desktop {

// Sets the window's icon from a PNG resource; false (logged) when it cannot be read.
bool setWindowIcon(SDL_Window* window, const char* resource);
// Watches the window's key presses for F11 and Alt+Enter until removeFullScreenKeys().
void addFullScreenKeys(SDL_Window* window);
void removeFullScreenKeys();

}  // namespace desktop
