// Layout in design space: where every page puts its nodes.
//
// Pages are drawn for a fixed design resolution (1280 x 768) and shown on screens of any
// shape through the GL view's resolution policy. Three regions matter:
//   - the view: the part of the design space that is visible (origin and size from the view);
//   - the content rect: the region of the design that the artists keep on screen, by default
//     (128, 0, 1024, 720) for the landscape design;
//   - the pos rect: where positions are laid out, the view clamped to a maximum size and
//     centred in it.
// zq_pos maps a design point (usually a "png1" frame position from a sheet) from the content
// rect onto the pos rect, each axis on its own. The anchor-named families (lt, lm, lb, mt, mm,
// mb, rt, rm, rb: first letter horizontal, second vertical) give the corners, edge midpoints
// and centre of the pos rect, of the view or of any rectangle.
//
// Everything is computed on each call from the engine's current view, so positions follow
// the view when the window changes. Main thread only.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// --- sizes and orientation ---

// The design resolution. When none was set: messages, and the program ends through the
// director (the zero size is still returned).
engine::Size zq_design_size();
engine::Vec2 zq_design_mm();
// The window in pixels, checked like zq_design_size.
engine::Size zq_frame_size();
// The window in pixels, unchecked.
engine::Size zq_screen_winsize();
// The visible region of the design space. Both run the library's one-time initialisation.
engine::Vec2 zq_view_origin();
engine::Size zq_view_size();
float zq_view_width();
float zq_view_height();
bool zq_is_landscape();
bool zq_is_portrait();
// The orientation is fixed by the host on this platform: these do nothing.
void zq_set_landscape(bool landscape);
void zq_set_portrait(bool portrait);

// --- content rect, pos rect and the ad strip ---

void zq_set_content_rect(float x, float y, float w, float h);
engine::Rect zq_get_content_rect();
// Fixes the largest pos rect; without it the pos rect is the whole view.
void zq_set_max_pos_size(float w, float h);
// Selects the shorter default content rect of older page designs; call before zq_init.
void zq_use_old_pos_rect();
void zq_set_auto_max_pos_size();
// Fills the default content rect unless the game set one; run by zq_init.
void zq_content_size_pos_init();
// Back to the state at load (no content rect, automatic max pos size, ads on, no key hints),
// so that a test starts from a known layout.
void __zq_layout_reset();
engine::Size zq_pos_size();
engine::Vec2 zq_pos_origin();
float zq_pos_width();
float zq_pos_height();
void __zq_ad_set_height_in_win_size(float h);
// The ad strip's height in frame pixels: the set value, else 90 on a 1024-pixel-high frame
// and 100 on any other.
float __zq_ad_get_height_in_win_size();

// A developer strip of key hints, as high as the ad strip, at the top of the view: while it
// shows, the pos rect is centred in the view less the strip. Off at start; never shown while
// ads are disabled.
bool zq_key_tips_is_showing();
void zq_key_tips_set_show();
void zq_key_tips_set_hide();
void zq_ad_disable();

// --- points ---

// The design point (x, y) mapped from the content rect onto the pos rect.
engine::Vec2 zq_pos(double x, double y);
inline engine::Vec2 zq_pos(engine::Vec2 p) {
    return zq_pos(p.x, p.y);
}
// pos origin + (fx, fy) x pos size.
engine::Vec2 zq_pos_at(double fx, double fy);

// The named point of the pos rect moved by (dx, dy) design units, scaled by pos size over
// design size.
engine::Vec2 zq_pos_lt(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_lm(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_lb(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_mt(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_mm(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_mb(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_rt(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_rm(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_rb(double dx = 0, double dy = 0);

// The named point of the pos rect plus the raw offset (dx, dy).
engine::Vec2 zq_pos_lt_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_lm_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_lb_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_mt_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_mm_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_mb_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_rt_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_rm_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_pos_rb_relate(double dx = 0, double dy = 0);

// The point at fractions (fx, fy) of the view.
engine::Vec2 zq_view_at(double fx, double fy);
// The named point of the view plus the raw offset (dx, dy).
engine::Vec2 zq_view_lt_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_lm_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_lb_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_mt_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_mm_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_mb_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_rt_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_rm_relate(double dx = 0, double dy = 0);
engine::Vec2 zq_view_rb_relate(double dx = 0, double dy = 0);

// The point at fractions (fx, fy) of a rectangle of that size at that origin.
engine::Vec2 zq_layer_at(engine::Size size, double fx, double fy, engine::Vec2 origin = {});
// The named point of such a rectangle plus the raw offset (dx, dy).
engine::Vec2 zq_layer_lt(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_lm(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_lb(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_mt(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_mm(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_mb(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_rt(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_rm(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});
engine::Vec2 zq_layer_rb(engine::Size size, double dx = 0, double dy = 0, engine::Vec2 origin = {});

// --- nodes ---

// Anchor point at the name's fractions, and the node positioned by its anchor.
void zq_anchor_lt(engine::Node* node);
void zq_anchor_lm(engine::Node* node);
void zq_anchor_lb(engine::Node* node);
void zq_anchor_mt(engine::Node* node);
void zq_anchor_mm(engine::Node* node);
void zq_anchor_mb(engine::Node* node);
void zq_anchor_rt(engine::Node* node);
void zq_anchor_rm(engine::Node* node);
void zq_anchor_rb(engine::Node* node);

// Scales a centred node so that the content rect fills the view's width (or height). Only for
// the 1280 x 768 / 768 x 1280 designs; a wrong design or anchor ends the program after a
// message.
void zq_set_node_auto_scale(engine::Node* node, bool byHeight);
// A scale interpolated on the frame's aspect ratio: squareScale at 4:3, wideScale at
// 1136 x 640, linear (unclamped) in between and beyond.
float zq_get_node_auto_scale(float wideScale, float squareScale);
