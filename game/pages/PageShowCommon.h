// What the slot page's files share besides the pages' kit (PageKit.h): the record and the
// effects that play only with the sound on.
#pragma once

#include <string>

#include "PageData.h"
#include "PageKit.h"
#include "engine/base/Color.h"
#include "engine/services/AudioEngine.h"

namespace page_show {

// The page's name in the coin ledger.
inline constexpr const char* kPage = "PageShow";

inline GameStateRecord* data() {
    return PageData::shareData();
}

// An effect, when the player has the sound on; its id (0 for none).
inline unsigned playEffect(const char* path) {
    if (!data()->soundOn) return 0;
    return engine::AudioEngine::instance().playEffect(path);
}

}  // namespace page_show
