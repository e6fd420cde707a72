// Sprite sheets by name: loading, registration for look-up, and design positions of frames.
//
// Sheet names may be printf formats with one int ("map/map%d.plist") and a range; from or to
// of -1 means the name as it stands. zq_reg_plist only records which sheet defines which frame
// (no texture is loaded), so that a sprite created from a frame name alone can find its sheet.
// See ZqPositionsOfPlist for the "png1" frames and their positions. Main thread only.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Loads fmt, or fmt formatted with each i of from..to (inclusive); null or "" does nothing.
void zq_add_plist(const char* fmt, int from, int to);
void zq_plist_add(const char* fmt, int from, int to);
// Registers the frames of the sheets for zq_get_plist_for_png. A frame name that an earlier
// sheet registered stops the whole call after a message.
void zq_reg_plist(const char* fmt, int from, int to);
// The registered sheet that defines frameName (K or K1), or null.
const char* zq_get_plist_for_png(const char* frameName);

// The design position / size of a loaded frame, (0, 0) when no loaded sheet defined it.
engine::Vec2 zq_point_of(const char* name);
engine::Size zq_size_of(const char* name);
// nodeA's position plus the design distance from element nameA to element nameB, unscaled;
// nodeB (when given) is moved there. Keeps elements designed side by side together.
engine::Vec2 zq_a_to_b(const char* nameA, engine::Node* nodeA, const char* nameB,
                       engine::Node* nodeB);

// Frees the sheet pictures that no node holds any more; every page change calls it first.
void zq_plist_remove_unused_png1();
// Allows one frame name in several sheets (the game's sheets share a few identical frames).
void zq_disable_FrameNameToPlist_check();
