// PageNames: the names of the pictures, fonts and greys the pages share, so that each is
// written once: the sprite sheets (with their design positions), the two bitmap fonts, and the
// two greys of the game's art.
#pragma once

#include "engine/base/Color.h"

// Sheets every page may use.
inline constexpr const char* kShowSheet = "show.plist";
inline constexpr const char* kLineSheet = "line.plist";
inline constexpr const char* kFlyingSheet = "game/flying.plist";
inline constexpr const char* kPageSheet = "page_1.plist";
inline constexpr const char* kFrameSheet = "kuang.plist";
inline constexpr const char* kMiniGameSheet = "minigame.plist";
// Sheets of one page each.
inline constexpr const char* kTitleSheet = "peginPage.plist";
inline constexpr const char* kHelpSheet = "help.plist";
inline constexpr const char* kChestSheet = "game/chest.plist";
inline constexpr const char* kCardsSheet = "game/poker.plist";
inline constexpr const char* kJigsawSheet = "game/jigsaw.plist";
inline constexpr const char* kWheelSheet = "game/bigWheel.plist";
inline constexpr const char* kQuizSheet = "game/shuanshi.plist";

inline constexpr const char* kPageSmallFont = "font/Dfpopw5-32.fnt";
inline constexpr const char* kPageLargeFont = "font/Dfpopw5-64.fnt";

// A button that takes no touch: the time button while it counts down, a closed city, the spent
// tries of a mini-game, the slot page's controls under a dialog.
inline constexpr engine::Color3B kOffGrey{127, 127, 127};
// One step lighter: the frozen picture under the item shop and the coin store, and the help
// pages' step button that leads nowhere.
inline constexpr engine::Color3B kDimGrey{128, 128, 128};
