// Design resolution, content rect, pos rect and the anchor-named position families.
#include "morvane_layout.h"

#include <algorithm>

#include "engine/core/GLView.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "morvane_init.h"
#include "morvane_log.h"

namespace {

// The diagnostic texts, GBK bytes.
// "没有调用下面语句，请先调用。" (the statement below was not called; call it first)
constexpr const char* kNotCalled =
    "\xC3\xBB\xD3\xD0\xB5\xF7\xD3\xC3\xCF\xC2\xC3\xE6\xD3\xEF\xBE\xE4\xA3\xAC\xC7\xEB\xCF\xC8\xB5"
    "\xF7\xD3\xC3\xA1\xA3";
// "也没有调用zq_set_landscape(bool)" (nor was zq_set_landscape(bool) called)
constexpr const char* kNorLandscape =
    "\xD2\xB2\xC3\xBB\xD3\xD0\xB5\xF7\xD3\xC3zq_set_landscape(bool)";
// "只可用于1280*768或768*1280资源，其他资源不通用，请手写缩放比" (only for 1280*768 or 768*1280
// resources; write the scale by hand for others)
constexpr const char* kOnly1280 =
    "\xD6\xBB\xBF\xC9\xD3\xC3\xD3\xDA"
    "1280*768\xBB\xF2"
    "768*"
    "1280\xD7\xCA\xD4\xB4\xA3\xAC\xC6\xE4\xCB\xFB\xD7\xCA\xD4\xB4\xB2\xBB\xCD\xA8\xD3\xC3\xA3\xAC"
    "\xC7\xEB\xCA\xD6\xD0\xB4\xCB\xF5\xB7\xC5\xB1\xC8";
// "锚点需要居中0.5, 0.5处" (the anchor must be centred at 0.5, 0.5)
constexpr const char* kAnchorCentred =
    "\xC3\xAA\xB5\xE3\xD0\xE8\xD2\xAA\xBE\xD3\xD6\xD0"
    "0.5, 0.5\xB4\xA6";

// All that the layout calls remember. A content rect of four -1 values means none has been set,
// and the maximum pos size stays -1 until the setup or zq_set_max_pos_size fills it.
struct LayoutState {
    float contentX = -1, contentY = -1, contentW = -1, contentH = -1;
    bool autoMaxPosSize = true;
    float maxPosW = -1, maxPosH = -1;
    bool useOldPosRect = false;
    // Zero selects the default height in __zq_ad_get_height_in_win_size.
    float adHeightInWinSize = 0;
    bool keyTipsShown = false;
    bool adsEnabled = true;
};

LayoutState g_layout;

// May give null when there is no GL view yet, so each caller checks it.
engine::GLView* view() {
    return engine::Director::getInstance()->getOpenGLView();
}

// Reports a missing view as a zero size, which zq_design_size then treats as the resolution not
// having been set.
engine::Size designSizeUnchecked() {
    engine::GLView* v = view();
    return v ? v->getDesignResolutionSize() : engine::Size();
}

engine::Size frameSizeUnchecked() {
    engine::GLView* v = view();
    return v ? v->getFrameSize() : engine::Size();
}

// The horizontal and vertical fractions of the nine anchor names.
constexpr double kL = 0, kM = 0.5, kR = 1;
// Top is 1 and bottom 0 because y grows upwards; kM serves both axes.
constexpr double kT = 1, kB = 0;

// Takes a fraction of the pos rect, then adds the scaled offset. With pos width 640, origin x 0
// and design width 1280, the middle anchor with dx 100 gives 320 + 640 * 100 / 1280 = 370.
engine::Vec2 posAnchor(double hx, double vy, double dx, double dy) {
    engine::Vec2 o = zq_pos_origin();
    engine::Size s = zq_pos_size();
    float x = s.width * static_cast<float>(hx) + o.x;
    float y = s.height * static_cast<float>(vy) + o.y;
    // An offset is in design units: one unit moves by pos size over design size.
    if (dx != 0) {
        x = static_cast<float>(static_cast<double>(x) +
                               static_cast<double>(s.width) * dx /
                                   static_cast<double>(zq_design_size().width));
    }
    if (dy != 0) {
        y = static_cast<float>(static_cast<double>(y) +
                               static_cast<double>(s.height) * dy /
                                   static_cast<double>(zq_design_size().height));
    }
    return {x, y};
}

// An anchor of a rectangle moved by a plain (unscaled) offset.
engine::Vec2 layerAnchor(engine::Size size, double hx, double vy, double dx, double dy,
                         engine::Vec2 origin) {
    return zq_layer_at(size, hx, vy, origin) +
           engine::Vec2(static_cast<float>(dx), static_cast<float>(dy));
}

// Same anchor points as posAnchor, but the offset is added unscaled: pos width 640, origin x 0,
// the middle anchor and dx 100 give 420, whatever the design size.
engine::Vec2 posAnchorRelate(double hx, double vy, double dx, double dy) {
    engine::Vec2 o = zq_pos_origin();
    return layerAnchor(zq_pos_size(), hx, vy, dx, dy, o);
}

engine::Vec2 viewRelate(double hx, double vy, double dx, double dy) {
    engine::Vec2 o = zq_view_origin();
    return layerAnchor(zq_view_size(), hx, vy, dx, dy, o);
}

void setAnchor(engine::Node* node, double hx, double vy) {
    node->setAnchorPoint({static_cast<float>(hx), static_cast<float>(vy)});
    // Without this, a node set to ignore its anchor would not be placed by the anchor point just
    // given.
    node->ignoreAnchorPointForPosition(false);
}

}  // namespace

// Also discards a content rect and maximum pos size set by the game, and turns the ads flag back
// on.
void __zq_layout_reset() {
    g_layout = LayoutState();
}

engine::Size zq_design_size() {
    engine::Size d = designSizeUnchecked();
    // One zero side is enough to stop here, because posAnchor divides by both sides.
    if (d.width == 0 || d.height == 0) {
        zq_msg_gbk("", "%s", kNotCalled);
        zq_msg_gbk("",
                   "Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1280, 768, "
                   "ResolutionPolicy::NoBorder);");
        __zq_end_program();
    }
    return d;
}

engine::Vec2 zq_design_mm() {
    engine::Size d = zq_design_size();
    return {d.width * 0.5f, d.height * 0.5f};
}

// Checked counterpart of zq_screen_winsize: the ad height conversion and the aspect ratio divide
// by these values, so a zero side ends the program.
engine::Size zq_frame_size() {
    engine::Size f = frameSizeUnchecked();
    if (f.width == 0 || f.height == 0) {
        zq_msg_gbk("", "%s", kNotCalled);
        zq_msg_gbk("", "Director::getInstance()->getOpenGLView()->setFrameSize(w, h);");
        zq_msg_gbk("", "%s", kNorLandscape);
        __zq_end_program();
    }
    return f;
}

// Unchecked, so it can be called before the frame size exists and then yields zero.
engine::Size zq_screen_winsize() {
    return frameSizeUnchecked();
}

engine::Vec2 zq_view_origin() {
    zq_init();
    engine::GLView* v = view();
    return v ? v->getVisibleOrigin() : engine::Vec2();
}

engine::Size zq_view_size() {
    // zq_content_size_pos_init itself gets here through zq_set_auto_max_pos_size, so zq_init has
    // to cope with being called from there.
    zq_init();
    engine::GLView* v = view();
    return v ? v->getVisibleSize() : engine::Size();
}

float zq_view_width() {
    return zq_view_size().width;
}
float zq_view_height() {
    return zq_view_size().height;
}

bool zq_is_landscape() {
    engine::Size f = zq_frame_size();
    // A square frame counts as landscape, and so never as portrait.
    return f.height <= f.width;
}

bool zq_is_portrait() {
    return !zq_is_landscape();
}

void zq_set_landscape(bool) {}
void zq_set_portrait(bool portrait) {
    zq_set_landscape(!portrait);
}

// The rect is in the coordinates passed to zq_pos, which divides by w and h, so neither may be
// zero. Four values of -1 count as no rect at all.
void zq_set_content_rect(float x, float y, float w, float h) {
    g_layout.contentX = x;
    g_layout.contentY = y;
    g_layout.contentW = w;
    g_layout.contentH = h;
}

engine::Rect zq_get_content_rect() {
    return {g_layout.contentX, g_layout.contentY, g_layout.contentW, g_layout.contentH};
}

void zq_set_max_pos_size(float w, float h) {
    // From here on zq_set_auto_max_pos_size leaves the size alone; only __zq_layout_reset turns
    // the automatic size on again.
    g_layout.autoMaxPosSize = false;
    g_layout.maxPosW = w;
    g_layout.maxPosH = h;
}

// Read only while zq_content_size_pos_init picks a default rect, so it must be called before that;
// it changes nothing once a rect is set.
void zq_use_old_pos_rect() {
    g_layout.useOldPosRect = true;
}

void zq_set_auto_max_pos_size() {
    if (!g_layout.autoMaxPosSize) return;
    // Takes the view size as it is now. If the view grows later, the pos rect keeps the old size
    // and is centred until this runs again.
    engine::Size vs = zq_view_size();
    g_layout.maxPosW = vs.width;
    g_layout.maxPosH = vs.height;
}

void zq_content_size_pos_init() {
    const LayoutState& s = g_layout;
    // One value other than -1 marks the rect as set. The defaults chosen below do so too, so a
    // second run keeps the first run's rect even if the design size has changed.
    bool gameSetOwn = s.contentX != -1 || s.contentY != -1 || s.contentW != -1 || s.contentH != -1;
    if (!gameSetOwn) {
        engine::Size d = zq_design_size();
        if (d.width == 768 && d.height == 1280) {
            // Centred across the width, 24 + 720 + 24 = 768, and starting at the bottom, so the
            // rows above 1024 (or 934) lie outside the rect.
            zq_set_content_rect(24, 0, 720, s.useOldPosRect ? 934 : 1024);
        } else if (d.width == 1280 && d.height == 768) {
            // Again centred across, 128 + 1024 + 128 = 1280, with the rows above 720 (or 620) left
            // out.
            zq_set_content_rect(128, 0, 1024, s.useOldPosRect ? 620 : 720);
        } else {
            // With any other design size the whole design area maps onto the pos rect.
            zq_set_content_rect(0, 0, d.width, d.height);
        }
    }
    // Runs for a rect set by the game as well, since the maximum pos size is independent of it.
    zq_set_auto_max_pos_size();
}

// The view size, capped on each axis separately: a 1280x768 view with a maximum of 1024x768 gives
// 1024x768.
engine::Size zq_pos_size() {
    engine::Size vs = zq_view_size();
    return {std::min(vs.width, g_layout.maxPosW), std::min(vs.height, g_layout.maxPosH)};
}

// Centres the pos rect in the view by splitting the spare room evenly: a view 1280 wide with a
// maximum of 1024 moves the origin right by 128.
engine::Vec2 zq_pos_origin() {
    engine::Size vs = zq_view_size();
    float h = vs.height;
    if (zq_key_tips_is_showing()) {
        // Converts the ad height from frame to view units and takes it off the usable height,
        // which lowers the rect and leaves its size alone. With frame height 1000, ad 100, view
        // height 800 and maximum 700, h is 800 - 80 = 720 and the origin rises by 10 instead of
        // 50.
        h = h - __zq_ad_get_height_in_win_size() / zq_frame_size().height * vs.height;
    }
    float mw = g_layout.maxPosW, mh = g_layout.maxPosH;
    // An axis without spare room gets no shift; there a plain half difference would be negative
    // and push the origin out of the view.
    return zq_view_origin() + engine::Vec2(vs.width > mw ? (vs.width - mw) * 0.5f : 0.f,
                                           h > mh ? (h - mh) * 0.5f : 0.f);
}

float zq_pos_width() {
    return zq_pos_size().width;
}
float zq_pos_height() {
    return zq_pos_size().height;
}

void __zq_ad_set_height_in_win_size(float h) {
    g_layout.adHeightInWinSize = h;
}

float __zq_ad_get_height_in_win_size() {
    if (g_layout.adHeightInWinSize != 0) return g_layout.adHeightInWinSize;
    // Used when no height was set, or when it was set to 0; only a frame exactly 1024 high gets
    // the smaller value.
    return frameSizeUnchecked().height == 1024 ? 90.f : 100.f;
}

bool zq_key_tips_is_showing() {
    // Disabling ads overrides the shown flag without clearing it, so zq_key_tips_set_show has no
    // visible effect after zq_ad_disable.
    return g_layout.keyTipsShown && g_layout.adsEnabled;
}
void zq_key_tips_set_show() {
    g_layout.keyTipsShown = true;
}
void zq_key_tips_set_hide() {
    g_layout.keyTipsShown = false;
}
void zq_ad_disable() {
    g_layout.adsEnabled = false;
}

// Maps a point of the content rect to the same relative place in the pos rect. With content (128,
// 0, 1024, 720), pos size 512x360 and origin 0, the point (640, 360) becomes (512 * 512 / 1024,
// 360 * 360 / 720) = (256, 180). Points outside the content rect are not clamped and land outside
// the pos rect.
engine::Vec2 zq_pos(double x, double y) {
    engine::Vec2 o = zq_pos_origin();
    engine::Size s = zq_pos_size();
    engine::Rect c = zq_get_content_rect();
    return {o.x + static_cast<float>(static_cast<double>(s.width) * (x - c.origin.x) /
                                     static_cast<double>(c.size.width)),
            o.y + static_cast<float>(static_cast<double>(s.height) * (y - c.origin.y) /
                                     static_cast<double>(c.size.height))};
}

// Fractions run from 0,0 at the lower left to 1,1 at the upper right; values beyond that range
// give points outside the rect.
engine::Vec2 zq_pos_at(double fx, double fy) {
    engine::Vec2 o = zq_pos_origin();
    engine::Size s = zq_pos_size();
    return {static_cast<float>(o.x + fx * s.width), static_cast<float>(o.y + fy * s.height)};
}

// In this family, offsets are added along the axes and not inwards, so from a top anchor a
// negative dy moves down into the rect, and from a right anchor a negative dx moves left.
engine::Vec2 zq_pos_lt(double dx, double dy) {
    return posAnchor(kL, kT, dx, dy);
}
engine::Vec2 zq_pos_lm(double dx, double dy) {
    return posAnchor(kL, kM, dx, dy);
}
engine::Vec2 zq_pos_lb(double dx, double dy) {
    return posAnchor(kL, kB, dx, dy);
}
engine::Vec2 zq_pos_mt(double dx, double dy) {
    return posAnchor(kM, kT, dx, dy);
}
engine::Vec2 zq_pos_mm(double dx, double dy) {
    return posAnchor(kM, kM, dx, dy);
}
engine::Vec2 zq_pos_mb(double dx, double dy) {
    return posAnchor(kM, kB, dx, dy);
}
engine::Vec2 zq_pos_rt(double dx, double dy) {
    return posAnchor(kR, kT, dx, dy);
}
engine::Vec2 zq_pos_rm(double dx, double dy) {
    return posAnchor(kR, kM, dx, dy);
}
engine::Vec2 zq_pos_rb(double dx, double dy) {
    return posAnchor(kR, kB, dx, dy);
}

// The _relate versions suit distances that must stay the same however far the pos rect is scaled
// against the design.
engine::Vec2 zq_pos_lt_relate(double dx, double dy) {
    return posAnchorRelate(kL, kT, dx, dy);
}
engine::Vec2 zq_pos_lm_relate(double dx, double dy) {
    return posAnchorRelate(kL, kM, dx, dy);
}
engine::Vec2 zq_pos_lb_relate(double dx, double dy) {
    return posAnchorRelate(kL, kB, dx, dy);
}
engine::Vec2 zq_pos_mt_relate(double dx, double dy) {
    return posAnchorRelate(kM, kT, dx, dy);
}
engine::Vec2 zq_pos_mm_relate(double dx, double dy) {
    return posAnchorRelate(kM, kM, dx, dy);
}
engine::Vec2 zq_pos_mb_relate(double dx, double dy) {
    return posAnchorRelate(kM, kB, dx, dy);
}
engine::Vec2 zq_pos_rt_relate(double dx, double dy) {
    return posAnchorRelate(kR, kT, dx, dy);
}
engine::Vec2 zq_pos_rm_relate(double dx, double dy) {
    return posAnchorRelate(kR, kM, dx, dy);
}
engine::Vec2 zq_pos_rb_relate(double dx, double dy) {
    return posAnchorRelate(kR, kB, dx, dy);
}

// Uses the whole visible area, so the maximum pos size and the ad height have no influence here.
engine::Vec2 zq_view_at(double fx, double fy) {
    return zq_layer_at(zq_view_size(), fx, fy, zq_view_origin());
}

engine::Vec2 zq_view_lt_relate(double dx, double dy) {
    return viewRelate(kL, kT, dx, dy);
}
engine::Vec2 zq_view_lm_relate(double dx, double dy) {
    return viewRelate(kL, kM, dx, dy);
}
engine::Vec2 zq_view_lb_relate(double dx, double dy) {
    return viewRelate(kL, kB, dx, dy);
}
engine::Vec2 zq_view_mt_relate(double dx, double dy) {
    return viewRelate(kM, kT, dx, dy);
}
engine::Vec2 zq_view_mm_relate(double dx, double dy) {
    return viewRelate(kM, kM, dx, dy);
}
engine::Vec2 zq_view_mb_relate(double dx, double dy) {
    return viewRelate(kM, kB, dx, dy);
}
engine::Vec2 zq_view_rt_relate(double dx, double dy) {
    return viewRelate(kR, kT, dx, dy);
}
engine::Vec2 zq_view_rm_relate(double dx, double dy) {
    return viewRelate(kR, kM, dx, dy);
}
engine::Vec2 zq_view_rb_relate(double dx, double dy) {
    return viewRelate(kR, kB, dx, dy);
}

// Depends on its arguments alone, with no layout state and no zq_init, so it works for any
// rectangle; the pos and view _relate families end up here too.
engine::Vec2 zq_layer_at(engine::Size size, double fx, double fy, engine::Vec2 origin) {
    return {static_cast<float>(fx) * size.width + origin.x,
            static_cast<float>(fy) * size.height + origin.y};
}

engine::Vec2 zq_layer_lt(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kL, kT, dx, dy, o);
}
engine::Vec2 zq_layer_lm(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kL, kM, dx, dy, o);
}
engine::Vec2 zq_layer_lb(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kL, kB, dx, dy, o);
}
engine::Vec2 zq_layer_mt(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kM, kT, dx, dy, o);
}
engine::Vec2 zq_layer_mm(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kM, kM, dx, dy, o);
}
engine::Vec2 zq_layer_mb(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kM, kB, dx, dy, o);
}
engine::Vec2 zq_layer_rt(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kR, kT, dx, dy, o);
}
engine::Vec2 zq_layer_rm(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kR, kM, dx, dy, o);
}
engine::Vec2 zq_layer_rb(engine::Size s, double dx, double dy, engine::Vec2 o) {
    return layerAnchor(s, kR, kB, dx, dy, o);
}

// This family also changes which point of the node its position refers to, so calling it on a node
// already placed moves the picture. The node must not be null.
void zq_anchor_lt(engine::Node* node) {
    setAnchor(node, kL, kT);
}
void zq_anchor_lm(engine::Node* node) {
    setAnchor(node, kL, kM);
}
void zq_anchor_lb(engine::Node* node) {
    setAnchor(node, kL, kB);
}
void zq_anchor_mt(engine::Node* node) {
    setAnchor(node, kM, kT);
}
void zq_anchor_mm(engine::Node* node) {
    setAnchor(node, kM, kM);
}
void zq_anchor_mb(engine::Node* node) {
    setAnchor(node, kM, kB);
}
void zq_anchor_rt(engine::Node* node) {
    setAnchor(node, kR, kT);
}
void zq_anchor_rm(engine::Node* node) {
    setAnchor(node, kR, kM);
}
void zq_anchor_rb(engine::Node* node) {
    setAnchor(node, kR, kB);
}

void zq_set_node_auto_scale(engine::Node* node, bool byHeight) {
    engine::Size d = zq_design_size();
    // One side of 1280 is enough to pass, in either orientation.
    if (d.width != 1280 && d.height != 1280) {
        zq_msg_gbk("", "%s", kOnly1280);
        __zq_end_program();
        return;
    }
    // Scaling happens about the anchor point, so only a centred anchor keeps the node's middle in
    // place. The exact comparison works because 0.5 has an exact float value.
    if (node->getAnchorPoint() != engine::Vec2(0.5f, 0.5f)) {
        zq_msg_gbk("", "%s", kAnchorCentred);
        __zq_end_program();
        return;
    }
    // The view is read first: its accessor runs zq_init, which fills the default content rect
    // when this is the program's first layout call.
    const engine::Size view = zq_view_size();
    const engine::Rect c = zq_get_content_rect();
    // One factor serves both axes, so proportions are kept and only the chosen side is matched: a
    // view 1280 wide over a content width of 1024 gives 1.25. It replaces any scale the node had.
    node->setScale(byHeight ? view.height / c.size.height : view.width / c.size.width);
}

float zq_get_node_auto_scale(float wideScale, float squareScale) {
    engine::Size f = zq_frame_size();
    // Longer side over shorter, so turning the screen does not change the result.
    float r = std::max(f.width, f.height) / std::min(f.width, f.height);
    // A straight line through two ratios: squareScale at 4:3 and wideScale at 1.775. With
    // wideScale 1.0 and squareScale 1.2, a 1.5 ratio gives 1.2 - 0.377 * 0.2, about 1.125. Nothing
    // is clamped, so a ratio of 2 goes past wideScale to about 0.898.
    return squareScale - (r - 1.3333333f) / 0.44166672f * (squareScale - wideScale);
}
