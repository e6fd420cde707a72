// Layout vocabulary shared by the page descriptions.
//
// Pages place a ".png1" element at its design position mapped from the content rect
// (128, 0, 1024, 720) onto the visible view: an element keeps its size while its position
// follows the view's proportions. So every page is laid out here in content coordinates
// (x 0..1024 from the content rect's left edge, y 0..720 from the bottom): a layout that fits
// that rectangle fits the narrowest view (4:3) and the shortest (16:9), and spreads evenly on
// a 1280 x 768 window. Elements that pages place relative to another (zq_a_to_b) keep their
// design distance exactly, so those are given as pixel offsets from their reference.
#pragma once

#include "Atlas.h"
#include "Manifest.h"
#include "Paint.h"
#include "Review.h"

namespace artgen {

// Content coordinates to the design canvas.
inline Pt content(double x, double y) {
    return {128 + x, y};
}

inline Frame design(std::string name, int w, int h, Pt centre, Draw draw) {
    return design(std::move(name), w, h, centre.x, centre.y, std::move(draw));
}

// Every dialog of the game shares one frame geometry, so the buttons that several dialogs
// place relative to their own frame (close, OK, play) sit right on each of them.
namespace dialog {
inline constexpr int W = 660, H = 470;
inline const Pt centre = content(512, 350);
// Offsets from the frame's centre, in pixels, y up.
inline const Pt close = {W / 2.0 - 34, H / 2.0 - 34};
inline const Pt ok = {0, -H / 2.0 + 62};
// Where the reward dialog shows the icon of what was won: far enough left that its slot
// keeps clear of the page's "(PROPS)" / "(GAMES)" label, centred 90 right of the frame's.
inline const Pt rewardIcon = {-150, 40};
}  // namespace dialog

// The item shop and the coin store are dialogs of one frame size over a frozen screen.
namespace store {
inline constexpr int W = 800, H = 560;
inline const Pt centre = content(512, 330);
inline const Pt back = {W / 2.0 + 15, 290};  // back button, on the frame's corner
inline const Pt title = {0, 300};            // the shop's title ribbon
inline const Pt coinPlate = {-270, 300};     // the shop's coin plate
}  // namespace store

}  // namespace artgen
