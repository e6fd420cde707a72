// The help pages ("help.plist").
//
//   frame            place                 size      picture
//   p22-01.png       whole screen          1280x768  background; its twin is the reference
//   p22-04.png1      (512, 50)             200x70    BACK; the page dots sit 70 above it
//   p22-03.png1      (52, 370)             80x80     previous page
//   p22-05.png1      (972, 370)            80x80     next page
//   p22-09.png1      screen centre         740x520   page 1: jackpot, level and lines
//   p22-16.png1      screen centre         740x520   page 2: the pay table, from the rules
//   p22-17.png1      screen centre         740x520   page 3: specials, items and games
//   p22-18.png1      centre + (40, 128)    24x24     where the jackpot number starts
//   p22-19.png1      centre + (118, -50)   24x24     where the lines number goes
//   p22-10..15.png1  centre + (150, 28)    96x96     machine level badges 0..5
#include <cmath>

#include "Pages.h"
#include "PayLines.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

constexpr int kPageW = 740, kPageH = 520;
const Pt kCentre = {kDesignW / 2, kDesignH / 2};
const Pt kJackpot = {40, 128};
const Pt kLevel = {150, 28};
const Pt kLines = {118, -50};

void page(cairo_t* cr, Fonts& f, const char* title) {
    PanelStyle st;
    st.top = rgb(60, 30, 120);
    st.bottom = rgb(16, 6, 40);
    panel(cr, 0, 30, kPageW, kPageH - 30, st);
    ribbon(cr, f, 170, 0, 400, 70, title);
}

// A slot symbol (drawn 150 px square) scaled and centred on (cx, cy).
void symbolAt(cairo_t* cr, Fonts& f, int n, double cx, double cy, double scale) {
    cairo_save(cr);
    cairo_translate(cr, cx - 75 * scale, cy - 75 * scale);
    cairo_scale(cr, scale, scale);
    slotSymbol(cr, f, n);
    cairo_restore(cr);
}

// Converts an offset from the page's centre (y up) to the page picture's pixels.
Pt px(Pt offset) {
    return {kPageW / 2.0 + offset.x, kPageH / 2.0 - offset.y};
}

}  // namespace

Sheet helpSheet() {
    Sheet s{"help.plist", {}};
    s.frames.push_back(own("p22-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(40, 100, 140), rgb(6, 12, 40), 91);
    }));
    s.frames.push_back(design("p22-04.png", 200, 70, content(512, 50), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = pal::red;
        button(cr, f, 0, 0, 200, 70, st, "BACK");
    }));
    s.frames.push_back(design("p22-03.png", 80, 80, content(52, 370), [](cairo_t* cr, Fonts& f) {
        arrowButton(cr, f, 40, 40, 35, rgb(40, 110, 220), -1);
    }));
    s.frames.push_back(design("p22-05.png", 80, 80, content(972, 370), [](cairo_t* cr, Fonts& f) {
        arrowButton(cr, f, 40, 40, 35, rgb(40, 110, 220), 1);
    }));
    s.frames.push_back(design("p22-09.png", kPageW, kPageH, kCentre, [](cairo_t* cr, Fonts& f) {
        page(cr, f, "HOW TO PLAY");
        TextStyle cap = goldText(40, 3);
        cap.align = -1;
        const Pt jp = px(kJackpot), lv = px(kLevel), ln = px(kLines);
        // The page writes the jackpot from 45 left of its anchor, 12 below it, and the
        // lines 17 right and 19 below theirs.
        text(cr, f, "JACKPOT POOL", 60, jp.y + 12, cap);
        slot(cr, jp.x - 62, jp.y + 12 - 30, 300, 60, false);
        text(cr, f, "MACHINE LEVEL", 60, lv.y, cap);
        text(cr, f, "PAY LINES OPEN", 60, ln.y + 19, cap);
        slot(cr, ln.x + 17 - 55, ln.y + 19 - 30, 110, 60, false);
        TextStyle t = whiteText(19, 1.5);
        t.face = Face::Sans;
        const char* lines[] = {"Spin to earn city points: levels open more pay lines.",
                               "Level 3 completes the city and opens the next one.",
                               "Three JACKPOT symbols in a row win the whole pool!"};
        for (int i = 0; i < 3; ++i) text(cr, f, lines[i], kPageW / 2.0, 402 + i * 32, t);
    }));
    s.frames.push_back(design("p22-16.png", kPageW, kPageH, kCentre, [](cairo_t* cr, Fonts& f) {
        page(cr, f, "PAY TABLE");
        // Every pay symbol with every run that pays, read from the rules' own table so the
        // page cannot promise other pays than the reels give; the richest symbol comes first.
        for (int i = 0; i < 10; ++i) {
            const int n = slot::SYMBOL_COUNT - i;
            const double x = 80 + (i % 5) * 145, y = 116 + (i / 5) * 168;
            symbolAt(cr, f, n, x, y, 0.42);
            TextStyle t = whiteText(19, 2);
            double line = y + 48;
            for (int run = slot::REELS; run >= 2; --run) {
                if (slot::PAY_TABLE[run][n] == 0) continue;
                t.fill = run == slot::REELS ? rgb(255, 240, 120) : pal::white;
                text(cr, f, std::to_string(run) + "X  " + std::to_string(slot::PAY_TABLE[run][n]),
                     x, line, t);
                line += 21;
            }
        }
        struct Special {
            int symbol;
            const char* first;
            const char* second;
        };
        const Special specials[3] = {{slot::SYMBOL_JACKPOT, "3 in a row:", "the jackpot pool"},
                                     {slot::SYMBOL_REWARD, "3 on a line:", "items and games"},
                                     {slot::SYMBOL_WILD, "any pay symbol", "from reel 2 on"}};
        TextStyle sp = whiteText(17, 1.5);
        sp.face = Face::Sans;
        sp.align = -1;
        sp.maxWidth = 150;
        for (int k = 0; k < 3; ++k) {
            const double x = 58 + k * 232, y = 446;
            symbolAt(cr, f, specials[k].symbol, x, y, 0.36);
            text(cr, f, specials[k].first, x + 36, y - 11, sp);
            text(cr, f, specials[k].second, x + 36, y + 11, sp);
        }
        TextStyle n = whiteText(16, 1.5);
        n.face = Face::Sans;
        text(cr, f, "Runs pay from the first reel, times the bet per line.", kPageW / 2.0, 490, n);
    }));
    s.frames.push_back(design("p22-17.png", kPageW, kPageH, kCentre, [](cairo_t* cr, Fonts& f) {
        page(cr, f, "SPECIALS");
        const int syms[3] = {1, 2, 3};
        const char* what[3] = {"3 in a row win the jackpot pool",
                               "3 on a line unlock items and games",
                               "stands in for any pay symbol"};
        for (int i = 0; i < 3; ++i) {
            const double y = 130 + i * 112;
            symbolAt(cr, f, syms[i], 108, y, 0.64);
            TextStyle t = whiteText(26, 2);
            t.face = Face::Sans;
            t.align = -1;
            // Narrow enough to keep the longest line as far off the rim as the symbols are.
            t.maxWidth = 480;
            text(cr, f, what[i], 180, y, t);
        }
        // Eight icons in one row, evenly spaced, between the last special and the panel's rim.
        for (int k = 1; k <= 4; ++k) itemIcon(cr, f, k, 76 + (k - 1) * 84, 446, 72);
        for (int g = 0; g < 4; ++g) gameIcon(cr, f, g, 76 + (g + 4) * 84, 446, 70);
    }));
    s.frames.push_back(design("p22-18.png", 24, 24, kCentre + kJackpot,
                              [](cairo_t* cr, Fonts&) { sparkle(cr, 12, 12, 11); }));
    s.frames.push_back(design("p22-19.png", 24, 24, kCentre + kLines,
                              [](cairo_t* cr, Fonts&) { sparkle(cr, 12, 12, 11); }));
    for (int level = 0; level <= 5; ++level) {
        s.frames.push_back(design(fmtName("p22-%02d.png", level + 10), 96, 96, kCentre + kLevel,
                                  [level](cairo_t* cr, Fonts& f) {
                                      levelBadge(cr, f, level, rgb(255, 120, 140),
                                                 rgb(140, 10, 40));
                                  }));
    }
    return s;
}

PageReview helpReview() {
    return {"help", [](Composer& c) {
                c.show("p22-01.png");
                const Pt ref = c.placed("p22-01.png1");
                const Pt back = c.show("p22-04.png1");
                c.show("p22-03.png1");
                c.show("p22-05.png1");
                // The page layer stands at the pos rect's centre and is the view's size.
                const Pt layer = c.posAt(0.5, 0.5) - Pt{c.viewSize().x / 2, c.viewSize().y / 2};
                c.put("p22-09.png1", layer + c.placed("p22-09.png1"));
                const Pt jackpot = c.rel("p22-01.png1", ref, "p22-18.png1");
                const Pt lines = c.rel("p22-01.png1", ref, "p22-19.png1");
                c.label("1234", jackpot + Pt{-45, -12}, 64, rgb(255, 255, 0), 1, -1);
                c.label("16", lines + Pt{17, -19}, 64, rgb(255, 255, 0));
                c.put("p22-13.png1", c.rel("p22-01.png1", ref, "p22-13.png1"));
                c.label("o o o", back + Pt{0, 70}, 32, pal::white);
            }};
}

}  // namespace artgen
