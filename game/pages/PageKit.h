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

// A label of the pages' bitmap fonts, scaled and tinted; null (logged by the engine) when the
// font is missing.
engine::Label* pageLabel(const std::string& text, const char* font, float scale,
                         engine::Color3B colour);

// How far the unlock dialogs of the select page and the item shop stand below the screen's
// centre: their ribbon then clears the page's own title ribbon, which stands high above the
// list, on every screen shape.
inline constexpr float kUnlockDialogDrop = 60;

// Scales the label down (never up) until it is at most `width` wide on its parent: a long
// number keeps to the plate or card drawn for it.
void fitWidth(engine::Label* label, float width);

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
