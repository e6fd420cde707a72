// PageKit: small pieces the pages share: their texts and bitmap labels, the pop-in of a
// dialog, and the pages the item shop and the coin store return to.
#pragma once

#include <string>

#include "ZqScene.h"
#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

inline constexpr const char* kPageSmallFont = "font/Dfpopw5-32.fnt";
inline constexpr const char* kPageLargeFont = "font/Dfpopw5-64.fnt";

// printf-style formatting of a short text (a number or a frame name).
std::string pageText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A label of the pages' bitmap fonts, scaled and tinted. A font that is missing or cannot be
// used is told to the player (once a font) and ends the program, as a missing picture does; the
// caller gets null until the frame ends.
engine::Label* pageLabel(const std::string& text, const char* font, float scale,
                         engine::Color3B colour);

// The pop of a dialog coming in: scale to 1.2 in 0.05 s, to 1.0, 1.05 and 1.0 in 0.1 s each.
void popIn(engine::Node* node);

// The pages a shop or store page goes back to.
using PageClone = ZqScene* (*)();
PageClone mainPageClone();
PageClone shopPageClone();
PageClone slotPageClone();
PageClone selectPageClone();

// Registers clone (entered without a slide) as the back target of layer's page when the page
// being left is fromName, or any page for a null fromName; a null clone registers nothing.
void regBackNormal(engine::Layer* layer, PageClone clone, const char* fromName);

// Builds the page of clone and makes it replace the running page without a slide; does nothing
// for a null clone.
void replacePageNormal(PageClone clone);
