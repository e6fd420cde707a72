// Texts of the mini-game pages: printf-formatted short strings and bitmap-font labels.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Label.h"

inline constexpr const char* kSmallFont = "font/Dfpopw5-32.fnt";
inline constexpr const char* kLargeFont = "font/Dfpopw5-64.fnt";

// Up to 31 characters: counters, prices and prizes.
std::string page_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A label in one of the bitmap fonts, scaled and tinted; null (logged by the engine) when the
// font is missing, so callers add it only when it exists.
engine::Label* page_label(const std::string& text, const char* font, float scale,
                          engine::Color3B colour);
