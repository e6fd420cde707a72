// The drawing kit of the casino look.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Paints casino-style pictures by laying filled cairo shapes over one another, so the order of the
// calls decides what covers what. The path functions only append an outline and the gradient
// setters only replace the source; the caller then fills or strokes. Larger pieces build on
// smaller ones: a panel ends with the gold rim, and an arrow button is drawn over a round button.
// Since cairo_save does not store the current path, drawing should start with no path pending, or
// the first fill takes it in as well. Colours blend linearly and unclamped: t = 0 gives a, t = 1
// gives b.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// One alpha applies to every stop, so a gradient made here varies in colour but not in opacity;
// setFade covers the opposite case.
static void addStops(cairo_pattern_t* p, Stops stops, double alpha) {
    for (const auto& [off, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, off, c.r, c.g, c.b, alpha);
}

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops, alpha);
    cairo_set_source(cr, p);
    // cairo_set_source took its own reference, so this drops only the creator's one and the
    // gradient lives on as the source.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(p, stops, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Takes over the caller's reference to p and destroys it, which lets the two callers pass a
// freshly created pattern straight in.
static void setFade(cairo_t* cr, cairo_pattern_t* p, Rgb c, double from, double to) {
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, from);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, to);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void setLinearFade(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double from,
                   double to) {
    setFade(cr, cairo_pattern_create_linear(x0, y0, x1, y1), c, from, to);
}

void setRadialFade(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb c, double from,
                   double to) {
    setFade(cr, cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), c, from, to);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius beyond half the shorter side would make the corner arcs overlap, so it is cut: a
    // 100 x 20 box asked for radius 28 gets 10. A negative radius becomes 0, which gives square
    // corners.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path the first arc would be joined by a line to wherever an earlier shape
    // ended. goldRim relies on this when it puts two rectangles into one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip straight up, because y grows downwards. Tips
        // and notches then alternate: 5 points give 10 vertices, 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void shadowRect(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                double alpha) {
    cairo_save(cr);
    const int steps = 8;
    // Eight translucent rectangles are stacked from the widest to the narrowest, so the edge gets
    // one layer and the middle all eight. The layers compound instead of adding up: alpha 0.5
    // gives 1 - (1 - 0.0625)^8, about 0.40, in the middle.
    for (int i = steps; i >= 1; --i) {
        const double e = spread * i / steps;
        roundRect(cr, x - e, y - e, w + 2 * e, h + 2 * e, r + e);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // The middle stop makes the light drop faster near the centre than a straight fade would: with
    // alpha 1 it is 0.55 here instead of 0.65, leaving a bright core with a long faint tail.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void rays(cairo_t* cr, double cx, double cy, double r, int count, Rgb c, double alpha) {
    cairo_save(cr);
    setRadialFade(cr, cx, cy, 0, r, c, alpha, 0);
    for (int i = 0; i < count; ++i) {
        const double a0 = 2 * M_PI * i / count;
        // A ray is half as wide as the step to the next one, so rays and gaps are equal: 12 rays
        // are 15 degrees wide and start every 30 degrees.
        const double a1 = a0 + M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void goldRim(cairo_t* cr, double x, double y, double w, double h, double r, double rim) {
    cairo_save(cr);
    roundRect(cr, x, y, w, h, r);
    roundRect(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(0.0, r - rim));
    // Both rectangles run in the same direction, so cairo's default winding rule would fill the
    // inside too. Even-odd counts the inner area twice and leaves it open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setLinear(cr, x, y, x, y + h,
              {{0, pal::goldLight},
               {0.25, pal::gold},
               {0.55, pal::goldDark},
               {0.8, pal::gold},
               {1, pal::goldDark}});
    cairo_fill(cr);
    // A fine light line on the rim's upper edge and a dark one inside give it relief.
    cairo_set_line_width(cr, 1.5);
    // The inset is half the line width, which keeps the stroke within the outer edge. The dark
    // line below is set the same way against the rim's inner edge.
    roundRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.7);
    cairo_stroke(cr);
    roundRect(cr, x + rim - 0.75, y + rim - 0.75, w - 2 * rim + 1.5, h - 2 * rim + 1.5,
              std::max(0.0, r - rim));
    cairo_set_source_rgba(cr, 0.25, 0.12, 0, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& st) {
    cairo_save(cr);
    const double s = st.shadow;
    // The frame is shrunk and raised so that its shadow ends exactly at the box. With shadow 10, a
    // 660 x 470 box holds a 640 x 450 frame at offset (10, 6); the shadow starts 4 lower, spreads
    // 10 and so covers 0 to 470 vertically.
    const double bx = x + s, by = y + s * 0.6, bw = w - 2 * s, bh = h - 2 * s;
    if (s > 0) shadowRect(cr, bx, by + s * 0.4, bw, bh, st.radius, s, 0.55);
    const double ir = std::max(0.0, st.radius - st.rim);
    roundRect(cr, bx + st.rim, by + st.rim, bw - 2 * st.rim, bh - 2 * st.rim, ir);
    setLinear(cr, 0, by, 0, by + bh, {{0, st.top}, {1, st.bottom}});
    // The path is kept because the vignette fills the same shape again.
    cairo_fill_preserve(cr);
    // Inner vignette: darker towards the rim.
    setRadialFade(cr, bx + bw / 2, by + bh * 0.4, bh * 0.2, std::max(bw, bh) * 0.7, Rgb{0, 0, 0}, 0,
                  0.35);
    cairo_fill(cr);
    if (st.gloss) {
        cairo_save(cr);
        roundRect(cr, bx + st.rim, by + st.rim, bw - 2 * st.rim, bh - 2 * st.rim, ir);
        cairo_clip(cr);
        // The sheen covers the top 35 percent but at most 120 pixels: a frame 450 high would give
        // 157.5 and gets 120. Below its end the gradient stays at alpha 0, so painting the whole
        // clip adds nothing there.
        setLinearFade(cr, 0, by, 0, by + std::min(bh * 0.35, 120.0), Rgb{1, 1, 1}, 0.18, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Drawn last so that it covers the edges of the body, the vignette and the sheen.
    goldRim(cr, bx, by, bw, bh, st.radius, st.rim);
    cairo_restore(cr);
}

TextStyle goldText(double size, double outline) {
    TextStyle t;
    t.size = size;
    t.fill = pal::goldLight;
    t.fill2 = rgb(230, 140, 10);
    t.gradient = true;
    t.outline = rgb(70, 20, 0);
    t.outlineWidth = outline;
    // The shadow grows with the letters but never falls under one pixel: size 36 gives 2, size 12
    // gives 1.
    t.shadow = std::max(1.0, size / 18);
    return t;
}

TextStyle whiteText(double size, double outline) {
    TextStyle t;
    t.size = size;
    t.outline = rgb(30, 10, 40);
    t.outlineWidth = outline;
    t.shadow = std::max(1.0, size / 20);
    return t;
}

// Measures the ink, moves and squeezes the context to fit it, then paints one copied outline up to
// three times: shadow, outline, fill. The measured width excludes outline and shadow, so these
// reach past maxWidth.
void text(cairo_t* cr, Fonts& fonts, const std::string& s, double x, double cy,
          const TextStyle& st) {
    if (s.empty()) return;
    cairo_save(cr);
    cairo_set_font_face(cr, fonts.face(st.face));
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    double sx = 1.0;
    // Only the width is squeezed and text is never stretched: ink 400 wide with a limit of 300
    // gets 0.75. Text without ink has width 0 and keeps 1, so there is no division by zero.
    if (st.maxWidth > 0 && ext.width > st.maxWidth) sx = st.maxWidth / ext.width;
    const double inkW = ext.width * sx;
    double left = x - inkW / 2;
    if (st.align < 0) left = x;
    if (st.align > 0) left = x - inkW;
    // The bearings lead from the text origin to the ink. With y_bearing -30 and height 30 the
    // baseline lands 15 below cy, which centres the ink itself and not the font's line height.
    cairo_translate(cr, left - ext.x_bearing * sx, cy - (ext.y_bearing + ext.height / 2));
    cairo_scale(cr, sx, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, s.c_str());
    // Filling or stroking consumes the current path, so a copy is kept and appended again for each
    // pass; it has to be destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.shadow > 0) {
        cairo_save(cr);
        // The horizontal offset is divided by sx because this move happens in squeezed space; on
        // the canvas it stays half the vertical one.
        cairo_translate(cr, st.shadow * 0.5 / sx, st.shadow);
        cairo_append_path(cr, path);
        if (st.outlineWidth > 0) {
            cairo_set_line_width(cr, st.outlineWidth * 2);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_stroke_preserve(cr);
        }
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (st.outlineWidth > 0) {
        cairo_append_path(cr, path);
        // The stroke straddles the letter's edge and the fill then covers its inner half, so twice
        // the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        setColour(cr, st.outline);
        cairo_stroke(cr);
    }
    cairo_append_path(cr, path);
    if (st.gradient) {
        setLinear(cr, 0, ext.y_bearing, 0, ext.y_bearing + ext.height,
                  {{0, st.fill}, {0.5, mix(st.fill, st.fill2, 0.4)}, {1, st.fill2}});
    } else {
        setColour(cr, st.fill);
    }
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

bool emoji(cairo_t* cr, Fonts& fonts, uint32_t codePoint, double cx, double cy, double size,
           double shadow) {
    // The surface belongs to the Fonts object and must not be destroyed here.
    cairo_surface_t* s = fonts.emoji(codePoint);
    if (!s) {
        // Without the emoji face a plain gold star keeps the picture readable.
        cairo_save(cr);
        starPath(cr, cx, cy, size * 0.45, size * 0.2, 5);
        setColour(cr, pal::gold);
        cairo_fill(cr);
        cairo_restore(cr);
        return false;
    }
    const double w = cairo_image_surface_get_width(s);
    const double h = cairo_image_surface_get_height(s);
    // The longer side is scaled to size and the proportions stay: a 136 x 128 picture at size 68
    // gets k = 0.5.
    const double k = size / std::max(w, h);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    if (shadow > 0) {
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        // The picture's alpha serves as a stencil for translucent black. Offsets are divided by k
        // because the context is scaled: a shadow of 2 at k = 0.5 is 4 units, which is 2 pixels
        // down and 1 to the right.
        cairo_mask_surface(cr, s, -w / 2 + shadow / k * 0.5, -h / 2 + shadow / k);
        cairo_restore(cr);
    }
    cairo_set_source_surface(cr, s, -w / 2, -h / 2);
    // The filter belongs to the source pattern, so it can only be set once the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_arc(cr, cx + r * 0.06, cy + r * 0.1, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setLinear(cr, cx - r, cy - r, cx + r, cy + r,
              {{0, pal::goldLight}, {0.45, pal::gold}, {1, pal::goldDark}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    // The face runs from dark to light, against the rim's light to dark, so it looks sunk into the
    // coin.
    setLinear(cr, cx - r, cy - r, cx + r, cy + r,
              {{0, rgb(200, 120, 10)}, {0.5, pal::gold}, {1, pal::goldLight}});
    cairo_fill(cr);
    starPath(cr, cx, cy, r * 0.5, r * 0.22, 5);
    setLinear(cr, cx, cy - r * 0.5, cx, cy + r * 0.5,
              {{0, pal::goldLight}, {1, rgb(215, 130, 10)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(0.8, r * 0.05));
    cairo_set_source_rgba(cr, 0.45, 0.25, 0, 0.8);
    cairo_stroke(cr);
    // Shine.
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.4, r * 0.22, 0, 2 * M_PI);
    setRadial(cr, cx - r * 0.35, cy - r * 0.4, 0, r * 0.22, {{0, pal::white}, {1, pal::goldLight}},
              0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    glow(cr, cx, cy, r, c, 0.6);
    cairo_save(cr);
    // The narrow inner radius turns the four-pointed star into thin crossed spikes, drawn over the
    // glow so that they stay crisp.
    starPath(cr, cx, cy, r, r * 0.12, 4);
    setRadial(cr, cx, cy, 0, r, {{0, pal::white}, {0.5, c}, {1, c}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void button(cairo_t* cr, Fonts& fonts, double x, double y, double w, double h,
            const ButtonStyle& st, const std::string& label, uint32_t icon) {
    cairo_save(cr);
    // The body sits on the upper left of the box: the lower right holds the drop shadow, so
    // the pressed picture (moved by 4 to the lower right) looks pushed into it.
    const double sh = 5;
    const double bw = w - sh, bh = h - sh;
    const double r = st.radius < 0 ? bh / 2 : st.radius;
    shadowRect(cr, x + sh * 0.6, y + sh * 0.9, bw - sh * 0.4, bh - sh * 0.6, r, sh * 0.9, 0.6);
    roundRect(cr, x, y, bw, bh, r);
    setLinear(cr, 0, y, 0, y + bh, {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}});
    cairo_fill(cr);
    const double rim = st.rim;
    const double ix = x + rim, iy = y + rim, iw = bw - 2 * rim, ih = bh - 2 * rim;
    const double ir = std::max(0.0, r - rim);
    roundRect(cr, ix, iy, iw, ih, ir);
    // The two stops at 0.5 and 0.52 make a nearly hard step in brightness, which reads as a
    // reflection edge across the middle.
    setLinear(cr, 0, iy, 0, iy + ih,
              {{0, lighten(st.base, 0.35)},
               {0.5, st.base},
               {0.52, darken(st.base, 0.12)},
               {1, darken(st.base, 0.45)}});
    cairo_fill(cr);
    // Gloss on the upper half.
    cairo_save(cr);
    roundRect(cr, ix + 2, iy + 2, iw - 4, ih * 0.48, std::max(0.0, ir - 2));
    setLinearFade(cr, 0, iy, 0, iy + ih * 0.5, Rgb{1, 1, 1}, 0.55, 0.08);
    cairo_fill(cr);
    cairo_restore(cr);
    const double ts = st.textSize > 0 ? st.textSize : ih * 0.62;
    double textX = x + bw / 2;
    // Half the inner height is kept free so that the label stays clear of a pill's round ends.
    double maxW = iw - ih * 0.5;
    if (icon) {
        const double isz = ih * 0.9;
        // Icon, a gap of 6 and the label are centred as one group, the label's width being
        // estimated at 0.45 of the text size per byte. In a 205 x 65 button with rim 4 and "PLAY",
        // the icon is 46.8 wide and the label about 58, so the group starts 44.6 from the left and
        // the text centres at 126.4.
        const double total = isz + 6 + std::min(maxW - isz, ts * 0.45 * label.size());
        const double left = x + bw / 2 - total / 2;
        emoji(cr, fonts, icon, left + isz / 2, y + bh / 2, isz, 2);
        textX = left + isz + 6 + (total - isz - 6) / 2;
        maxW = iw - isz - ih * 0.4;
        if (label.empty()) {
            // The early return needs its own restore to balance the save at the top.
            cairo_restore(cr);
            return;
        }
    }
    TextStyle t = whiteText(ts, std::max(1.5, ts / 14));
    t.outline = darken(st.base, 0.7);
    t.maxWidth = maxW;
    text(cr, fonts, label, textX, y + bh / 2 + 1, t);
    cairo_restore(cr);
}

void roundButton(cairo_t* cr, Fonts& fonts, double cx, double cy, double r, Rgb base, uint32_t icon,
                 const std::string& label) {
    cairo_save(cr);
    const double sh = 4;
    // The disc moves 2 up and left to make room for its shadow, which reaches r + 6 below and r +
    // 4.8 right of the centre passed in. arrowButton repeats this shift by hand, so both must
    // change together.
    cy -= sh / 2;
    cx -= sh / 2;
    for (int i = 6; i >= 1; --i) {
        cairo_arc(cr, cx + sh * 0.7, cy + sh, r + sh * i / 6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5 / 6);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setLinear(cr, cx, cy - r, cx, cy + r,
              {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}});
    cairo_fill(cr);
    const double ir = r * 0.84;
    cairo_arc(cr, cx, cy, ir, 0, 2 * M_PI);
    setRadial(cr, cx, cy - ir * 0.3, 0, ir * 1.3,
              {{0, lighten(base, 0.3)}, {0.6, base}, {1, darken(base, 0.5)}});
    cairo_fill(cr);
    // Icon and label share the centre, so a caller gives one of them. Both are drawn before the
    // gloss, which then lies over them like glass.
    if (icon) emoji(cr, fonts, icon, cx, cy + ir * 0.04, ir * 1.15, 2);
    if (!label.empty()) {
        TextStyle t = whiteText(ir * 1.3, 2);
        t.face = Face::Sans;
        text(cr, fonts, label, cx, cy, t);
    }
    // Gloss cap.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, ir, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, cx, cy - ir * 0.55, ir * 0.85, 0, 2 * M_PI);
    // The fade reaches zero at the centre line, which hides the part of the cap that hangs below
    // it.
    setLinearFade(cr, 0, cy - ir, 0, cy, Rgb{1, 1, 1}, 0.55, 0.0);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void arrowButton(cairo_t* cr, Fonts& fonts, double cx, double cy, double r, Rgb base, int dir) {
    roundButton(cr, fonts, cx, cy, r, base, 0);
    cairo_save(cr);
    cairo_translate(cr, cx - 2, cy - 2);
    // The arrow is designed for radius 30 pointing right, and a dir of -1 mirrors it. At r = 60
    // its tip is 32 from the centre. A dir of 0 would be an invalid matrix and put the cairo
    // context into an error state.
    cairo_scale(cr, dir * r / 30.0, r / 30.0);
    cairo_move_to(cr, 16, 0);
    cairo_line_to(cr, 0, -15);
    cairo_line_to(cr, 0, -7);
    cairo_line_to(cr, -16, -7);
    cairo_line_to(cr, -16, 7);
    cairo_line_to(cr, 0, 7);
    cairo_line_to(cr, 0, 15);
    cairo_close_path(cr);
    // The path survives the restore while the scale does not, so the outline below is 4 pixels
    // wide at any radius.
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    setColour(cr, darken(base, 0.6));
    cairo_stroke_preserve(cr);
    setColour(cr, pal::white);
    cairo_fill(cr);
}

void slot(cairo_t* cr, double x, double y, double w, double h, bool light) {
    cairo_save(cr);
    const double r = h / 2.5;
    roundRect(cr, x, y, w, h, r);
    if (light) {
        setLinear(cr, 0, y, 0, y + h,
                  {{0, rgb(210, 190, 150)}, {0.25, pal::cream}, {1, rgb(255, 236, 190)}});
    } else {
        setLinear(cr, 0, y, 0, y + h,
                  {{0, rgb(8, 2, 16)}, {0.3, rgb(30, 10, 50)}, {1, rgb(60, 20, 90)}});
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.3, 0.15, 0, 0.9);
    cairo_stroke(cr);
    // Inner shadow along the top edge shows it is recessed.
    roundRect(cr, x + 2, y + 2, w - 4, h * 0.35, r * 0.8);
    cairo_set_source_rgba(cr, 0, 0, 0, light ? 0.12 : 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Each call advances the state, so one extra draw changes all later numbers of the same object.
// Zero would map to itself for ever, which is why the constructor replaces a zero seed by 1. Seed
// 1 yields 270369 first.
uint32_t Rand::next() {
    // xorshift32: small, fast and the same everywhere.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

double Rand::uniform(double lo, double hi) {
    // Dividing by 2^32 gives a fraction above 0 and below 1, because next() never returns 0.
    return lo + (hi - lo) * (next() / 4294967296.0);
}

}  // namespace artgen
