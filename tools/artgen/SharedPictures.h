// Pictures that several sheets share: backgrounds, the dialog frame, the close and OK buttons,
// the coin, the chest, the prize wheel and the item and mini-game icons. A frame name that
// stands in two sheets is made by one function here, so both sheets hold the same picture
// with the same trim data.
#pragma once

#include "Layout.h"

namespace artgen {

// A full-screen velvet background: a radial glow of `light` in `dark`, a faint diamond
// pattern, scattered bokeh lights and a vignette.
void casinoBackground(cairo_t* cr, double w, double h, Rgb light, Rgb dark, uint32_t seed);
// The shared dialog frame (dialog::W x dialog::H) with a title on a ribbon.
void dialogFrame(cairo_t* cr, Fonts& fonts, const std::string& title, Rgb top = pal::purple,
                 Rgb bottom = pal::night);
// A ribbon banner with a title, filling the box.
void ribbon(cairo_t* cr, Fonts& fonts, double x, double y, double w, double h,
            const std::string& title, Rgb colour = pal::crimson);
// A treasure chest centred at (cx, cy), `w` wide.
void chest(cairo_t* cr, Fonts& fonts, double cx, double cy, double w, Rgb wood, bool open);
// The prize wheel's face centred at (cx, cy) with radius r (sector 0 at the top).
void wheelFace(cairo_t* cr, Fonts& fonts, double cx, double cy, double r, bool labels);
// Item k (1..10) and mini-game g (0..5) icons in a box of side `size` centred at (cx, cy).
void itemIcon(cairo_t* cr, Fonts& fonts, int k, double cx, double cy, double size);
void gameIcon(cairo_t* cr, Fonts& fonts, int g, double cx, double cy, double size);
// A level badge in a 96 x 96 box: a gold star round a disc shading from `light` to `dark`,
// with "LEVEL" and the number on it.
void levelBadge(cairo_t* cr, Fonts& fonts, int level, Rgb light, Rgb dark);
// The city-points prize icon.
void pointsIcon(cairo_t* cr, Fonts& fonts, double cx, double cy, double size);
// Slot symbol n (1..13) in a 150 x 150 box.
void slotSymbol(cairo_t* cr, Fonts& fonts, int n);
// A playing card of rank text and suit (0 hearts, 1 diamonds, 2 spades, 3 clubs).
void card(cairo_t* cr, Fonts& fonts, double w, double h, const std::string& rank, int suit);

// A mini-game's intro picture: the shared dialog frame with the game's title, its icon
// and a few lines of how to play.
void introPicture(cairo_t* cr, Fonts& fonts, int game, std::initializer_list<const char*> lines);

// Frames used by more than one sheet.
Frame coinIconFrame();        // "p1-10.png"
Frame dialogOkFrame();        // "p11-05.png"
Frame shopRowFrame(int row);  // "p10-03.png" … "p10-07.png"

// From the centre of the shop's in-use marker ("p10-10.png") to the item icon its ring circles,
// in pixels, y down: the marker stands where the page's offsets put it, the icon lies lower
// right of it, clear of the "OWNED" caption and the price plate.
inline constexpr Pt kMarkerToIcon = {8, 10};

// The item names and effects, shown in the shop and the help pages.
const char* itemTitle(int k);
const char* itemEffect(int k);
const char* gameTitle(int g);

}  // namespace artgen
