// The slot page ("show.plist") and its pay lines ("line.plist").
//
//   frame          place                        size      picture
//   p6-01.png      whole screen                 1280x768  velvet background
//   p6-02.png1     (512, 716)                   1280x24   marquee strip of bulbs, top edge
//   p6-03.png1     (512, 340)                   820x420   reel window: five reel strips
//   p6-03-01.png1  window + (0, 0)              852x452   gold frame around the window
//   p6-04.png1     (150, 652)                   250x64    coin bar: coin, balance slot, "+"
//   p6-09.png1     (512, 636)                   236x140   bonus panel: face above, number slot
//   p6-09-01.png1  at the panel                 236x140   "JACKPOT" face
//   p6-09-02.png1  at the panel                 236x140   "FREE COINS" face
//   p6-05/06/07/25/26.png1  (680..968, 652)     70x70     home, shop, sound, share, more apps
//   p6-08.png      on the sound button          70x70     sound-off slash
//   p6-12..17.png1 window + (372, 214)          96x96     level badge, levels 0..5
//   p6-20.png1     (70, 58)                     120x88    LINES button, number at (-7, -11)
//   p6-22.png1     (195, 58)                    120x88    BET button, number at (-7, -11)
//   p6-19.png1     (360, 58)                    200x72    TOTAL BET plate, number at (-65, -8)
//   p6-24.png1     bet plate + (165, 0)         120x72    MAX BET button
//   p6-23.png1     window + (188, -282)         220x72    WIN plate, number right-aligned at +18
//   p6-18.png1     (920, 60)                    170x104   SPIN button
//   p11-04.png1    dialog frame                 660x470   reward dialog, icon at (-130, 40)
//   p11-05.png1    dialog + (0, -173)           210x76    OK button (also in game/flying)
//   p8-01..13.png  reels, scale 0.85            150x150   the thirteen symbols
//   p7-22.png      on a winning cell            156x136   white cell frame, tinted per line
//   p22-21.png     screen centre                560x400   new-lines dialog, numbers at -88
//   p23-07.png     screen centre                620x260   "CITY COMPLETE" banner
//   p1-10.png      beside prize numbers         56x56     coin (also on the title page)
//   p1-11.png      coin flights                 60x60     coin
//   p4-07.png      on the map                   92x92     the player's token (spins)
//   line.plist p7-01..20.png1  window + trace   -         the pay lines over the reels
//   line.plist p7-21.png1      window + (0, 0)  930x420   numbered line tabs on both sides
#include <algorithm>
#include <cmath>

#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace reels {

double columnX(int reel) {
    static const int dx[6] = {0, -10, -8, -5, 0, 1};
    const double cw = W / 5.0;
    return -W / 2.0 + cw / 2 + cw * (reel - 1) + 6 + dx[reel];
}

double rowY(int row) {
    const double h = (H - 30) / 3.0;
    const int j = 4 - row;  // strip position: 4 is the top row, 2 the bottom
    return -H / 2.0 + 10 - h / 2 + 5 + (j - 1) * h;
}

}  // namespace reels

namespace {

const Pt kWindow = content(512, 340);
const Pt kBadge = {372, 214};      // from the window
const Pt kWinPlate = {188, -282};  // from the window
const Pt kMaxBet = {165, 0};       // from the bet plate
const Pt kBetPlate = content(360, 58);

// Rows of the twenty pay lines on reels 1..5 (0 top, 1 middle, 2 bottom).
const int kPayLines[20][5] = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0},
                              {2, 1, 0, 1, 2}, {0, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {0, 0, 1, 2, 2},
                              {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {1, 1, 2, 1, 1},
                              {1, 1, 0, 1, 1}, {1, 2, 0, 2, 1}, {1, 0, 2, 0, 1}, {2, 2, 0, 2, 2},
                              {0, 0, 2, 0, 0}, {2, 0, 0, 0, 2}, {0, 2, 2, 2, 0}, {0, 1, 1, 1, 2}};

const Rgb kLineColours[20] = {
    rgb(173, 223, 16), rgb(0, 219, 198), rgb(255, 0, 214), rgb(49, 227, 16), rgb(181, 0, 206),
    rgb(222, 186, 16), rgb(255, 0, 107), rgb(0, 170, 222), rgb(0, 217, 127), rgb(0, 92, 195),
    rgb(222, 0, 16),   rgb(255, 8, 33),  rgb(255, 0, 49),  rgb(16, 0, 173),  rgb(0, 203, 8),
    rgb(82, 0, 222),   rgb(0, 219, 8),   rgb(0, 69, 222),  rgb(0, 186, 0),   rgb(255, 85, 24)};

// The number tabs: on each side the twenty lines are stacked from the top by the row they
// start (left) or end (right) on, so each line leaves its tab towards its own row.
constexpr double kTabX = 448, kTabW = 34, kTabH = 19, kTabStep = 20;
double tabY(int line, bool right) {
    const int end = right ? 4 : 0;
    int rank = 0;
    for (int other = 0; other < 20; ++other) {
        const int a = kPayLines[other][end], b = kPayLines[line][end];
        if (a < b || (a == b && other < line)) ++rank;
    }
    return 190 - rank * kTabStep;
}

void roundIcon(Sheet& s, const char* name, Pt at, Rgb base, uint32_t icon) {
    s.frames.push_back(design(name, 70, 70, at, [base, icon](cairo_t* cr, Fonts& f) {
        roundButton(cr, f, 35, 35, 31, base, icon);
    }));
}

// The bonus panel and its two faces share a box; the number slot sits at (-5, -43).
void bonusPanel(cairo_t* cr, Fonts&) {
    PanelStyle st;
    st.top = rgb(120, 20, 60);
    st.bottom = rgb(40, 4, 30);
    st.radius = 26;
    st.rim = 6;
    st.shadow = 6;
    panel(cr, 0, 0, 236, 140, st);
    slot(cr, 18, 70 + 43 - 26, 200, 52, false);
}

void panelFace(cairo_t* cr, Fonts& f, const char* title, uint32_t icon, Rgb colour) {
    TextStyle t = goldText(40, 3);
    if (icon) {
        emoji(cr, f, icon, 40, 38, 40, 2);
        emoji(cr, f, icon, 196, 38, 40, 2);
    }
    t.fill = lighten(colour, 0.6);
    t.fill2 = colour;
    t.maxWidth = 130;
    text(cr, f, title, 118, 38, t);
}

}  // namespace

Sheet slotSheet() {
    Sheet s{"show.plist", {}};
    s.frames.push_back(own("p6-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(110, 20, 120), rgb(14, 2, 30), 61);
    }));
    s.frames.push_back(design("p6-02.png", 1280, 24, content(512, 716), [](cairo_t* cr, Fonts&) {
        cairo_rectangle(cr, 0, 0, 1280, 24);
        setLinear(cr, 0, 0, 0, 24, {{0, rgb(120, 10, 30)}, {1, rgb(50, 0, 14)}});
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 20, 1280, 4);
        setLinear(cr, 0, 20, 0, 24, {{0, pal::goldLight}, {1, pal::goldDark}});
        cairo_fill(cr);
        for (int i = 0; i < 64; ++i) {
            const double x = 10 + i * 20;
            glow(cr, x, 10, 9, i % 2 ? pal::goldLight : rgb(255, 120, 200), 0.9);
            cairo_arc(cr, x, 10, 3.5, 0, 2 * M_PI);
            setColour(cr, pal::white);
            cairo_fill(cr);
        }
    }));
    s.frames.push_back(design("p6-03.png", reels::W, reels::H, kWindow, [](cairo_t* cr, Fonts&) {
        const double w = reels::W, h = reels::H;
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, rgb(20, 6, 34));
        cairo_fill(cr);
        // Strip boundaries halfway between neighbouring column centres.
        double edges[6] = {0, 0, 0, 0, 0, w};
        for (int c = 1; c < 5; ++c) {
            edges[c] = w / 2 + (reels::columnX(c) + reels::columnX(c + 1)) / 2;
        }
        for (int c = 0; c < 5; ++c) {
            const double x0 = edges[c] + 3, x1 = edges[c + 1] - 3;
            cairo_rectangle(cr, x0, 0, x1 - x0, h);
            setLinear(cr, x0, 0, x1, 0,
                      {{0, rgb(40, 14, 64)}, {0.5, rgb(96, 44, 130)}, {1, rgb(40, 14, 64)}});
            cairo_fill(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.6);
            cairo_pattern_add_color_stop_rgba(p, 0.22, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.78, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.6);
            cairo_rectangle(cr, x0, 0, x1 - x0, h);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        for (int c = 1; c < 5; ++c) {
            cairo_rectangle(cr, edges[c] - 2, 0, 4, h);
            setLinear(cr, edges[c] - 2, 0, edges[c] + 2, 0,
                      {{0, pal::goldDark}, {0.5, pal::goldLight}, {1, pal::goldDark}});
            cairo_fill(cr);
        }
    }));
    s.frames.push_back(
        design("p6-03-01.png", reels::W + 32, reels::H + 32, kWindow, [](cairo_t* cr, Fonts&) {
            const double w = reels::W + 32, h = reels::H + 32;
            goldRim(cr, 0, 0, w, h, 22, 16);
            // Gems at the corners and bulbs along the top and bottom edges.
            for (double x : {12.0, w - 12}) {
                for (double y : {12.0, h - 12}) {
                    glow(cr, x, y, 18, pal::red, 0.8);
                    starPath(cr, x, y, 11, 5, 4);
                    setColour(cr, rgb(255, 90, 110));
                    cairo_fill(cr);
                }
            }
            for (int i = 1; i < 20; ++i) {
                const double x = 12 + (w - 24) * i / 20;
                for (double y : {8.0, h - 8}) {
                    glow(cr, x, y, 7, pal::goldLight, 0.9);
                    cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
                    setColour(cr, pal::white);
                    cairo_fill(cr);
                }
            }
        }));
    s.frames.push_back(design("p6-04.png", 250, 64, content(150, 652), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(90, 20, 120);
        button(cr, f, 0, 0, 250, 64, st, "");
        slot(cr, 44, 11, 164, 38, true);
        coin(cr, 24, 30, 19);
        roundButton(cr, f, 226, 30, 17, pal::green, 0, "+");
    }));
    roundIcon(s, "p6-05.png", content(680, 652), rgb(40, 110, 220), 0x1F3E0);
    roundIcon(s, "p6-06.png", content(752, 652), rgb(220, 120, 20), 0x1F6CD);
    roundIcon(s, "p6-07.png", content(824, 652), rgb(40, 160, 90), 0x1F50A);
    s.frames.push_back(own("p6-08.png", 70, 70, [](cairo_t* cr, Fonts&) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, 33, 33, 24, 0, 2 * M_PI);
        cairo_move_to(cr, 16, 16);
        cairo_line_to(cr, 50, 50);
        cairo_set_line_width(cr, 8);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 5);
        setColour(cr, rgb(240, 30, 40));
        cairo_stroke(cr);
    }));
    roundIcon(s, "p6-25.png", content(896, 652), rgb(30, 150, 200), 0x1F4F7);
    roundIcon(s, "p6-26.png", content(968, 652), rgb(200, 40, 140), 0x2795);
    const Pt panelAt = content(512, 636);
    s.frames.push_back(design("p6-09.png", 236, 140, panelAt, bonusPanel));
    s.frames.push_back(design("p6-09-01.png", 236, 140, panelAt, [](cairo_t* cr, Fonts& f) {
        panelFace(cr, f, "JACKPOT", 0x1F451, pal::gold);
    }));
    s.frames.push_back(design("p6-09-02.png", 236, 140, panelAt, [](cairo_t* cr, Fonts& f) {
        panelFace(cr, f, "FREE COINS", 0x1FA99, rgb(120, 255, 60));
    }));
    for (int level = 0; level <= 5; ++level) {
        s.frames.push_back(design(fmtName("p6-%02d.png", level + 12), 96, 96, kWindow + kBadge,
                                  [level](cairo_t* cr, Fonts& f) {
                                      levelBadge(cr, f, level, rgb(90, 160, 255), rgb(20, 40, 140));
                                  }));
    }
    s.frames.push_back(design("p6-18.png", 170, 104, content(920, 60), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(30, 170, 60);
        st.textSize = 58;
        button(cr, f, 0, 0, 170, 104, st, "SPIN");
    }));
    s.frames.push_back(design("p6-19.png", 200, 72, kBetPlate, [](cairo_t* cr, Fonts& f) {
        PanelStyle st;
        st.radius = 18;
        st.rim = 4;
        st.shadow = 3;
        st.top = rgb(90, 30, 130);
        panel(cr, 0, 0, 200, 72, st);
        slot(cr, 12, 36 + 8 - 19, 72, 36, false);
        TextStyle t = goldText(24, 2);
        text(cr, f, "TOTAL", 142, 26, t);
        text(cr, f, "BET", 142, 48, t);
    }));
    for (const auto& [name, at, caption] : {std::tuple{"p6-20.png", content(70, 58), "LINES"},
                                            std::tuple{"p6-22.png", content(195, 58), "BET"}}) {
        const std::string cap = caption;
        s.frames.push_back(design(name, 120, 88, at, [cap](cairo_t* cr, Fonts& f) {
            ButtonStyle st;
            st.base = rgb(40, 110, 220);
            st.radius = 20;
            button(cr, f, 0, 0, 120, 88, st, "");
            TextStyle t = whiteText(24, 2);
            text(cr, f, cap, 57, 20, t);
            slot(cr, 22, 41 + 11 - 17, 72, 34, false);
        }));
    }
    s.frames.push_back(design("p6-24.png", 120, 72, kBetPlate + kMaxBet, [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(220, 60, 30);
        st.radius = 18;
        st.textSize = 28;
        button(cr, f, 0, 0, 120, 72, st, "MAX BET");
    }));
    s.frames.push_back(design("p6-23.png", 220, 72, kWindow + kWinPlate, [](cairo_t* cr, Fonts& f) {
        PanelStyle st;
        st.radius = 18;
        st.rim = 4;
        st.shadow = 3;
        st.top = rgb(140, 20, 50);
        st.bottom = rgb(50, 0, 20);
        panel(cr, 0, 0, 220, 72, st);
        slot(cr, 12, 18, 124, 36, false);
        text(cr, f, "WIN", 172, 36, goldText(36, 3));
    }));
    s.frames.push_back(
        design("p11-04.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            dialogFrame(cr, f, "BONUS UNLOCKED");
            const double ix = dialog::W / 2.0 + dialog::rewardIcon.x,
                         iy = dialog::H / 2.0 - dialog::rewardIcon.y;
            glow(cr, ix, iy, 110, pal::gold, 0.6);
            slot(cr, ix - 75, iy - 75, 150, 150, false);
            TextStyle t = whiteText(30, 2);
            t.face = Face::Sans;
            t.maxWidth = 300;
            text(cr, f, "NEW FOR YOU:", dialog::W / 2.0 + 90, iy - 60, t);
            TextStyle n = whiteText(22, 1.5);
            n.face = Face::Sans;
            n.maxWidth = 300;
            text(cr, f, "Find it in the shop", dialog::W / 2.0 + 90, iy + 45, n);
            text(cr, f, "and the games list!", dialog::W / 2.0 + 90, iy + 75, n);
        }));
    s.frames.push_back(dialogOkFrame());
    for (int n = 1; n <= 13; ++n) {
        s.frames.push_back(own(fmtName("p8-%02d.png", n), 150, 150,
                               [n](cairo_t* cr, Fonts& f) { slotSymbol(cr, f, n); }));
    }
    s.frames.push_back(own("p7-22.png", 156, 136, [](cairo_t* cr, Fonts&) {
        // Drawn white: the page tints it with the winning line's colour.
        for (int i = 4; i >= 1; --i) {
            roundRect(cr, 10 - i * 2, 10 - i * 2, 136 + i * 4, 116 + i * 4, 18 + i * 2);
            cairo_set_line_width(cr, 3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
            cairo_stroke(cr);
        }
        roundRect(cr, 10, 10, 136, 116, 18);
        cairo_set_line_width(cr, 7);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_stroke(cr);
        roundRect(cr, 15, 15, 126, 106, 14);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.75, 0.75, 0.75, 1);
        cairo_stroke(cr);
    }));
    s.frames.push_back(own("p22-21.png", 560, 400, [](cairo_t* cr, Fonts& f) {
        PanelStyle st;
        st.top = rgb(30, 90, 170);
        st.bottom = rgb(10, 20, 60);
        panel(cr, 0, 30, 560, 370, st);
        ribbon(cr, f, 70, 0, 420, 74, "MORE LINES!");
        for (int i = 0; i < 5; ++i) {
            const Rgb c = kLineColours[i * 4];
            cairo_move_to(cr, 90, 120 + i * 14);
            cairo_curve_to(cr, 200, 90 + i * 20, 360, 170 - i * 10, 470, 120 + i * 14);
            cairo_set_line_width(cr, 6);
            setColour(cr, c);
            cairo_stroke(cr);
        }
        TextStyle t = whiteText(30, 2);
        t.face = Face::Sans;
        text(cr, f, "PAY LINES UNLOCKED", 280, 225, t);
        slot(cr, 130, 258, 300, 80, false);
    }));
    s.frames.push_back(own("p23-07.png", 620, 260, [](cairo_t* cr, Fonts& f) {
        rays(cr, 310, 130, 300, 20, pal::goldLight, 0.3);
        ribbon(cr, f, 40, 80, 540, 110, "CITY COMPLETE!");
        emoji(cr, f, 0x1F3C6, 310, 46, 80, 3);
        TextStyle t = whiteText(28, 2);
        t.face = Face::Sans;
        text(cr, f, "The road to the next city is open", 310, 222, t);
    }));
    s.frames.push_back(coinIconFrame());
    s.frames.push_back(own("p1-11.png", 60, 60, [](cairo_t* cr, Fonts&) { coin(cr, 29, 29, 27); }));
    s.frames.push_back(own("p4-07.png", 92, 92, [](cairo_t* cr, Fonts& f) {
        // The player's token: a casino chip that spins while it waits on a city.
        glow(cr, 46, 46, 46, pal::goldLight, 0.6);
        cairo_arc(cr, 46, 46, 38, 0, 2 * M_PI);
        setColour(cr, pal::crimson);
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_arc(cr, 46, 46, 38, a - 0.16, a + 0.16);
            cairo_arc_negative(cr, 46, 46, 28, a + 0.16, a - 0.16);
            cairo_close_path(cr);
        }
        setColour(cr, pal::white);
        cairo_fill(cr);
        cairo_arc(cr, 46, 46, 27, 0, 2 * M_PI);
        setRadial(cr, 46, 40, 0, 28, {{0, pal::goldLight}, {1, pal::goldDark}});
        cairo_fill(cr);
        emoji(cr, f, 0x1F697, 46, 47, 36, 1);
    }));
    return s;
}

Sheet lineSheet() {
    Sheet s{"line.plist", {}};
    for (int line = 0; line < 20; ++line) {
        std::vector<Pt> pts;
        // Through the centres of its five cells; the numbered tabs beside the window sit by
        // the rows each line starts and ends on. (Lines no wider than this pack three abreast,
        // which keeps their sheet within a 2048 texture.)
        for (int c = 1; c <= 5; ++c) {
            pts.push_back({reels::columnX(c), reels::rowY(kPayLines[line][c - 1])});
        }
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt& p : pts) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // Margins around the path: the glow's half width above and below, less at the two
        // ends, where the round caps may lose a pixel of glow.
        constexpr double mx = 4, my = 8;
        const int w = int(std::ceil(x1 - x0 + 2 * mx)), h = int(std::ceil(y1 - y0 + 2 * my));
        const Pt mid = {(x0 + x1) / 2, (y0 + y1) / 2};
        const Rgb colour = kLineColours[line];
        s.frames.push_back(design(fmtName("p7-%02d.png", line + 1), w, h, kWindow + mid,
                                  [pts, x0, y1, colour](cairo_t* cr, Fonts&) {
                                      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                                      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                      auto path = [&] {
                                          for (const Pt& p : pts)
                                              cairo_line_to(cr, p.x - x0 + mx, y1 - p.y + my);
                                      };
                                      path();
                                      cairo_set_line_width(cr, 14);
                                      setColour(cr, colour, 0.3);
                                      cairo_stroke(cr);
                                      path();
                                      cairo_set_line_width(cr, 9);
                                      cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
                                      cairo_stroke(cr);
                                      path();
                                      cairo_set_line_width(cr, 6);
                                      setColour(cr, colour);
                                      cairo_stroke(cr);
                                      path();
                                      cairo_set_line_width(cr, 2);
                                      setColour(cr, lighten(colour, 0.6));
                                      cairo_stroke(cr);
                                  }));
    }
    const int w = int(2 * (kTabX + kTabW / 2)), h = reels::H;
    s.frames.push_back(design("p7-21.png", w, h, kWindow, [w, h](cairo_t* cr, Fonts& f) {
        for (int line = 0; line < 20; ++line) {
            for (bool right : {false, true}) {
                const double cx = w / 2.0 + (right ? kTabX : -kTabX);
                const double cy = h / 2.0 - tabY(line, right);
                roundRect(cr, cx - kTabW / 2, cy - kTabH / 2, kTabW, kTabH, 6);
                setLinear(
                    cr, 0, cy - kTabH / 2, 0, cy + kTabH / 2,
                    {{0, lighten(kLineColours[line], 0.4)}, {1, darken(kLineColours[line], 0.3)}});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 1.5);
                setColour(cr, pal::goldLight);
                cairo_stroke(cr);
                TextStyle t = whiteText(16, 1.5);
                t.face = Face::Sans;
                text(cr, f, std::to_string(line + 1), cx, cy, t);
            }
        }
    }));
    return s;
}

PageReview slotReview() {
    return {"slot", [](Composer& c) {
                c.show("p6-01.png");
                const Pt win = c.show("p6-03.png1");
                // Reels at rest: strip positions 2..4 in the window, symbols at 0.85.
                for (int r = 0; r < 3; ++r) {
                    for (int reel = 1; reel <= 5; ++reel) {
                        const int sym = (r * 5 + reel * 3) % 13 + 1;
                        c.put(fmtName("p8-%02d.png", sym),
                              win + Pt{reels::columnX(reel), reels::rowY(r)}, 0.85);
                    }
                }
                c.put("p6-03-01.png1", c.rel("p6-03.png1", win, "p6-03-01.png1"));
                c.put("p7-21.png1", c.rel("p6-03.png1", win, "p7-21.png1"));
                for (int line : {1, 4, 9}) {
                    const std::string n = fmtName("p7-%02d.png1", line);
                    c.put(n, c.rel("p6-03.png1", win, n));
                }
                c.put("p7-22.png", win + Pt{reels::columnX(2), reels::rowY(1)});
                const Pt store = c.show("p6-04.png1");
                c.label("12345", store + Pt{-125 + 50, 0}, 32, pal::black, 1, -1);
                for (const char* n :
                     {"p6-05.png1", "p6-06.png1", "p6-07.png1", "p6-25.png1", "p6-26.png1"})
                    c.show(n);
                const Pt panel = c.show("p6-09.png1");
                c.put("p6-09-01.png1", panel);
                c.label("1000", panel + Pt{-5, -43}, 64, pal::white, 0.85);
                const Pt bet = c.show("p6-19.png1");
                c.label("60", bet + Pt{-65, -8}, 32, pal::white);
                c.put("p6-24.png1", c.rel("p6-19.png1", bet, "p6-24.png1"));
                const Pt lines = c.show("p6-20.png1");
                c.label("20", lines + Pt{-7, -11}, 32, pal::white);
                const Pt betBtn = c.show("p6-22.png1");
                c.label("03", betBtn + Pt{-7, -11}, 32, pal::white);
                const Pt winPlate = c.rel("p6-03.png1", win, "p6-23.png1");
                c.put("p6-23.png1", winPlate);
                c.label("150", winPlate + Pt{18, 0}, 32, pal::white, 0.8, 1);
                c.show("p6-18.png1");
                const Pt badge = c.rel("p6-03.png1", win, "p6-14.png1");
                c.put("p6-14.png1", badge);
                c.put("p11-06.png1", badge + Pt{-680, 15}, 0.5);
                c.show("p6-02.png1");
            }};
}

PageReview rewardReview() {
    return {"slot-reward", [](Composer& c) {
                c.show("p6-01.png");
                c.show("p6-03.png1");
                c.dim(140 / 255.0);
                const Pt frame = c.show("p11-04.png1");
                c.put("p11-05.png1", c.rel("p11-04.png1", frame, "p11-05.png1"));
                c.put("p11-01.png1", c.rel("p11-04.png1", frame, "p11-01.png1"));
                c.put("p11-08.png1", c.rel("p11-04.png1", frame, "p11-08.png1"));
                c.label("(PROPS)", frame + Pt{90, 55}, 64, pal::red);
            }};
}

}  // namespace artgen
