// The main page ("page_1.plist") and the map images ("map/map1.plist" … "map/map9.plist").
//
//   frame              place                 size      picture
//   p5-05.png1         (150, 660)            260x64    coin bar and store button; balance slot
//                                                      from 66 px in
//   p5-02.png1         (512, 660)            280x72    time bonus button: clock, number slot
//   p5-03.png          on the time button    280x72    "FREE" glow over it while coins wait
//   p5-01/04/08.png1   (780/860/940, 660)    70x70     help, share, more apps
//   p5-06.png1         (115, 56)             210x84    SHOP
//   p5-07.png1         (899, 56)             240x84    MINI GAMES
//   p1-05.png          code                  48x48     sparkle star (drawn additively)
//   p3-rr-jj.png1      map coordinates       110x120   city medallions along the road
//   p4-01..06.png      button + (12, -60)    124x34    level badges: 0..5 stars
//   p10-02.png1        shop frame + (0, 300) 340x84    "ITEM SHOP" ribbon
//   p10-11.png1        shop + (-270, 300)    180x56    coin plate, number at (-35, 0)
//   p10-10.png         code                  130x130   in-use marker ring round the icon
//   p10-03.png         shop list             780x340   first row of items (also in kuang)
//   map/mapN p2-0N.png the scroll container  1500x2000 map halves with the road; fog above
//                                                      the rows not yet open
//
// The map: the container is 1500 x 4000, the bottom image holds cities 1..17, the top one
// 18..35, each city button's design position given in its own image's coordinates.
#include <cmath>

#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

constexpr double kMapW = 1500, kMapH = 2000;

// City k's centre in the map container (y up, 0..4000).
Pt cityPos(int k) {
    const int r = (k - 1) / 5, j = (k - 1) % 5;
    const double x = (r % 2 == 0) ? 190 + j * 190.0 : 950 - j * 190.0;
    // Rows climb gently along the road and a bend lifts the next row clear of it; the road
    // climbs more between cities 17 and 18, where it passes from the bottom image to the top
    // one, so that both buttons stay inside their own image.
    return {x, 460 + (k - 1) * 66.0 + r * 130.0 + (k >= 18 ? 110 : 0)};
}

// The road: through every city, from below the map's bottom to past the last city.
std::vector<Pt> roadPoints() {
    std::vector<Pt> pts = {{40, -80}, {90, 200}};
    for (int k = 1; k <= 35; ++k) {
        if (k > 1 && (k - 1) % 5 == 0) {
            // A bend outside the row's end joins two rows.
            const Pt a = cityPos(k - 1);
            pts.push_back({a.x + (a.x > 500 ? 150 : -150), a.y + 100});
        }
        pts.push_back(cityPos(k));
    }
    pts.push_back({1100, 3800});
    pts.push_back({1300, 4100});
    return pts;
}

// Catmull-Rom spline through the points, as cubic Bézier segments, in image space.
void roadPath(cairo_t* cr, const std::vector<Pt>& p, double baseY) {
    auto img = [baseY](Pt q) { return Pt{q.x, kMapH - (q.y - baseY)}; };
    cairo_move_to(cr, img(p[0]).x, img(p[0]).y);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Pt p0 = img(p[i == 0 ? 0 : i - 1]), p1 = img(p[i]), p2 = img(p[i + 1]);
        const Pt p3 = img(p[std::min(i + 2, p.size() - 1)]);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

const Rgb kDistricts[7] = {rgb(30, 90, 70),  rgb(40, 60, 120), rgb(110, 70, 30), rgb(90, 20, 80),
                           rgb(20, 90, 110), rgb(70, 30, 120), rgb(120, 90, 20)};
const uint32_t kDecor[7][3] = {{0x1F334, 0x1F3B0, 0x1F3E8}, {0x1F332, 0x1F3B2, 0x1F3E0},
                               {0x1F335, 0x1F3DC, 0x1F3B0}, {0x1F338, 0x1F3A1, 0x1F3EF},
                               {0x1F3DD, 0x26F2, 0x1F334},  {0x1F3D4, 0x1F3F0, 0x1F332},
                               {0x1F48E, 0x1F451, 0x1F3B0}};
const uint32_t kCityIcons[7] = {0x1F3B0, 0x1F3E8, 0x1F3A1, 0x1F3F0, 0x1F5FC, 0x1F3EF, 0x1F451};

// Map image n: the bottom half (1..4) or the top half (5..9) of the world; everything above
// `revealTop` (container y) lies under the clouds.
void mapImage(cairo_t* cr, Fonts& f, bool top, double revealTop) {
    const double baseY = top ? kMapH : 0;
    auto imgY = [baseY](double y) { return kMapH - (y - baseY); };
    // Ground: one tint per district (row), blended along the container's height, so the
    // two halves meet without a seam.
    auto ground = [](double y) {
        const double at =
            std::clamp((y - cityPos(3).y) / (cityPos(33).y - cityPos(3).y) * 6, 0.0, 6.0);
        const int r = std::min(5, int(at));
        return mix(kDistricts[r], kDistricts[r + 1], at - r);
    };
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, imgY(baseY), 0, imgY(baseY + kMapH));
    for (int i = 0; i <= 20; ++i) {
        const Rgb c = ground(baseY + kMapH * i / 20);
        cairo_pattern_add_color_stop_rgb(grad, i / 20.0, c.r, c.g, c.b);
    }
    cairo_set_source(cr, grad);
    cairo_paint(cr);
    cairo_pattern_destroy(grad);
    Rand rnd(top ? 77 : 33);
    // Soft light patches and hills.
    for (int i = 0; i < 26; ++i) {
        const double x = rnd.uniform(0, kMapW);
        const double y = rnd.uniform(320, kMapH - 320);
        glow(cr, x, y, rnd.uniform(120, 300), i % 2 ? rgb(255, 220, 140) : rgb(120, 255, 200),
             rnd.uniform(0.05, 0.12));
    }
    const auto road = roadPoints();
    // Decoration away from the road.
    for (int i = 0; i < 70; ++i) {
        // Kept clear of the image's edges, where the two halves meet.
        const Pt at = {rnd.uniform(40, kMapW - 40), baseY + rnd.uniform(70, kMapH - 70)};
        double nearest = 1e9;
        for (size_t k = 0; k + 1 < road.size(); ++k) {
            for (int s = 0; s <= 8; ++s) {
                const Pt q = {road[k].x + (road[k + 1].x - road[k].x) * s / 8,
                              road[k].y + (road[k + 1].y - road[k].y) * s / 8};
                nearest = std::min(nearest, std::hypot(q.x - at.x, q.y - at.y));
            }
        }
        const int district = std::clamp(int((at.y - 380 + 240) / 485), 0, 6);
        const uint32_t icon = kDecor[district][rnd.next() % 3];
        if (nearest < 110) continue;
        const double size = rnd.uniform(44, 76);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.35);
        glow(cr, at.x, imgY(at.y) / 0.35 + size * 1.2, size * 0.6, pal::black, 0.35);
        cairo_restore(cr);
        emoji(cr, f, icon, at.x, imgY(at.y), size, 0);
    }
    // The road: dark verge, gold paving, dashed centre line.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    roadPath(cr, road, baseY);
    cairo_set_line_width(cr, 74);
    setColour(cr, pal::goldLight, 0.18);
    cairo_stroke(cr);
    roadPath(cr, road, baseY);
    cairo_set_line_width(cr, 58);
    setColour(cr, rgb(40, 16, 10));
    cairo_stroke(cr);
    roadPath(cr, road, baseY);
    cairo_set_line_width(cr, 46);
    setColour(cr, rgb(214, 160, 70));
    cairo_stroke(cr);
    roadPath(cr, road, baseY);
    cairo_set_line_width(cr, 4);
    const double dash[2] = {22, 18};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, pal::cream);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // City plazas under the buttons.
    for (int k = 1; k <= 35; ++k) {
        const Pt c = cityPos(k);
        if (c.y < baseY - 100 || c.y > baseY + kMapH + 100) continue;
        glow(cr, c.x, imgY(c.y), 110, pal::goldLight, 0.35);
    }
    // Clouds over what is not open yet.
    if (revealTop < baseY + kMapH) {
        // Nothing of this half open: the clouds reach its lower edge at full strength, as
        // the other half's clouds reach its upper edge.
        const double edge = revealTop <= baseY ? kMapH + 400 : imgY(revealTop);
        setLinearFade(cr, 0, edge + 120, 0, edge - 160, Rgb{0.16, 0.1, 0.3}, 0, 0.97);
        cairo_rectangle(cr, 0, 0, kMapW, edge + 120);
        cairo_fill(cr);
        Rand clouds(top ? 5 : 9);
        for (int i = 0; i < 90; ++i) {
            const double x = clouds.uniform(-100, kMapW + 100);
            const double y = clouds.uniform(-100, edge + 40);
            const double r = clouds.uniform(70, 160);
            setRadial(cr, x, y - r * 0.2, 0, r,
                      {{0, rgb(190, 170, 230)}, {0.6, rgb(110, 90, 160)}, {1, rgb(60, 40, 100)}},
                      clouds.uniform(0.35, 0.7));
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        for (int i = 0; i < 60; ++i) {
            glow(cr, clouds.uniform(0, kMapW), clouds.uniform(0, std::max(0.0, edge - 150)),
                 clouds.uniform(3, 7), pal::white, 0.8);
        }
        // The call stands just above the fog's edge, low enough that a new player's map (the
        // saved offset of a fresh record, a 16:9 view as the shortest) shows it whole under the
        // page's top bar.
        TextStyle t = goldText(56, 3);
        if (edge <= kMapH)
            text(cr, f, "OPEN MORE CITIES TO EXPLORE", kMapW / 2 - 150, edge - 30, t);
    }
}

double revealFor(int image) {
    // Bottom images 1..3 show rows 1..n, image 4 the whole bottom; top image 9 shows none
    // of the top, images 5..8 rows 4..7.
    auto rowTop = [](int row) { return cityPos(row * 5).y + 130; };
    switch (image) {
        case 1:
            return rowTop(1);
        case 2:
            return rowTop(2);
        case 3:
            return rowTop(3);
        case 4:
            return kMapH;
        case 5:
            return rowTop(4);
        case 6:
            return rowTop(5);
        case 7:
            return rowTop(6);
        case 8:
            return 2 * kMapH;
        default:
            return kMapH;
    }
}

void cityButton(cairo_t* cr, Fonts& f, int k) {
    const int row = (k - 1) / 5;
    const double cx = 55, cy = 66;
    glow(cr, cx, cy, 54, pal::goldLight, 0.5);
    cairo_arc(cr, cx, cy, 46, 0, 2 * M_PI);
    setLinear(cr, 0, cy - 46, 0, cy + 46,
              {{0, pal::goldLight}, {0.5, pal::gold}, {1, pal::goldDark}});
    cairo_fill(cr);
    const Rgb c = lighten(kDistricts[row], 0.15);
    cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
    setRadial(cr, cx, cy - 12, 0, 42, {{0, lighten(c, 0.5)}, {0.7, c}, {1, darken(c, 0.5)}});
    cairo_fill(cr);
    // The number plate the page's label sits on.
    roundRect(cr, cx + 5 - 34, cy - 18, 68, 36, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    emoji(cr, f, kCityIcons[row], cx, 20, 38, 2);
}

}  // namespace

Sheet mapSheet(int n) {
    Sheet s{fmtName("map/map%d.plist", n), {}};
    const bool top = n >= 5;
    const double reveal = revealFor(n);
    s.frames.push_back(own(fmtName("p2-%02d.png", n), int(kMapW), int(kMapH),
                           [top, reveal](cairo_t* cr, Fonts& f) { mapImage(cr, f, top, reveal); }));
    return s;
}

Sheet mainSheet() {
    Sheet s{"page_1.plist", {}};
    s.frames.push_back(design("p5-05.png", 260, 64, content(150, 660), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(90, 20, 120);
        button(cr, f, 0, 0, 260, 64, st, "");
        slot(cr, 62, 11, 160, 38, true);
        coin(cr, 30, 30, 22);
        roundButton(cr, f, 237, 30, 17, pal::green, 0, "+");
    }));
    auto timeBody = [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(200, 60, 30);
        button(cr, f, 0, 0, 280, 72, st, "");
        // The countdown is written over the button's centre, the ready coins 30 right of it.
        slot(cr, 46, 11, 210, 46, false);
        emoji(cr, f, 0x23F0, 24, 33, 34, 2);
    };
    s.frames.push_back(design("p5-02.png", 280, 72, content(512, 660), timeBody));
    s.frames.push_back(own("p5-03.png", 280, 72, [](cairo_t* cr, Fonts& f) {
        // Laid over the time button while free coins wait: a glowing rim and a gift.
        roundRect(cr, 3, 3, 269, 61, 30);
        cairo_set_line_width(cr, 5);
        setColour(cr, pal::goldLight);
        cairo_stroke(cr);
        for (int i = 1; i <= 3; ++i) {
            roundRect(cr, 3 - i * 1.0, 3 - i * 1.0, 269 + i * 2.0, 61 + i * 2.0, 30 + i);
            cairo_set_line_width(cr, 2);
            setColour(cr, pal::gold, 0.3);
            cairo_stroke(cr);
        }
        glow(cr, 24, 33, 34, pal::goldLight, 0.8);
        emoji(cr, f, 0x1F381, 24, 31, 38, 2);
        TextStyle t = whiteText(16, 2);
        t.fill = rgb(255, 250, 120);
        text(cr, f, "FREE", 24, 58, t);
    }));
    auto round = [&s](const char* name, Pt at, Rgb base, uint32_t icon) {
        s.frames.push_back(design(name, 70, 70, at, [base, icon](cairo_t* cr, Fonts& f) {
            roundButton(cr, f, 35, 35, 31, base, icon);
        }));
    };
    round("p5-01.png", content(780, 660), rgb(40, 110, 220), 0x2753);
    round("p5-04.png", content(860, 660), rgb(30, 150, 200), 0x1F4F7);
    round("p5-08.png", content(940, 660), rgb(200, 40, 140), 0x2795);
    s.frames.push_back(design("p5-06.png", 210, 84, content(115, 56), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(230, 120, 20);
        button(cr, f, 0, 0, 210, 84, st, "SHOP", 0x1F6CD);
    }));
    s.frames.push_back(design("p5-07.png", 240, 84, content(899, 56), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(150, 40, 210);
        button(cr, f, 0, 0, 240, 84, st, "MINI GAMES", 0x1F3B2);
    }));
    s.frames.push_back(
        own("p1-05.png", 48, 48, [](cairo_t* cr, Fonts&) { sparkle(cr, 24, 24, 23); }));
    for (int k = 1; k <= 35; ++k) {
        const int r = (k - 1) / 5 + 1, j = k - 5 * (r - 1);
        Pt at = cityPos(k);
        if (k >= 18) at.y -= kMapH;  // cities 18..35 lie on the top image
        s.frames.push_back(onCanvas(fmtName(fmtName("p3-%02d-", r) + "%02d.png", j), 110, 120, at.x,
                                    at.y, kMapW, kMapH,
                                    [k](cairo_t* cr, Fonts& f) { cityButton(cr, f, k); }));
    }
    for (int b = 1; b <= 6; ++b) {
        s.frames.push_back(own(fmtName("p4-%02d.png", b), 124, 34, [b](cairo_t* cr, Fonts&) {
            roundRect(cr, 2, 2, 120, 30, 15);
            setLinear(cr, 0, 2, 0, 32, {{0, rgb(60, 20, 80)}, {1, rgb(20, 4, 30)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            setColour(cr, pal::gold);
            cairo_stroke(cr);
            for (int i = 0; i < 5; ++i) {
                starPath(cr, 22 + i * 20, 17, 9, 4, 5);
                if (i < b - 1)
                    setColour(cr, pal::gold);
                else
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_fill(cr);
            }
        }));
    }
    s.frames.push_back(
        design("p10-02.png", 340, 84, store::centre + store::title,
               [](cairo_t* cr, Fonts& f) { ribbon(cr, f, 0, 6, 340, 78, "ITEM SHOP"); }));
    s.frames.push_back(
        design("p10-11.png", 180, 56, store::centre + store::coinPlate, [](cairo_t* cr, Fonts&) {
            PanelStyle st;
            st.radius = 24;
            st.rim = 4;
            st.shadow = 3;
            panel(cr, 0, 0, 180, 56, st);
            slot(cr, 10, 10, 130, 34, true);
            coin(cr, 154, 27, 16);
        }));
    s.frames.push_back(own("p10-10.png", 130, 130, [](cairo_t* cr, Fonts& f) {
        // A ring just round the item icon, small enough to stay off the caption above the icon
        // and the price plate at its lower left; the tick sits on the ring's upper right.
        const double cx = 65 + kMarkerToIcon.x, cy = 65 + kMarkerToIcon.y, r = 46;
        glow(cr, cx, cy, 130 - cy, rgb(80, 255, 120), 0.6);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        setColour(cr, rgb(90, 255, 120));
        cairo_stroke(cr);
        roundButton(cr, f, cx + r * M_SQRT1_2, cy - r * M_SQRT1_2, 15, pal::green, 0x2714);
    }));
    s.frames.push_back(shopRowFrame(0));
    return s;
}

// The map as the page shows it: the container at the view's origin scrolled to `offsetY`,
// with the given images and every city up to `open` drawn.
void composeMap(Composer& c, double offsetY, int bottom, int top, int open) {
    const Pt origin = c.viewOrigin() + Pt{0, offsetY};
    const std::string topName = fmtName("p2-%02d.png", top);
    const Pt topImage = origin + Pt{kMapW / 2, kMapH / 2 + kMapH};
    c.put(fmtName("p2-%02d.png", bottom), origin + Pt{kMapW / 2, kMapH / 2 + 2.5});
    c.put(topName, topImage);
    const std::string ref = open <= 14 ? "p2-09.png1" : topName;
    const int rows = std::min(7, open / 5 + 1);
    for (int k = 1; k <= rows * 5; ++k) {
        const int r = (k - 1) / 5 + 1, j = k - 5 * (r - 1);
        const std::string name = fmtName(fmtName("p3-%02d-", r) + "%02d.png1", j);
        Pt at = c.rel(ref, topImage, name);
        if (k < 18) at.y -= kMapH;
        c.put(name, at, 1, 0, k <= open ? 1.0 : 0.6);
        c.put(fmtName("p4-%02d.png", (k % 6) + 1), at + Pt{12, -60});
        c.label(fmtName("%02d", k), at + Pt{5, 0}, 64, pal::white, 0.7);
        if (k == open) c.put("p4-07.png", at + Pt{6, 5});
    }
}

PageReview mainReview() {
    return {"main", [](Composer& c) {
                composeMap(c, -299.465, 3, 9, 11);
                const Pt buy = c.show("p5-05.png1");
                c.label("1000", buy + Pt{-130 + 76, 0}, 32, pal::black, 1, -1);
                const Pt time = c.show("p5-02.png1");
                c.label("01:25", time, 64, pal::white, 0.85);
                for (const char* n :
                     {"p5-01.png1", "p5-04.png1", "p5-08.png1", "p5-06.png1", "p5-07.png1"}) {
                    c.show(n);
                }
            }};
}

PageReview mapFogReview() {
    return {"main-fog", [](Composer& c) { composeMap(c, -900, 2, 9, 6); }};
}

PageReview mapSeamReview() {
    return {"main-seam", [](Composer& c) { composeMap(c, -1650, 4, 6, 24); }};
}

}  // namespace artgen
