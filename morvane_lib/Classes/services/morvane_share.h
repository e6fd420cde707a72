// Screen capture and sharing.
//
// zq_screen_image() and zq_screen_sprite() read the current frame from the frame buffer (top
// row first); the pages use the sprite as a frozen backdrop under an overlay page. Sharing
// saves a screenshot as "share.png" (RGB, no alpha) in the path the platform gives and opens
// the platform's share sheet with the fixed message "Check out <game> on Google Play! <link>",
// whatever text the caller passes. The game name and store link are registered once at start
// (the application's configuration call-back) and also serve the rate prompt. Main thread
// only: the frame buffer is read on the rendering thread, which is the main thread.
#pragma once

#include <string>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// Registers the game name and store link; a link to the other platform's app store is
// reported ("ERROR") but kept.
void zq_set_share_url_android(const std::string& gameName, const std::string& storeAddress);
// No store of the other platform here: does nothing.
void zq_set_share_url_iphone(const std::string& gameName, const std::string& storeAddress);
const std::string& zq_get_share_url();
const std::string& zq_get_share_game_name();
// The share message, rebuilt from the registered texts; when either is missing a message box
// says so and the previous message comes back unchanged.
std::string zq_get_share_msg();

// Share `image` with the share message; `text` is not used (the message is fixed).
void zq_share_image_utf8(const char* text, engine::Image* image);
void zq_share_image_gbk(const char* text, engine::Image* image);
// Capture the screen and share it; a null text counts as empty.
void zq_share_screen_utf8(const char* text);
void zq_share_screen_gbk(const char* text);
// Saves image (RGB) at the platform's path for "share.png" and opens the share sheet with
// message; without a path, or when the picture cannot be saved, the sheet gets no picture.
void zq_platform_share_image(const std::string& message, engine::Image* image);

// The frame is zq_screen_winsize() pixels (morvane_layout.h).
// The current frame, autoreleased; null when nothing is drawn (no renderer).
engine::Image* zq_screen_image();
// The current frame as a sprite covering the design view, autoreleased; null as above.
engine::Sprite* zq_screen_sprite();
