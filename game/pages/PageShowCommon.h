// What the slot page's files share: sheet and font names, the greys of the disabled page, and
// small helpers for texts and sounds.
#pragma once

#include <string>

#include "PageData.h"
#include "PageKit.h"
#include "engine/base/Color.h"
#include "engine/services/AudioEngine.h"

namespace page_show {

// The page's name in the coin ledger.
inline constexpr const char* kPage = "PageShow";
inline constexpr const char* kShowSheet = "show.plist";
inline constexpr const char* kLineSheet = "line.plist";
inline constexpr const char* kFlyingSheet = "game/flying.plist";
inline constexpr const char* kPageSheet = "page_1.plist";
inline constexpr const char* kSmallFont = "font/Dfpopw5-32.fnt";
inline constexpr const char* kLargeFont = "font/Dfpopw5-64.fnt";
inline constexpr engine::Color3B kGrey{127, 127, 127};
inline constexpr engine::Color3B kWhite{255, 255, 255};

inline GameStateRecord* data() {
    return PageData::shareData();
}

// An effect, when the player has the sound on; its id (0 for none).
inline unsigned playEffect(const char* path) {
    if (!data()->soundOn) return 0;
    return engine::AudioEngine::instance().playEffect(path);
}

}  // namespace page_show
