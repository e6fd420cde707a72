// The mini-game sheets: treasure chests, jigsaw, big wheel, red or black cards and the quiz.
//
// "game/chest.plist"
//   p13-01.png       whole screen          1280x768  treasure cave
//   p13-02.png1      (512, 330)            900x480   board; picks left at (85, -220)
//   p13-03..07.png1  board + row of five   150x130   the chests (hand at -50, prize at +30)
//   p13-08.png1      dialog                660x470   intro
// "game/jigsaw.plist"
//   p15-01.png       whole screen          1280x768  background
//   p15-02.png1      (512, 345)            620x640   board; picks left at (-85, -298)
//   p15-03.png1      board + (0, 20)       450x450   the picture under the tiles
//   p15-04.png1      board + (0, 20)       490x490   gold frame around the picture
//   p15-05..29.png   5 x 5 grid            90x90     covering tiles
//   p15-30.png1      dialog                660x470   intro
// "game/bigWheel.plist"
//   p16-01.png       whole screen          1280x768  background
//   p16-02.png1      (390, 350)            640x660   stand; spins left at (-180, -303)
//   p16-04.png1      (390, 350)            520x520   the wheel: sector d under the pointer
//                                                    at its listed angle
//   p16-05.png1      wheel + (0, 262)      76x96     pointer
//   p16-03.png1      (830, 300)            210x210   SPIN
//   p16-06.png1      dialog                660x470   intro
// "game/poker.plist"
//   p14-01.png       whole screen          1280x768  card table
//   p14-02.png1      (512, 300)            560x380   board; draws left at (-130, -164)
//   p14-05.png1      board + (0, 30)       170x230   where a drawn card appears
//   p14-03.png1      (300, 62)             230x86    RED
//   p14-04.png1      (724, 62)             230x86    BLACK
//   p14-06..19.png   code                  150x210   cards: 9 red, 5 black
//   p14-21.png1      dialog                660x470   intro
// "game/shuanshi.plist"
//   p17-01.png       whole screen          1280x768  chalkboard room
//   p17-02.png1      (512, 360)            900x540   board; the question at (-210, -178)
//   p17-06.png1      board + (300, 200)    240x84    countdown plate, number at (-5, 0)
//   p17-03..05.png1  board + (300, 60 ..)  200x96    answer buttons, number at (-5, 3)
//   p17-07.png1      dialog                660x470   intro
#include <algorithm>
#include <cmath>

#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

void board(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    PanelStyle st;
    st.top = top;
    st.bottom = bottom;
    st.radius = 36;
    st.rim = 10;
    st.shadow = 12;
    panel(cr, 0, 0, w, h, st);
}

// A light number slot for the tries counters with its caption beside it; (sx, sy) is the
// slot's centre in the picture, pictureH the picture's height. The page writes two digits of
// the 64-point font there (100 x 66 with their outline), so the slot holds them with a margin;
// where the page writes them closer than that to the picture's foot, the slot ends rounded on
// the foot rather than cut off by it.
enum class Caption { Left, Right, Above };

void triesSlot(cairo_t* cr, Fonts& f, const char* caption, double sx, double sy, double pictureH,
               Caption where = Caption::Left) {
    constexpr double w = 116, h = 74;
    const double top = sy - h / 2;
    slot(cr, sx - w / 2, top, w, std::min(h, pictureH - 1 - top), true);
    TextStyle t = goldText(30, 2.5);
    if (where == Caption::Above) {
        text(cr, f, caption, sx, sy - h / 2 - 18, t);
        return;
    }
    t.align = where == Caption::Right ? -1 : 1;
    text(cr, f, caption, where == Caption::Right ? sx + w / 2 + 10 : sx - w / 2 - 10, sy, t);
}

const Pt kChests[5] = {{-340, 10}, {-170, -50}, {0, 10}, {170, -50}, {340, 10}};

}  // namespace

Sheet chestSheet() {
    Sheet s{"game/chest.plist", {}};
    const Pt boardAt = content(512, 330);
    s.frames.push_back(own("p13-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(30, 110, 100), rgb(4, 20, 24), 41);
    }));
    s.frames.push_back(design("p13-02.png", 900, 480, boardAt, [](cairo_t* cr, Fonts& f) {
        board(cr, 900, 480, rgb(110, 60, 20), rgb(40, 16, 4));
        ribbon(cr, f, 250, 24, 400, 70, "PICK A CHEST");
        // Coins spilled along the board's foot.
        Rand rnd(13);
        for (int i = 0; i < 26; ++i)
            coin(cr, rnd.uniform(40, 860), rnd.uniform(392, 420), rnd.uniform(10, 15));
        triesSlot(cr, f, "PICKS LEFT", 450 + 85, 240 + 220, 480);
    }));
    static const Rgb woods[5] = {rgb(150, 75, 25), rgb(130, 40, 40), rgb(60, 90, 140),
                                 rgb(90, 110, 40), rgb(120, 60, 140)};
    for (int i = 0; i < 5; ++i) {
        const Rgb wood = woods[i];
        s.frames.push_back(
            design(fmtName("p13-%02d.png", i + 3), 150, 130, boardAt + kChests[i],
                   [wood](cairo_t* cr, Fonts& f) { chest(cr, f, 75, 68, 124, wood, false); }));
    }
    s.frames.push_back(
        design("p13-08.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            introPicture(cr, f, 0,
                         {"Five chests, hidden coins.", "Tap a chest to open it",
                          "and keep what is inside.", "You get 1 to 4 picks."});
        }));
    return s;
}

Sheet jigsawSheet() {
    Sheet s{"game/jigsaw.plist", {}};
    const Pt boardAt = content(512, 345);
    const Pt picture = {0, 20};
    s.frames.push_back(own("p15-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(40, 120, 60), rgb(6, 24, 12), 51);
    }));
    s.frames.push_back(design("p15-02.png", 620, 640, boardAt, [](cairo_t* cr, Fonts& f) {
        board(cr, 620, 640, rgb(40, 110, 70), rgb(8, 30, 20));
        triesSlot(cr, f, "TILES LEFT", 310 - 85, 320 + 298, 640);
    }));
    s.frames.push_back(design("p15-03.png", 450, 450, boardAt + picture, [](cairo_t* cr, Fonts& f) {
        setRadial(cr, 225, 200, 0, 330,
                  {{0, rgb(255, 220, 120)}, {0.5, rgb(220, 60, 80)}, {1, rgb(60, 10, 80)}});
        cairo_paint(cr);
        rays(cr, 225, 200, 330, 20, pal::goldLight, 0.35);
        Rand rnd(3);
        for (int i = 0; i < 30; ++i)
            coin(cr, rnd.uniform(30, 420), rnd.uniform(300, 430), rnd.uniform(18, 30));
        emoji(cr, f, 0x1F4B0, 225, 210, 190, 4);
        TextStyle t = goldText(70, 4);
        text(cr, f, "BIG WIN", 225, 60, t);
        sparkle(cr, 90, 120, 24, pal::white);
        sparkle(cr, 370, 150, 20, pal::white);
    }));
    s.frames.push_back(design("p15-04.png", 490, 490, boardAt + picture,
                              [](cairo_t* cr, Fonts&) { goldRim(cr, 0, 0, 490, 490, 18, 20); }));
    for (int k = 0; k < 25; ++k) {
        s.frames.push_back(own(fmtName("p15-%02d.png", k + 5), 90, 90, [k](cairo_t* cr, Fonts& f) {
            // Tiles tint round the colour wheel, checker-wise, each with its number.
            const double hue = (k * 7 % 25) / 25.0;
            const Rgb base = mix(rgb(120, 40, 200), rgb(30, 120, 220), hue);
            const Rgb c = ((k / 5 + k % 5) % 2) ? base : lighten(base, 0.15);
            roundRect(cr, 2, 2, 86, 86, 10);
            setLinear(cr, 0, 2, 0, 88, {{0, lighten(c, 0.3)}, {1, darken(c, 0.35)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColour(cr, pal::gold);
            cairo_stroke(cr);
            roundRect(cr, 8, 8, 74, 34, 8);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
            cairo_fill(cr);
            text(cr, f, std::to_string(k + 1), 45, 47, goldText(40, 2.5));
        }));
    }
    s.frames.push_back(
        design("p15-30.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            introPicture(cr, f, 2,
                         {"A picture hides under", "25 tiles. Lift tiles to",
                          "find the coins beneath.", "Up to 15 picks!"});
        }));
    return s;
}

Sheet wheelSheet() {
    Sheet s{"game/bigWheel.plist", {}};
    const Pt wheelAt = content(390, 350);
    s.frames.push_back(own("p16-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(150, 60, 20), rgb(30, 6, 4), 71);
    }));
    s.frames.push_back(design("p16-02.png", 640, 660, wheelAt, [](cairo_t* cr, Fonts& f) {
        // Stand: a glowing disc behind the wheel and a plate below it.
        glow(cr, 320, 320, 320, pal::gold, 0.5);
        cairo_arc(cr, 320, 320, 286, 0, 2 * M_PI);
        setRadial(cr, 320, 320, 240, 286, {{0, rgb(60, 10, 20)}, {1, rgb(150, 30, 40)}});
        cairo_fill(cr);
        cairo_arc(cr, 320, 320, 286, 0, 2 * M_PI);
        cairo_set_line_width(cr, 8);
        setColour(cr, pal::gold);
        cairo_stroke(cr);
        // A pedestal under the wheel holds the spins count (180 left of the centre, 303 down).
        roundRect(cr, 40, 584, 560, 72, 30);
        setLinear(cr, 0, 584, 0, 656, {{0, rgb(150, 30, 40)}, {1, rgb(60, 6, 14)}});
        cairo_fill(cr);
        goldRim(cr, 40, 584, 560, 72, 30, 5);
        triesSlot(cr, f, "SPINS LEFT", 320 - 180, 330 + 303, 660, Caption::Right);
    }));
    s.frames.push_back(design("p16-04.png", 520, 520, wheelAt, [](cairo_t* cr, Fonts& f) {
        wheelFace(cr, f, 260, 260, 258, true);
    }));
    s.frames.push_back(design("p16-05.png", 76, 96, wheelAt + Pt{0, 262}, [](cairo_t* cr, Fonts&) {
        cairo_move_to(cr, 8, 14);
        cairo_line_to(cr, 68, 14);
        cairo_line_to(cr, 38, 92);
        cairo_close_path(cr);
        setLinear(cr, 8, 0, 68, 0, {{0, pal::goldDark}, {0.5, pal::goldLight}, {1, pal::goldDark}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColour(cr, rgb(90, 40, 0));
        cairo_stroke(cr);
        cairo_arc(cr, 38, 26, 14, 0, 2 * M_PI);
        setRadial(cr, 34, 22, 0, 14, {{0, rgb(255, 140, 150)}, {1, pal::crimson}});
        cairo_fill(cr);
    }));
    s.frames.push_back(design("p16-03.png", 210, 210, content(830, 300), [](cairo_t* cr, Fonts& f) {
        glow(cr, 102, 102, 102, pal::gold, 0.5);
        roundButton(cr, f, 103, 103, 88, rgb(30, 170, 60), 0);
        text(cr, f, "SPIN", 100, 100, whiteText(64, 3.5));
    }));
    s.frames.push_back(
        design("p16-06.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            introPicture(cr, f, 3,
                         {"Spin the big wheel for", "coins, items, city points", "and extra spins.",
                          "1 to 3 spins a run."});
        }));
    return s;
}

Sheet pokerSheet() {
    Sheet s{"game/poker.plist", {}};
    const Pt boardAt = content(512, 300);
    s.frames.push_back(own("p14-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(20, 130, 60), rgb(2, 30, 12), 81);
    }));
    s.frames.push_back(design("p14-02.png", 560, 380, boardAt, [](cairo_t* cr, Fonts& f) {
        board(cr, 560, 380, rgb(20, 100, 50), rgb(4, 40, 20));
        TextStyle t = goldText(34, 2.5);
        text(cr, f, "RED", 80, 60, t);
        text(cr, f, "OR", 80, 100, t);
        text(cr, f, "BLACK?", 80, 140, t);
        // The legend stays low on the right: every drawn card flies from the marker over the
        // board's upper half to a pile beyond one of its upper corners, the last ones nearly
        // level with the marker.
        TextStyle pay = whiteText(24, 2);
        pay.fill = rgb(255, 120, 120);
        text(cr, f, "RED CARD PAYS 15", 440, 304, pay);
        pay.fill = rgb(200, 210, 255);
        text(cr, f, "BLACK CARD PAYS 11", 440, 334, pay);
        // Draws left: the page writes the count 130 left of the centre, 164 down.
        triesSlot(cr, f, "DRAWS", 280 - 130, 190 + 164, 380, Caption::Above);
    }));
    s.frames.push_back(design("p14-05.png", 170, 230, boardAt + Pt{0, 30}, [](cairo_t* cr, Fonts&) {
        roundRect(cr, 6, 6, 158, 218, 16);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill_preserve(cr);
        const double dash[2] = {12, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 4);
        setColour(cr, pal::goldLight, 0.8);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }));
    s.frames.push_back(design("p14-03.png", 230, 86, content(300, 62), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = pal::red;
        button(cr, f, 0, 0, 230, 86, st, "RED", 0x2665);
    }));
    s.frames.push_back(design("p14-04.png", 230, 86, content(724, 62), [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(50, 50, 60);
        button(cr, f, 0, 0, 230, 86, st, "BLACK", 0x2660);
    }));
    // Card q (frame q + 6): the pile-A cards (15 coins) are red, the pile-B cards black.
    struct CardFace {
        const char* rank;
        int suit;
    };
    static const CardFace faces[14] = {{"A", 0}, {"2", 2}, {"3", 3}, {"4", 2}, {"5", 1},
                                       {"6", 0}, {"7", 1}, {"8", 0}, {"9", 1}, {"10", 0},
                                       {"J", 3}, {"Q", 1}, {"K", 0}, {"K", 2}};
    for (int q = 0; q < 14; ++q) {
        const CardFace face = faces[q];
        s.frames.push_back(
            own(fmtName("p14-%02d.png", q + 6), 150, 210,
                [face](cairo_t* cr, Fonts& f) { card(cr, f, 150, 210, face.rank, face.suit); }));
    }
    s.frames.push_back(
        design("p14-21.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            introPicture(cr, f, 1,
                         {"Pick red or black and", "draw a card. Every card",
                          "pays: red ones 15 coins,", "black ones 11."});
        }));
    return s;
}

Sheet quizSheet() {
    Sheet s{"game/shuanshi.plist", {}};
    const Pt boardAt = content(512, 360);
    s.frames.push_back(own("p17-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(40, 80, 150), rgb(6, 10, 40), 31);
    }));
    s.frames.push_back(design("p17-02.png", 900, 540, boardAt, [](cairo_t* cr, Fonts& f) {
        board(cr, 900, 540, rgb(30, 70, 50), rgb(10, 30, 20));
        TextStyle t = goldText(56, 3);
        text(cr, f, "QUICK MATHS", 450 - 210, 120, t);
        TextStyle n = whiteText(26, 2);
        n.face = Face::Sans;
        text(cr, f, "Add the two numbers,", 450 - 210, 190, n);
        text(cr, f, "tap the right answer!", 450 - 210, 226, n);
        // The question: two numbers the page writes 210 left of the centre, 178 down.
        const double qx = 450 - 210, qy = 270 + 178;
        slot(cr, qx - 200, qy - 55, 400, 110, false);
        TextStyle op = goldText(64, 3);
        text(cr, f, "+", qx, qy, op);
        text(cr, f, "=", qx + 230, qy, op);
        text(cr, f, "?", qx + 290, qy, op);
    }));
    s.frames.push_back(
        design("p17-06.png", 240, 84, boardAt + Pt{300, 200}, [](cairo_t* cr, Fonts& f) {
            PanelStyle st;
            st.radius = 20;
            st.rim = 5;
            st.shadow = 4;
            st.top = rgb(150, 30, 50);
            st.bottom = rgb(60, 0, 20);
            panel(cr, 0, 0, 240, 84, st);
            // The page writes "12s" in the 64-point font 5 left of the centre (130 x 66 with
            // its outline): the clock stays left of it, the slot holds it.
            emoji(cr, f, 0x23F1, 24, 42, 34, 2);
            slot(cr, 44, 12, 152, 60, false);
        }));
    for (int i = 0; i < 3; ++i) {
        s.frames.push_back(design(fmtName("p17-%02d.png", i + 3), 200, 96,
                                  boardAt + Pt{300, 60.0 - i * 118}, [](cairo_t* cr, Fonts& f) {
                                      ButtonStyle st;
                                      st.base = rgb(250, 210, 90);
                                      st.radius = 24;
                                      button(cr, f, 0, 0, 200, 96, st, "");
                                      slot(cr, 45, 20, 100, 52, true);
                                  }));
    }
    s.frames.push_back(
        design("p17-07.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            introPicture(cr, f, 4,
                         {"Seven sums, twelve", "seconds. Tap the right", "answer each time: more",
                          "right answers, more coins!"});
        }));
    return s;
}

PageReview chestReview() {
    return {"game-chest", [](Composer& c) {
                c.show("p13-01.png");
                const Pt b = c.show("p13-02.png1");
                for (int i = 3; i <= 7; ++i)
                    c.put(fmtName("p13-%02d.png1", i),
                          c.rel("p13-02.png1", b, fmtName("p13-%02d.png1", i)));
                const Pt chest3 = c.rel("p13-02.png1", b, "p13-05.png1");
                c.put("zz.png", chest3 + Pt{0, -50}, 0.7);
                const Pt chest1 = c.rel("p13-02.png1", b, "p13-03.png1");
                c.label("25", chest1 + Pt{30, 0}, 32, rgb(255, 255, 0));
                c.put("p1-10.png", chest1 + Pt{-15, 0});
                c.label("02", b + Pt{85, -c.size("p13-02.png1").y / 2 + 20}, 64, pal::black);
            }};
}

PageReview jigsawReview() {
    return {"game-jigsaw", [](Composer& c) {
                c.show("p15-01.png");
                const Pt b = c.show("p15-02.png1");
                const Pt pic = c.rel("p15-02.png1", b, "p15-03.png1");
                c.put("p15-03.png1", pic);
                c.put("p15-04.png1", c.rel("p15-02.png1", b, "p15-04.png1"));
                const Pt ps = c.size("p15-03.png1");
                for (int k = 0; k < 25; ++k) {
                    if (k == 7 || k == 13) continue;  // two lifted tiles
                    c.put(fmtName("p15-%02d.png", k + 5),
                          pic + Pt{-ps.x / 2 + (ps.x / 5) * (k % 5 + 0.5),
                                   ps.y / 2 - (ps.x / 5) * (k / 5 + 0.5)});
                }
                c.label("12", b + Pt{-85, -c.size("p15-02.png1").y / 2 + 22}, 64, pal::black);
            }};
}

PageReview wheelReview() {
    return {"game-wheel", [](Composer& c) {
                c.show("p16-01.png");
                const Pt b = c.show("p16-02.png1");
                // The wheel turned to sector 6 (192.5 degrees): "100 COINS" stands under the
                // pointer.
                const Pt w = c.placed("p16-04.png1");
                c.put("p16-04.png1", w, 1, 192.5);
                c.put("p16-05.png1", c.rel("p16-04.png1", w, "p16-05.png1"));
                c.show("p16-03.png1");
                c.label("02", b + Pt{-180, -c.size("p16-02.png1").y / 2 + 27}, 64, pal::black);
            }};
}

PageReview pokerReview() {
    return {"game-poker", [](Composer& c) {
                c.show("p14-01.png");
                const Pt b = c.show("p14-02.png1");
                const Pt marker = c.rel("p14-02.png1", b, "p14-05.png1");
                c.put("p14-05.png1", marker);
                c.put("p14-06.png", marker);
                c.show("p14-03.png1");
                c.show("p14-04.png1");
                const double h = c.size("p14-06.png").y;
                for (int n = 1; n <= 3; ++n)
                    c.put(fmtName("p14-%02d.png", 6 + n * 3),
                          c.posAt(0.837, 0.959) + Pt{0, -h / 2 - n * 45}, 0.5);
                for (int n = 1; n <= 2; ++n)
                    c.put(fmtName("p14-%02d.png", 6 + n),
                          c.posAt(0.15, 0.959) + Pt{0, -h / 2 - n * 30}, 0.5);
                c.label("04", b + Pt{-130, -c.size("p14-02.png1").y / 2 + 26}, 64, pal::red);
            }};
}

PageReview quizReview() {
    return {"game-quiz", [](Composer& c) {
                c.show("p17-01.png");
                const Pt b = c.show("p17-02.png1");
                const Pt timer = c.rel("p17-02.png1", b, "p17-06.png1");
                c.put("p17-06.png1", timer);
                c.label("09s", timer + Pt{-5, 0}, 64, pal::white);
                c.label("7      5", b + Pt{-210, -178}, 64, pal::white, 1.5);
                const char* answers[3] = {"12", "9", "4"};
                for (int i = 0; i < 3; ++i) {
                    const std::string n = fmtName("p17-%02d.png1", i + 3);
                    const Pt a = c.rel("p17-02.png1", b, n);
                    c.put(n, a);
                    c.label(answers[i], a + Pt{-5, 3}, 64, pal::red);
                }
            }};
}

}  // namespace artgen
