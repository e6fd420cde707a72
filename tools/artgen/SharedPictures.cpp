// Pictures shared by several sheets.
#include "SharedPictures.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Draws the backgrounds, frames, icons, cards and symbols that several sheets share. Larger
// pictures are built from smaller ones: introPicture puts gameIcon on a dialogFrame, gameIcon may
// call chest or wheelFace, and the shop rows and wheel sectors use itemIcon. Painting runs back to
// front, so the order of calls decides what covers what. Item numbers run from 1 to 10 and game
// numbers from 0 to 5; they index fixed tables directly, so callers must keep to those ranges. The
// functions that return a Frame pass a size and a drawing callback to a frame helper.
void casinoBackground(cairo_t* cr, double w, double h, Rgb light, Rgb dark, uint32_t seed) {
    cairo_save(cr);
    setRadial(cr, w / 2, h * 0.42, 0, std::hypot(w, h) * 0.6,
              {{0, light}, {0.55, mix(light, dark, 0.6)}, {1, dark}});
    cairo_paint(cr);
    // Diamond lattice, barely visible, like a patterned carpet.
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.06);
    // Each diagonal moves h to the right while crossing the full height, so the loop starts at -h
    // to cover the lower and upper left corners. All lines go into one path with a single stroke,
    // which keeps the faint colour from doubling where they cross.
    for (double d = -h; d < w + h; d += 64) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h, 0);
    }
    cairo_stroke(cr);
    Rand rnd(seed);
    for (int i = 0; i < 40; ++i) {
        // Each glow draws x, y, radius and then strength from the seeded generator, so adding or
        // reordering a draw changes all the glows after it.
        const double x = rnd.uniform(0, w), y = rnd.uniform(0, h), r = rnd.uniform(8, 40);
        const Rgb c = (i % 3 == 0) ? pal::gold : (i % 3 == 1 ? lighten(light, 0.4) : pal::pink);
        glow(cr, x, y, r, c, rnd.uniform(0.05, 0.18));
    }
    // The dark edge fade comes last so that it also covers the lattice and the glows.
    setRadialFade(cr, w / 2, h / 2, h * 0.35, w * 0.7, Rgb{0, 0, 0}, 0, 0.55);
    cairo_paint(cr);
    cairo_restore(cr);
}

void ribbon(cairo_t* cr, Fonts& fonts, double x, double y, double w, double h,
            const std::string& title, Rgb colour) {
    cairo_save(cr);
    // The tail length follows the height, not the width. The 134 x 44 ribbon of the bonus symbol
    // has tails of 19.8, which leaves a band 94.4 wide.
    const double tail = h * 0.45;
    // Tails behind the band.
    for (int side = 0; side < 2; ++side) {
        const double sx = side == 0 ? x : x + w;
        // The direction points inwards from either end, so one set of points draws both tails.
        // Each tail runs 1.6 tail lengths inwards while the band starts after one, so the band
        // painted later hides the joins. The point at 0.6 cuts the notch in the outer end.
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, sx + dir * tail * 1.6, y + h * 0.25);
        cairo_line_to(cr, sx, y + h * 0.25);
        cairo_line_to(cr, sx + dir * tail * 0.6, y + h * 0.7);
        cairo_line_to(cr, sx, y + h);
        cairo_line_to(cr, sx + dir * tail * 1.6, y + h);
        cairo_close_path(cr);
        setColour(cr, darken(colour, 0.35));
        cairo_fill(cr);
    }
    const double bx = x + tail, bw = w - 2 * tail;
    cairo_move_to(cr, bx, y);
    // The control points lie 0.12h above the band's ends, but a cubic curve reaches only three
    // quarters of that, so the middle rises 0.09h above y.
    cairo_curve_to(cr, bx + bw * 0.3, y - h * 0.12, bx + bw * 0.7, y - h * 0.12, bx + bw, y);
    cairo_line_to(cr, bx + bw, y + h * 0.8);
    cairo_curve_to(cr, bx + bw * 0.7, y + h * 0.68, bx + bw * 0.3, y + h * 0.68, bx, y + h * 0.8);
    cairo_close_path(cr);
    setLinear(cr, 0, y, 0, y + h * 0.8,
              {{0, lighten(colour, 0.35)}, {0.5, colour}, {1, darken(colour, 0.3)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, pal::gold);
    cairo_stroke(cr);
    TextStyle t = goldText(h * 0.52, 2.5);
    t.maxWidth = bw * 0.86;
    text(cr, fonts, title, x + w / 2, y + h * 0.36, t);
    cairo_restore(cr);
}

void dialogFrame(cairo_t* cr, Fonts& fonts, const std::string& title, Rgb top, Rgb bottom) {
    const double w = dialog::W, h = dialog::H;
    PanelStyle st;
    st.top = top;
    st.bottom = bottom;
    st.radius = 34;
    st.rim = 9;
    st.shadow = 12;
    // The panel starts 26 below the top so that the 74 high ribbon straddles its upper rim. An
    // empty title drops the ribbon but leaves the panel where it is, so dialogs with and without a
    // title line up.
    panel(cr, 0, 26, w, h - 26, st);
    // Light burst behind the content.
    rays(cr, w / 2, h * 0.52, h * 0.5, 18, pal::gold, 0.12);
    if (!title.empty()) ribbon(cr, fonts, w * 0.16, 0, w * 0.68, 74, title);
}

void chest(cairo_t* cr, Fonts& fonts, double cx, double cy, double w, Rgb wood, bool open) {
    (void)fonts;
    cairo_save(cr);
    // The height and all inner parts derive from the width. For w = 100 the chest is 86 high, the
    // lid takes the top 36.12 and the body the rest. The lid rises above this box: the open one by
    // 0.3 of the lid height, about 10.8, and the closed one by about 4.5 at the top of its curve.
    const double h = w * 0.86;
    const double x = cx - w / 2, y = cy - h / 2;
    const double lidH = h * 0.42;
    const double join = y + lidH;
    glow(cr, cx, cy, w * 0.5, pal::gold, open ? 0.7 : 0.3);
    auto bodyPath = [&] { roundRect(cr, x, join, w, h - lidH, w * 0.06); };
    // The lid is added to the current path without starting a new one, which lets the clip for the
    // gold bands join body and lid in one outline. Both lambdas are used again for the final
    // outlines, so fill, clip and stroke stay in step.
    auto lidPath = [&] {
        if (open) {
            // The lid thrown back: its inside shows above the body.
            cairo_move_to(cr, x + w * 0.02, join);
            cairo_line_to(cr, x + w * 0.1, y - lidH * 0.3);
            cairo_line_to(cr, x + w * 0.9, y - lidH * 0.3);
            cairo_line_to(cr, x + w * 0.98, join);
        } else {
            cairo_move_to(cr, x, join);
            cairo_line_to(cr, x, y + lidH * 0.55);
            cairo_curve_to(cr, x + w * 0.05, y - lidH * 0.35, x + w * 0.95, y - lidH * 0.35, x + w,
                           y + lidH * 0.55);
            cairo_line_to(cr, x + w, join);
        }
        cairo_close_path(cr);
    };
    lidPath();
    if (open) {
        setLinear(cr, 0, y - lidH * 0.3, 0, join,
                  {{0, darken(wood, 0.65)}, {1, darken(wood, 0.35)}});
    } else {
        setLinear(cr, 0, y - lidH * 0.2, 0, join,
                  {{0, lighten(wood, 0.3)}, {1, darken(wood, 0.1)}});
    }
    cairo_fill(cr);
    if (open) {
        // Treasure heaped in the open chest.
        for (int i = 0; i < 9; ++i) {
            // The coins spread from 0.18w to 0.82w in a repeating pattern of three heights. The
            // lowest centres lie just 0.04w above the join, and the body is painted afterwards so
            // that it covers their lower parts and they seem to lie inside.
            coin(cr, x + w * (0.18 + 0.08 * i), join - w * 0.04 - (i % 3) * w * 0.06, w * 0.09);
        }
    }
    bodyPath();
    setLinear(cr, 0, join, 0, y + h, {{0, wood}, {1, darken(wood, 0.55)}});
    cairo_fill(cr);
    // Planks.
    cairo_set_line_width(cr, std::max(1.0, w * 0.015));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x + 4, join + (h - lidH) * i / 3);
        cairo_line_to(cr, x + w - 4, join + (h - lidH) * i / 3);
    }
    cairo_stroke(cr);
    // Gold bands over lid and body, clipped to the chest's outline.
    cairo_save(cr);
    bodyPath();
    // An open lid stays out of the clip, so the bands then cover the body alone and the lid's
    // inside remains plain.
    if (!open) lidPath();
    cairo_clip(cr);
    const double band = w * 0.09;
    for (double bx : {x + w * 0.14, x + w * 0.86 - band}) {
        // The rectangle starts a whole lid height above the box, enough to reach the raised curve
        // of a closed lid; the clip trims it to the outline.
        cairo_rectangle(cr, bx, y - lidH, band, h + lidH);
        setLinear(cr, bx, 0, bx + band, 0,
                  {{0, pal::goldDark}, {0.4, pal::goldLight}, {1, pal::goldDark}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // This band straddles the join, so it must wait until the clip is lifted; with an open lid the
    // clip would cut off its upper half.
    cairo_rectangle(cr, x, join - band * 0.4, w, band * 0.8);
    setLinear(cr, 0, join - band * 0.4, 0, join + band * 0.4,
              {{0, pal::goldLight}, {1, pal::goldDark}});
    cairo_fill(cr);
    // Lock plate.
    roundRect(cr, cx - w * 0.09, join - w * 0.06, w * 0.18, w * 0.2, w * 0.03);
    setLinear(cr, 0, join - w * 0.06, 0, join + w * 0.14,
              {{0, pal::goldLight}, {1, pal::goldDark}});
    cairo_fill(cr);
    cairo_arc(cr, cx, join + w * 0.03, w * 0.025, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0);
    cairo_fill(cr);
    cairo_set_line_width(cr, std::max(1.5, w * 0.02));
    cairo_set_source_rgba(cr, 0.2, 0.08, 0, 0.9);
    bodyPath();
    cairo_stroke(cr);
    lidPath();
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// One prize sector of the wheel. At most one picture is drawn: an item icon comes before a coin,
// and a coin before the emoji, so icon has an effect only when item is 0 and coins is false.
struct WheelSector {
    double angle;  // wheel rotation that brings the sector under the pointer
    const char* line1;
    const char* line2;
    Rgb colour;
    uint32_t icon;
    int item;    // item won (its icon is shown), 0 for none
    bool coins;  // a coin prize (a coin is shown)
};

// Sector d sits at angle[d] measured anticlockwise from the top: turning the wheel clockwise
// by that angle brings it under the pointer.
const WheelSector kSectors[12] = {
    {0, "TRY", "AGAIN", rgb(70, 40, 110), 0x1F340, 0, false},
    {337.5, "50", "COINS", rgb(220, 40, 60), 0, 0, true},
    {315, "+1", "SPIN", rgb(30, 140, 220), 0x1F504, 0, false},
    {290, "+200", "POINTS", rgb(240, 150, 20), 0x2B50, 0, false},
    {252.5, "ITEM", "WILD 3", rgb(40, 170, 80), 0, 1, false},
    {217.5, "+3", "SPINS", rgb(150, 50, 210), 0x1F504, 0, false},
    {192.5, "100", "COINS", rgb(220, 40, 60), 0, 0, true},
    {160, "+2", "SPINS", rgb(30, 140, 220), 0x1F504, 0, false},
    {115, "ITEM", "WILD 4", rgb(40, 170, 80), 0, 2, false},
    {80, "+300", "POINTS", rgb(240, 150, 20), 0x2B50, 0, false},
    {47.5, "3", "COINS", rgb(220, 40, 60), 0, 0, true},
    {17.5, "ITEM", "WILD 5", rgb(40, 170, 80), 0, 4, false},
};

// Clockwise angle from the top (radians) of a sector centre.
double sectorCw(int d) {
    // The table counts anticlockwise, so the angle is taken from a full turn: 337.5 becomes 22.5
    // degrees, just right of the top. Sector 0 gives a whole turn instead of 0, so callers reduce
    // the result with fmod.
    return (360.0 - kSectors[d].angle) * M_PI / 180.0;
}

}  // namespace

void wheelFace(cairo_t* cr, Fonts& fonts, double cx, double cy, double r, bool labels) {
    cairo_save(cr);
    // Rim with bulbs.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRadial(cr, cx, cy, r * 0.9, r,
              {{0, pal::goldDark}, {0.5, pal::goldLight}, {1, pal::goldDark}});
    cairo_fill(cr);
    const double inner = r * 0.88;
    // Sector boundaries halfway between neighbouring sector centres, in clockwise order.
    int order[12];
    for (int i = 0; i < 12; ++i) order[i] = i;
    // Sorting by reduced clockwise angle puts true neighbours side by side, whatever the order of
    // the table. The index d still refers to the table, so colours and labels stay with their
    // sector.
    std::sort(order, order + 12, [](int a, int b) {
        return std::fmod(360.0 - kSectors[a].angle, 360.0) <
               std::fmod(360.0 - kSectors[b].angle, 360.0);
    });
    for (int i = 0; i < 12; ++i) {
        const int d = order[i], prev = order[(i + 11) % 12], next = order[(i + 1) % 12];
        double a = std::fmod(sectorCw(d), 2 * M_PI);
        double ap = std::fmod(sectorCw(prev), 2 * M_PI);
        double an = std::fmod(sectorCw(next), 2 * M_PI);
        // Neighbours across the top need a turn added or removed before averaging. Sector 0 lies
        // at 0 and its predecessor at 342.5 degrees, which becomes -17.5, so the boundary falls at
        // -8.75. Without this it would fall at 171.25, on the opposite side.
        if (ap > a) ap -= 2 * M_PI;
        if (an < a) an += 2 * M_PI;
        const double from = (a + ap) / 2, to = (a + an) / 2;
        // Cairo angles run clockwise from +x in y-down space; "up" is -pi/2.
        cairo_move_to(cr, cx, cy);
        // The arc starts with a line from the centre point set just before, and closing the path
        // adds the other side of the wedge.
        cairo_arc(cr, cx, cy, inner, from - M_PI / 2, to - M_PI / 2);
        cairo_close_path(cr);
        const Rgb c = kSectors[d].colour;
        setRadial(cr, cx, cy, 0, inner, {{0, lighten(c, 0.45)}, {0.7, c}, {1, darken(c, 0.35)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.5, r * 0.012));
        setColour(cr, pal::goldLight);
        cairo_stroke(cr);
        if (labels) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // After this turn the sector's middle points straight up, so its texts and icon all
            // sit at x = 0 with negative y, at fractions of the inner radius.
            cairo_rotate(cr, a);
            // The width is 0.7 of the arc at the rim. The first line sits at 0.78 of the radius,
            // where the sector is narrower, and still fits; the second sits at 0.64 and is limited
            // to 0.63. For r = 200 the 20 degree sector at the top allows about 43 pixels.
            const double span = (to - from) * inner * 0.7;
            TextStyle t = whiteText(r * 0.1, 2);
            t.maxWidth = span;
            text(cr, fonts, kSectors[d].line1, 0, -inner * 0.78, t);
            t.size = r * 0.07;
            t.maxWidth = span * 0.9;
            text(cr, fonts, kSectors[d].line2, 0, -inner * 0.64, t);
            if (kSectors[d].item) {
                itemIcon(cr, fonts, kSectors[d].item, 0, -inner * 0.42, r * 0.17);
            } else if (kSectors[d].coins) {
                coin(cr, 0, -inner * 0.45, r * 0.06);
            } else if (kSectors[d].icon) {
                emoji(cr, fonts, kSectors[d].icon, 0, -inner * 0.45, r * 0.12, 1);
            }
            cairo_restore(cr);
        }
    }
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * M_PI * i / 24;
        // The rim runs from 0.88r to r, so 0.94r puts the bulbs in its middle, one every 15
        // degrees.
        const double bx = cx + std::cos(a) * r * 0.94, by = cy + std::sin(a) * r * 0.94;
        glow(cr, bx, by, r * 0.05, pal::goldLight, 0.9);
        cairo_arc(cr, bx, by, r * 0.018, 0, 2 * M_PI);
        setColour(cr, pal::white);
        cairo_fill(cr);
    }
    // Hub.
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
    setRadial(cr, cx - r * 0.04, cy - r * 0.05, 0, r * 0.16,
              {{0, pal::goldLight}, {0.6, pal::gold}, {1, pal::goldDark}});
    cairo_fill(cr);
    starPath(cr, cx, cy, r * 0.1, r * 0.045, 5);
    setColour(cr, pal::crimson);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws at fixed coordinates centred on (48, 48), with points reaching 44 from there, so a caller
// that wants another place or size must transform the context first. The 16 shallow points form a
// toothed rim around the round face.
void levelBadge(cairo_t* cr, Fonts& fonts, int level, Rgb light, Rgb dark) {
    glow(cr, 48, 48, 48, pal::gold, 0.5);
    starPath(cr, 48, 48, 44, 34, 16);
    setLinear(cr, 0, 4, 0, 92, {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}});
    cairo_fill(cr);
    cairo_arc(cr, 48, 48, 30, 0, 2 * M_PI);
    setRadial(cr, 48, 40, 0, 32, {{0, light}, {1, dark}});
    cairo_fill(cr);
    text(cr, fonts, "LEVEL", 48, 33, whiteText(15, 1.5));
    text(cr, fonts, std::to_string(level), 48, 57, goldText(32, 2.5));
}

void pointsIcon(cairo_t* cr, Fonts& fonts, double cx, double cy, double size) {
    // The trophy sits slightly above the centre and the word well below it, so both share the
    // square; the word comes last and overlaps the trophy's foot.
    glow(cr, cx, cy, size * 0.55, pal::gold, 0.6);
    emoji(cr, fonts, 0x1F3C6, cx, cy - size * 0.08, size * 0.72, 2);
    TextStyle t = whiteText(size * 0.24, 2.5);
    t.fill = rgb(120, 255, 80);
    text(cr, fonts, "POINTS", cx, cy + size * 0.36, t);
}

void itemIcon(cairo_t* cr, Fonts& fonts, int k, double cx, double cy, double size) {
    cairo_save(cr);
    const double s = size;
    // A round badge; wild items show the reel grid with their wild cell, boosts a rocket.
    const Rgb base = k <= 4 ? rgb(120, 40, 200) : rgb(210, 60, 30);
    cairo_arc(cr, cx, cy, s * 0.46, 0, 2 * M_PI);
    setRadial(cr, cx, cy - s * 0.1, 0, s * 0.5,
              {{0, lighten(base, 0.35)}, {0.7, base}, {1, darken(base, 0.5)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.04);
    setLinear(cr, 0, cy - s / 2, 0, cy + s / 2, {{0, pal::goldLight}, {1, pal::goldDark}});
    cairo_stroke(cr);
    if (k <= 4) {
        // Reel 3, 4, 4 (top or bottom) and 5: the cell that turns wild.
        static const int reel[4] = {3, 4, 4, 5};
        const double gw = s * 0.58, gh = s * 0.36;
        const double gx = cx - gw / 2, gy = cy - gh / 2 + s * 0.1;
        for (int c = 1; c <= 5; ++c) {
            for (int r = 0; r < 3; ++r) {
                // Item 3 marks the top and bottom cells of reel 4, since either may turn wild; the
                // other wild items mark the middle cell. Item 4, for example, lights reel 5 in row
                // 1.
                const bool wild = c == reel[k - 1] && ((k == 3) ? r != 1 : r == 1);
                // Each cell is inset by 1 on all sides, which leaves gaps of 2. At size 84 a cell
                // is 9.74 wide and drawn 7.74 wide.
                roundRect(cr, gx + (c - 1) * gw / 5 + 1, gy + r * gh / 3 + 1, gw / 5 - 2,
                          gh / 3 - 2, 2);
                if (wild)
                    setColour(cr, pal::gold);
                else
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                cairo_fill(cr);
            }
        }
        TextStyle t = goldText(s * 0.24, 2);
        text(cr, fonts, "WILD", cx, cy - s * 0.2, t);
    } else {
        emoji(cr, fonts, 0x1F680, cx - s * 0.12, cy - s * 0.08, s * 0.5, 2);
        static const char* factor[6] = {"x2", "x4", "x8", "x16", "x32", "x64"};
        TextStyle t = goldText(s * 0.3, 2.5);
        // The factor table starts at item 5, so item 5 reads x2 and item 10 reads x64.
        text(cr, fonts, factor[k - 5], cx + s * 0.15, cy + s * 0.2, t);
    }
    cairo_restore(cr);
}

void gameIcon(cairo_t* cr, Fonts& fonts, int g, double cx, double cy, double size) {
    cairo_save(cr);
    // One base colour per game, indexed by g like gameTitle; a new game needs an entry in both
    // tables and a case in the switch, whose default draws game 5.
    static const Rgb bases[6] = {rgb(150, 80, 20),  rgb(180, 20, 40), rgb(30, 120, 200),
                                 rgb(200, 140, 20), rgb(30, 150, 90), rgb(120, 50, 200)};
    const double s = size;
    roundRect(cr, cx - s * 0.46, cy - s * 0.46, s * 0.92, s * 0.92, s * 0.2);
    setRadial(cr, cx, cy - s * 0.15, 0, s * 0.7,
              {{0, lighten(bases[g], 0.4)}, {0.7, bases[g]}, {1, darken(bases[g], 0.5)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.04);
    setLinear(cr, 0, cy - s / 2, 0, cy + s / 2, {{0, pal::goldLight}, {1, pal::goldDark}});
    cairo_stroke(cr);
    switch (g) {
        case 0:
            chest(cr, fonts, cx, cy + s * 0.02, s * 0.62, rgb(150, 75, 25), true);
            break;
        case 1:
            emoji(cr, fonts, 0x1F0CF, cx - s * 0.1, cy, s * 0.52, 2);
            emoji(cr, fonts, 0x2665, cx + s * 0.17, cy + s * 0.1, s * 0.32, 1);
            break;
        case 2:
            emoji(cr, fonts, 0x1F9E9, cx, cy, s * 0.62, 2);
            break;
        case 3:
            // Labels are off because they would be unreadable here: at the intro's icon size of
            // 170 the wheel radius is 57.8 and the larger text would be under 6 pixels high.
            wheelFace(cr, fonts, cx, cy, s * 0.34, false);
            break;
        case 4: {
            TextStyle t = goldText(s * 0.42, 3);
            text(cr, fonts, "1+2", cx, cy - s * 0.02, t);
            break;
        }
        default:
            emoji(cr, fonts, 0x1F381, cx - s * 0.12, cy + s * 0.08, s * 0.4, 2);
            emoji(cr, fonts, 0x1F388, cx + s * 0.16, cy - s * 0.08, s * 0.42, 2);
            break;
    }
    cairo_restore(cr);
}

void card(cairo_t* cr, Fonts& fonts, double w, double h, const std::string& rank, int suit) {
    cairo_save(cr);
    // The face is 8 smaller than the canvas in both directions, which leaves room for the shadow
    // at the right and bottom.
    shadowRect(cr, 4, 5, w - 8, h - 8, w * 0.08, 4, 0.5);
    roundRect(cr, 2, 2, w - 8, h - 8, w * 0.08);
    setLinear(cr, 0, 0, 0, h, {{0, pal::white}, {1, rgb(236, 230, 220)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, rgb(180, 150, 90));
    cairo_stroke(cr);
    // Suits 0 and 1 are hearts and diamonds, 2 and 3 are spades and clubs. The colour test depends
    // on this order in the table below.
    const bool red = suit < 2;
    static const uint32_t suits[4] = {0x2665, 0x2666, 0x2660, 0x2663};
    TextStyle t;
    t.face = Face::Serif;
    t.size = h * 0.16;
    t.fill = red ? rgb(210, 20, 40) : rgb(20, 20, 30);
    text(cr, fonts, rank, w * 0.16, h * 0.12, t);
    emoji(cr, fonts, suits[suit], w * 0.16, h * 0.25, h * 0.1);
    cairo_save(cr);
    // The origin moves to the face's lower right corner and turns half round, so the second index
    // repeats the first upside down. The face begins at 2, not 0, hence the 2 taken from each
    // coordinate: both indices end up equally far from their corners.
    cairo_translate(cr, w - 6, h - 6);
    cairo_rotate(cr, M_PI);
    text(cr, fonts, rank, w * 0.16 - 2, h * 0.12 - 2, t);
    emoji(cr, fonts, suits[suit], w * 0.16 - 2, h * 0.25 - 2, h * 0.1);
    cairo_restore(cr);
    glow(cr, w / 2 - 3, h / 2 - 3, w * 0.4, red ? rgb(255, 120, 120) : rgb(120, 140, 255), 0.25);
    emoji(cr, fonts, suits[suit], w / 2 - 3, h / 2 - 3, h * 0.36, 2);
    cairo_restore(cr);
}

void introPicture(cairo_t* cr, Fonts& fonts, int game, std::initializer_list<const char*> lines) {
    dialogFrame(cr, fonts, gameTitle(game));
    const double cx = dialog::W / 2.0, cy = dialog::H / 2.0;
    glow(cr, cx - 170, cy + 5, 120, pal::gold, 0.5);
    gameIcon(cr, fonts, game, cx - 170, cy + 5, 170);
    // The text block keeps the margin of the title ribbon's ends off the frame's right rim.
    TextStyle t = whiteText(24, 2);
    t.face = Face::Sans;
    t.align = -1;
    // The text starts at cx - 72, about 20 right of the icon's edge, and this limit ends it at cx
    // + 258 at the latest.
    t.maxWidth = 330;
    // Lines centred on the icon's height, above the PLAY button.
    double y = cy + 5 - (lines.size() - 1) * 19.0;
    for (const char* line : lines) {
        text(cr, fonts, line, cx - 72, y, t);
        y += 38;
    }
}

// Draws symbol n, from 1 to 13, around the centre (75, 75). Numbers from 10 up get a stronger glow
// and the gold ring. Symbols 1, 2, 3, 10 and 11 have drawings of their own, and the rest are emoji
// from a table.
void slotSymbol(cairo_t* cr, Fonts& f, int n) {
    const double c = 75;
    static const Rgb glows[14] = {{},
                                  rgb(255, 60, 40),
                                  rgb(60, 160, 255),
                                  rgb(200, 80, 255),
                                  rgb(255, 40, 80),
                                  rgb(255, 230, 60),
                                  rgb(255, 150, 30),
                                  rgb(170, 60, 255),
                                  rgb(60, 220, 90),
                                  rgb(255, 200, 40),
                                  rgb(255, 170, 40),
                                  rgb(255, 50, 50),
                                  rgb(80, 220, 255),
                                  rgb(255, 215, 80)};
    glow(cr, c, c, 74, glows[n], n >= 10 ? 0.7 : 0.45);
    if (n >= 10) {
        // Precious symbols sit on a gold ring.
        cairo_arc(cr, c, c, 66, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        setLinear(cr, 0, 10, 0, 140, {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}});
        cairo_stroke(cr);
    }
    switch (n) {
        case 1: {
            starPath(cr, c, c, 72, 50, 14);
            setRadial(cr, c, c, 0, 72,
                      {{0, rgb(255, 120, 60)}, {0.7, rgb(200, 10, 30)}, {1, rgb(120, 0, 20)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColour(cr, pal::gold);
            cairo_stroke(cr);
            TextStyle t = goldText(46, 3);
            text(cr, f, "JACK", c, c - 20, t);
            text(cr, f, "POT", c, c + 24, t);
            break;
        }
        case 2: {
            emoji(cr, f, 0x1F381, c, c - 12, 104, 3);
            // The ribbon spans x from 8 to 142, centred on 75 like the gift, and is painted later
            // so that it lies across the gift's lower part.
            ribbon(cr, f, 8, 96, 134, 44, "BONUS", rgb(30, 110, 230));
            break;
        }
        case 3: {
            starPath(cr, c, c, 74, 34, 5);
            setRadial(cr, c, c - 10, 0, 74,
                      {{0, rgb(230, 150, 255)}, {0.6, rgb(130, 30, 210)}, {1, rgb(60, 0, 120)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            setColour(cr, pal::gold);
            cairo_stroke(cr);
            TextStyle t = goldText(52, 3.5);
            t.fill = pal::white;
            t.fill2 = rgb(255, 210, 60);
            text(cr, f, "WILD", c, c + 6, t);
            break;
        }
        case 10: {
            for (int i = 0; i < 3; ++i) {
                // Bars are 26 high and start every 30, at 36, 66 and 96, which leaves gaps of 4.
                const double y = 36 + i * 30;
                roundRect(cr, 22, y, 106, 26, 8);
                setLinear(cr, 0, y, 0, y + 26,
                          {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}});
                cairo_fill(cr);
                TextStyle t = whiteText(24, 2);
                t.fill = rgb(120, 0, 20);
                t.outline = pal::goldLight;
                t.outlineWidth = 1;
                text(cr, f, "BAR", c, y + 13, t);
            }
            break;
        }
        case 11: {
            TextStyle t = goldText(140, 5);
            t.fill = rgb(255, 110, 100);
            t.fill2 = rgb(190, 0, 20);
            t.outline = pal::goldLight;
            text(cr, f, "7", c, c + 2, t);
            break;
        }
        default: {
            // The zeros are for number 0 and for symbols with a case above, which never reach this
            // table. A new emoji symbol needs an entry here and one in the glow table.
            static const uint32_t icons[14] = {0,       0,       0,       0,       0x1F352,
                                               0x1F34B, 0x1F34A, 0x1F347, 0x1F349, 0x1F514,
                                               0,       0,       0x1F48E, 0x1F451};
            // The last two symbols are drawn slightly smaller because they share the space with
            // the gold ring.
            emoji(cr, f, icons[n], c, c, n >= 12 ? 104 : 112, 3);
            if (n >= 12) {
                sparkle(cr, 118, 34, 16, pal::white);
                sparkle(cr, 34, 112, 11, pal::white);
            }
            break;
        }
    }
}

Frame coinIconFrame() {
    // Shown as a prize coin beside numbers, and as the last of the title's four popping
    // pieces at its design position: so it keeps its trim data of "both".
    const Pt at = content(844, 215);
    // The coin is centred at 27 in a 56 pixel square, with 25 as its size argument, so its drawing
    // has to change together with the frame's size.
    return both("p1-10.png", 56, 56, at.x, at.y, [](cairo_t* cr, Fonts&) { coin(cr, 27, 27, 25); });
}

Frame dialogOkFrame() {
    // The position is taken from the dialog's centre, so the button follows when the dialog layout
    // changes. The button fills the frame, so both must keep the same 210 x 76 size.
    const Pt at = dialog::centre + dialog::ok;
    return design("p11-05.png", 210, 76, at, [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = pal::green;
        button(cr, f, 0, 0, 210, 76, st, "OK");
    });
}

// Items count from 1, hence the k - 1. The order must match itemEffect and the cases in itemIcon:
// item 3 is the wild with two possible cells, and the multipliers begin at item 5.
const char* itemTitle(int k) {
    static const char* t[10] = {"WILD REEL 3", "WILD REEL 4", "LUCKY WILD 4", "WILD REEL 5",
                                "POINTS X2",   "POINTS X4",   "POINTS X8",    "POINTS X16",
                                "POINTS X32",  "POINTS X64"};
    return t[k - 1];
}

// These texts are the effects shown under the titles in the shop rows, in the same item order as
// itemTitle.
const char* itemEffect(int k) {
    static const char* t[10] = {"MIDDLE OF REEL 3 TURNS WILD",  "MIDDLE OF REEL 4 TURNS WILD",
                                "TOP OR BOTTOM OF REEL 4 WILD", "MIDDLE OF REEL 5 TURNS WILD",
                                "CITY POINTS DOUBLED",          "CITY POINTS TIMES 4",
                                "CITY POINTS TIMES 8",          "CITY POINTS TIMES 16",
                                "CITY POINTS TIMES 32",         "CITY POINTS TIMES 64"};
    return t[k - 1];
}

const char* gameTitle(int g) {
    static const char* t[6] = {"TREASURE CHESTS", "RED OR BLACK", "JIGSAW",
                               "BIG WHEEL",       "QUICK MATHS",  "FLYING PRIZES"};
    return t[g];
}

Frame shopRowFrame(int row) {
    // A row holds items 2r+1 (upper band) and 2r+2 (lower band). The shop puts its buttons,
    // count, price, lock and in-use marker at fixed offsets from the row's centre (c below);
    // the spots drawn here (y down from the band's top) are where those land. Those offsets put
    // the lower band's price only 24 px above the row's bottom, so both bands are cut to the
    // height that leaves its plate a margin of panel below it, and start where the page's
    // counts sit on their top rim.
    constexpr int w = 780;
    // The lower band starts at 183 and ends at 183 + 157 = 340, exactly the frame's height, with a
    // gap of 26 between the bands.
    constexpr double c = w / 2.0, band = 183, panelH = 157;
    // Row 0 becomes p10-03.png. The row is captured by value, so the callback keeps its own copy
    // after this function returns.
    return own(fmtName("p10-%02d.png", row + 3), w, 340, [row](cairo_t* cr, Fonts& f) {
        for (int col = 0; col < 2; ++col) {
            // Row 0 holds items 1 and 2, row 4 holds items 9 and 10, so rows run from 0 to 4.
            const int k = 2 * row + col + 1;
            const double top = col * band;
            PanelStyle st;
            st.top = rgb(70, 24, 110);
            st.bottom = rgb(34, 10, 60);
            st.radius = 22;
            st.rim = 4;
            st.shadow = 0;
            panel(cr, 0, top, w, panelH, st);
            // The page centres its in-use marker at (c - 255, top + 78); the marker's ring
            // circles the icon.
            const double iconX = c - 255 + kMarkerToIcon.x, iconY = top + 78 + kMarkerToIcon.y;
            // The slot is 92 x 88 around an icon of 84, which leaves 4 at the sides and 2 above
            // and below.
            slot(cr, iconX - 46, iconY - 44, 92, 88, false);
            itemIcon(cr, f, k, iconX, iconY, 84);
            const double priceX = c - 322, priceY = top + 133;
            // The price plate runs from 119 to 147 below the band's top, so 10 pixels of panel
            // remain under it. In the lower band its centre is at 316, which is 24 above the
            // frame's bottom.
            slot(cr, priceX - 46, priceY - 14, 92, 28, true);
            TextStyle cap = whiteText(20, 2);
            cap.fill = rgb(255, 140, 230);
            cap.align = 1;
            text(cr, f, "OWNED", c - 232, top + 16, cap);
            TextStyle name = goldText(40, 3);
            name.align = -1;
            // The name starts at x = 225 and may reach 605, which keeps the right part of the 780
            // wide row free for what the page places there. The effect text has the same limit.
            name.maxWidth = 380;
            text(cr, f, itemTitle(k), c - 165, top + 62, name);
            TextStyle eff = whiteText(20, 1.5);
            eff.face = Face::Sans;
            eff.align = -1;
            eff.maxWidth = 380;
            text(cr, f, itemEffect(k), c - 165, top + 104, eff);
        }
    });
}

}  // namespace artgen
