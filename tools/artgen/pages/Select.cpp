// The mini-game select page ("minigame.plist") and the unlock dialogs.
//
//   frame           place                   size      picture
//   p12-01.png      whole screen            1280x768  background
//   p12-17.png1     (52, 680)               74x74     back button
//   p23-08.png1     (870, 680)              260x64    coin bar, balance from 55 px in
//   p12-02.png      list, above panel 0     620x380   "MINI GAMES" header, "Total 10" at -125
//   p12-04..06.png  list, x 390             440x500   panels of games 1-2, 3-4, 5-6; each
//                                                     game's band (buy button line +h/4 and
//                                                     -h/4 - 68) has its icon under the lock
//                                                     spot, its plays count and, left of
//                                                     the icon, its price
//   p12-03.png      list, panel + (400, ..) 130x64    BUY a play
//   p12-19.png      buy + (165, 0)          130x64    PLAY
//   p12-18.png      on a locked game/item   120x120   padlock
//   p12-08.png1     dialog                  660x470   unlock-a-game dialog
//   p11-02.png1     dialog                  660x470   unlock-an-item dialog
//   p11-03.png1     dialog + (0, -173)      300x80    UNLOCK button, price from +64
#include <cmath>

#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

// The buy and play buttons stand 180 right of a panel's edge, so the panel is as wide as a
// 4:3 view leaves room for: panel centre 390 + w/2 + 180 + button 130 + 35 + 65 <= 1024.
constexpr int kPanelW = 440, kPanelH = 500, kButtonW = 130;

// The list opens with the header's centre at y 651 (design, 4:3 and 5:3) or 674 (16:9, where
// the view starts 23 up). On a 4:3 view the coin bar stands over the header's right half, so
// the title ribbon goes under the top row of buttons: the row sits high enough (its bottom
// above the header's centre) to stay clear of the ribbon, and low enough to stay inside the
// 16:9 view, whose top is at 744.
constexpr double kTopRowY = 680;
constexpr int kHeaderW = 620, kHeaderH = 380;

void unlockDialog(cairo_t* cr, Fonts& f, const char* title, const char* what) {
    dialogFrame(cr, f, title);
    const double cx = dialog::W / 2.0, cy = dialog::H / 2.0;
    glow(cr, cx, cy - 40, 110, pal::gold, 0.5);
    emoji(cr, f, 0x1F513, cx, cy - 50, 120, 3);
    TextStyle t = whiteText(28, 2);
    t.face = Face::Sans;
    text(cr, f, what, cx, cy + 45, t);
    text(cr, f, "for good, for the price below", cx, cy + 85, t);
}

}  // namespace

Sheet selectSheet() {
    Sheet s{"minigame.plist", {}};
    s.frames.push_back(own("p12-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(30, 80, 150), rgb(8, 10, 40), 23);
    }));
    s.frames.push_back(
        design("p12-17.png", 74, 74, content(52, kTopRowY),
               [](cairo_t* cr, Fonts& f) { arrowButton(cr, f, 37, 37, 33, pal::red, -1); }));
    s.frames.push_back(
        design("p23-08.png", 260, 64, content(870, kTopRowY), [](cairo_t* cr, Fonts& f) {
            ButtonStyle st;
            st.base = rgb(90, 20, 120);
            button(cr, f, 0, 0, 260, 64, st, "");
            slot(cr, 44, 11, 170, 38, true);
            coin(cr, 26, 30, 20);
            roundButton(cr, f, 237, 30, 17, pal::green, 0, "+");
        }));
    s.frames.push_back(own("p12-02.png", kHeaderW, kHeaderH, [](cairo_t* cr, Fonts& f) {
        const double cx = kHeaderW / 2.0, cy = kHeaderH / 2.0;
        // The ribbon spans 12 to 86 below the centre, clear of the top row above it and of the
        // "Total 10" the page writes 125 below the centre (a 64-point label, 290 x 64).
        rays(cr, cx, cy + 49, 190, 18, pal::goldLight, 0.2);
        ribbon(cr, f, cx - 220, cy + 12, 440, 74, "MINI GAMES");
        slot(cr, cx - 165, cy + 125 - 34, 330, 68, true);
    }));
    for (int r = 0; r < 3; ++r) {
        s.frames.push_back(
            own(fmtName("p12-%02d.png", r + 4), kPanelW, kPanelH, [r](cairo_t* cr, Fonts& f) {
                PanelStyle st;
                st.top = rgb(80, 30, 130);
                st.bottom = rgb(24, 8, 50);
                st.radius = 30;
                st.rim = 7;
                st.shadow = 8;
                panel(cr, 0, 0, kPanelW, kPanelH, st);
                for (int col = 0; col < 2; ++col) {
                    const int g = 2 * r + col;
                    // Band of game g: y up from the panel centre, as the page places its parts.
                    const double band = col == 0 ? kPanelH / 4.0 : -kPanelH / 4.0 - 68;
                    auto at = [](double x, double y) {
                        return Pt{kPanelW / 2.0 + x, kPanelH / 2.0 - y};
                    };
                    // The page puts the lock, the plays count and the price at fixed offsets
                    // from the band's buy button (w/2 + 180 right of the panel's centre).
                    const double buyX = kPanelW / 2.0 + 180;
                    const Pt icon = at(buyX - 350, band + 8);
                    slot(cr, icon.x - 70, icon.y - 66, 140, 132, false);
                    gameIcon(cr, f, g, icon.x, icon.y, 120);
                    const Pt plays = at(buyX - 260, band + 110);
                    TextStyle cap = whiteText(22, 2);
                    cap.fill = rgb(255, 255, 120);
                    cap.align = 1;
                    text(cr, f, "PLAYS", plays.x - 28, plays.y, cap);
                    TextStyle title = goldText(30, 2.5);
                    title.align = -1;
                    title.maxWidth = 190;
                    text(cr, f, gameTitle(g), 26, plays.y, title);
                    // Left of the icon, where the widest price keeps off the card's rim.
                    const Pt price = at(buyX - 500, band - 20);
                    slot(cr, price.x - 62, price.y - 24, 124, 48, false);
                    coin(cr, price.x - 80, price.y, 17);
                }
            }));
    }
    s.frames.push_back(own("p12-03.png", kButtonW, 64, [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(230, 140, 20);
        button(cr, f, 0, 0, kButtonW, 64, st, "BUY", 0x1FA99);
    }));
    s.frames.push_back(own("p12-19.png", kButtonW, 64, [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = pal::green;
        button(cr, f, 0, 0, kButtonW, 64, st, "PLAY");
    }));
    s.frames.push_back(own("p12-18.png", 120, 120, [](cairo_t* cr, Fonts& f) {
        cairo_arc(cr, 60, 60, 56, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_fill(cr);
        emoji(cr, f, 0x1F512, 60, 58, 84, 3);
    }));
    s.frames.push_back(
        design("p12-08.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            unlockDialog(cr, f, "UNLOCK GAME", "Unlock this mini game");
        }));
    s.frames.push_back(design(
        "p11-02.png", dialog::W, dialog::H, dialog::centre,
        [](cairo_t* cr, Fonts& f) { unlockDialog(cr, f, "UNLOCK ITEM", "Unlock this item"); }));
    s.frames.push_back(
        design("p11-03.png", 300, 80, dialog::centre + dialog::ok, [](cairo_t* cr, Fonts& f) {
            ButtonStyle st;
            st.base = pal::green;
            button(cr, f, 0, 0, 300, 80, st, "");
            TextStyle t = whiteText(40, 2.5);
            t.outline = darken(pal::green, 0.7);
            text(cr, f, "UNLOCK", 150 - 60, 36, t);
            // The price is written from 64 right of the centre.
            slot(cr, 150 + 56, 18, 80, 40, false);
        }));
    return s;
}

PageReview selectReview() {
    return {
        "select", [](Composer& c) {
            c.show("p12-01.png");
            const Pt list = c.posAt(0, 0);
            const double H = 768, W = 1280;
            // Scrolled down to the second panel, where the locked games are.
            const Pt container = list + Pt{0, H - 2117 + 700};
            const double h = c.size("p12-04.png").y;
            for (int r = 0; r < 3; ++r) {
                const std::string n = fmtName("p12-%02d.png", r + 4);
                const Pt panel = container + Pt{W / 2 - 250, 3 * h + 300 - h / 2 - (h + 100) * r};
                c.put(n, panel);
                if (r == 0) {
                    const Pt header = container + Pt{W / 2, panel.y - container.y + h / 2 + 200};
                    c.put("p12-02.png", header);
                    c.label("Total 10", header + Pt{0, -125}, 64, pal::black);
                }
                const double w = c.size(n).x;
                for (int col = 0; col < 2; ++col) {
                    const int m = 2 * r + col + 1;
                    const Pt buy =
                        panel + Pt{w / 2 + 180, h / 2 - (col + 1) * h / 4 - col * (h / 4 + 68)};
                    c.put("p12-03.png", buy);
                    c.put("p12-19.png", buy + Pt{c.size("p12-03.png").x + 35, 0});
                    const Pt p = buy + Pt{-180, -20};
                    c.label("2", p + Pt{-80, 130}, 32, rgb(255, 255, 0), 1.3);
                    c.label("290", p + Pt{-34, 0}, 64, rgb(102, 255, 0), 0.8);
                    if (m > 2) c.put("p12-18.png", buy + Pt{-350, m % 2 == 0 ? 3.0 : 8.0});
                }
            }
            c.show("p12-17.png1");
            const Pt coins = c.show("p23-08.png1");
            c.label("1000", coins + Pt{-130 + 55, 0}, 32, pal::black, 1, -1);
        }};
}

PageReview unlockReview() {
    return {"select-unlock", [](Composer& c) {
                c.show("p12-01.png");
                c.dim(100 / 255.0);
                const Pt frame = c.show("p12-08.png1");
                const Pt ok = c.rel("p12-08.png1", frame, "p11-03.png1");
                c.put("p11-03.png1", ok);
                c.label("290", ok + Pt{64, 4}, 32, pal::white, 1, -1);
                c.put("p11-01.png1", c.rel("p12-08.png1", frame, "p11-01.png1"));
            }};
}

}  // namespace artgen
