// PageKit: small pieces the pages share: the names of their art (PageNames.h), their texts and
// bitmap labels, the unlock and buy buttons of the two lists that sell (the item shop, the
// select page), the sparkle over a button and the pop-in of a panel. It knows no page: the ways
// between pages are PageRoutes.h.
#pragma once

#include <functional>
#include <string>

#include "PageNames.h"
#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

// printf-style formatting of a short text (a number or a frame name).
std::string pageText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A label of the pages' bitmap fonts, scaled and tinted. A font that is missing or cannot be
// used is told to the player (once a font) and ends the program, as a missing picture does; the
// caller gets null until the frame ends.
engine::Label* pageLabel(const std::string& text, const char* font, float scale,
                         engine::Color3B colour);

// The OK of an unlock dialog (the item shop's, the select page's): unlocks for price coins
// (unlocked and rewarded set, the coins booked under page's name, saved) and returns true; or,
// short of coins, opens the coin store by openStore when the platform sells coins, else says
// how to get them, and returns false with nothing changed.
bool unlockInDialog(int& unlocked, int& rewarded, int price, const char* page,
                    const std::function<void()>& openStore);

// The buy button of a list (the item shop's, the select page's): one more use or play for
// price coins (count raised, the coins booked under page's name, saved) and returns true; or,
// when the thing is locked, opens its unlock dialog by openUnlock, or, short of coins, opens
// the coin store by openStore when the platform sells coins, and returns false with nothing
// changed.
bool buyOneInList(int unlocked, int& count, int price, const char* page,
                  const std::function<void()>& openUnlock, const std::function<void()>& openStore);

// How far the unlock dialogs of the select page and the item shop stand below the screen's
// centre: their ribbon then clears the page's own title ribbon, which stands high above the
// list, on every screen shape.
inline constexpr float kUnlockDialogDrop = 60;

// Scales the label down (never up) until it is at most `width` wide on its parent: a long
// number keeps to the plate or card drawn for it.
void fitWidth(engine::Label* label, float width);

// A star that grows, turns and fades over the button on page (the coin bar's, the time
// button's), its height drawn from lowY up to a sixth of the button's, then removes page's
// child tagged tag.
void sparkleOver(engine::Node* page, engine::Node* button, float lowY, int tag);

// The pop of a dialog coming in: scale to 1.2 in 0.05 s, to 1.0, 1.05 and 1.0 in 0.1 s each.
void popIn(engine::Node* node);
