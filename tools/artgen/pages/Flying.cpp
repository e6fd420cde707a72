// "game/flying.plist": the flying-prizes game and the pictures every mini-game and the slot
// page's dialogs share.
//
//   frame            place                      size      picture
//   p11-01.png1      dialog + (296, 201)        66x66     close button (every dialog)
//   p11-05.png1      dialog + (0, -173)         210x76    OK button (also in show.plist)
//   p11-06..15.png1  dialog + (-130, 40)        130x130   item icons 1..10 (reward dialog,
//                                                         the slot page and results panel)
//   p11-16.png1      dialog + (-130, 40)        130x130   city points prize icon
//   p12-09..13,16    dialog + (-130, 40)        130x130   mini-game icons 0..5
//   p13-09.png1      dialog + (0, -173)         240x80    PLAY button of the intro dialogs
//   p20-01.png       whole screen               1280x768  night sky
//   p20-02..08.png1  scattered (content)        130x130   seven flying prize bubbles
//   p20-09.png1      dialog                     660x470   intro picture of the game
//   p21-02.png1      dialog                     660x470   win / jackpot panel
//   p21-01.png1      panel + (0, 218)           460x84    "CONGRATULATIONS" ribbon
//   p22-20.png1      panel + (0, 136)           470x78    "JACKPOT!" title
//   p21-08.png1      panel + (0, -25)           300x70    coin row, number at (+45, 0)
//   p21-04.png1      dialog + (0, -173)         210x76    OK button of the results
//   p21-05.png1      dialog                     660x470   nothing-won panel, figure at +38
//   p21-03.png       code                       120x120   money bag that jumps
//   p21-06.png       code                       170x170   sad cat that jumps
//   zz.png           code                       100x100   pointing hand (points up)
#include <cmath>

#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

// Offsets like these count y upwards from the dialog's centre, while the drawing code below counts
// y downwards from a picture's top left corner. At 218 the 84-high ribbon spans 176 to 260, so it
// sticks out over the top edge of the 470-high panel, which lies at 235.
const Pt kRibbon = {0, 218};
// The 78-high title spans 97 to 175, just under the ribbon's lower edge at 176. Making either
// picture taller or moving it closer makes the two overlap on the jackpot panel.
const Pt kJackpotTitle = {0, 136};
const Pt kCoinRow = {0, -25};

// Entry i is the place of frame p20-(i + 2), so the order here must match the prizes array in
// flyingSheet. The closest pair, the third and fourth entries, lie about 243 content units apart,
// which leaves room between bubbles 130 wide.
const Pt kFlyingItems[7] = {content(150, 470), content(400, 560), content(650, 480),
                            content(880, 560), content(250, 230), content(530, 180),
                            content(810, 260)};

// The drawing function captures its values by copy, so it does not depend on this call's
// parameters. For label that copies just the pointer: the text must stay valid until the picture
// is drawn, which the string literals passed here do.
Frame okButton(const char* name, int w, const char* label, Rgb base) {
    return design(name, w, 80, dialog::centre + dialog::ok,
                  [w, label, base](cairo_t* cr, Fonts& f) {
                      ButtonStyle st;
                      st.base = base;
                      button(cr, f, 0, 0, w, 80, st, label);
                  });
}

}  // namespace

// Names given to design() lack the trailing 1 with which the review pages look those frames up, so
// p11-01.png here is p11-01.png1 there. Frames made with own() carry no place and keep their plain
// name.
Sheet flyingSheet() {
    Sheet s{"game/flying.plist", {}};
    s.frames.push_back(
        design("p11-01.png", 66, 66, dialog::centre + dialog::close, [](cairo_t* cr, Fonts& f) {
            roundButton(cr, f, 33, 33, 29, pal::red, 0, "");
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 6);
            setColour(cr, pal::white);
            // The second move_to starts a new subpath, so one stroke call draws two separate bars.
            // The round caps add 3 pixels, half the line width, beyond each end.
            cairo_move_to(cr, 21, 21);
            cairo_line_to(cr, 41, 41);
            cairo_move_to(cr, 41, 21);
            cairo_line_to(cr, 21, 41);
            cairo_stroke(cr);
        }));
    s.frames.push_back(dialogOkFrame());
    const Pt icon = dialog::centre + dialog::rewardIcon;
    for (int k = 1; k <= 10; ++k) {
        s.frames.push_back(design(fmtName("p11-%02d.png", k + 5), 130, 130, icon,
                                  [k](cairo_t* cr, Fonts& f) { itemIcon(cr, f, k, 65, 65, 126); }));
    }
    s.frames.push_back(design("p11-16.png", 130, 130, icon,
                              [](cairo_t* cr, Fonts& f) { pointsIcon(cr, f, 65, 65, 126); }));
    // The position in this array is the index handed to gameIcon. The file numbers skip 14 and 15,
    // so index 5 lands on p12-16 and no fixed offset would do.
    const int gameFrames[6] = {9, 10, 11, 12, 13, 16};
    for (int g = 0; g < 6; ++g) {
        s.frames.push_back(design(fmtName("p12-%02d.png", gameFrames[g]), 130, 130, icon,
                                  [g](cairo_t* cr, Fonts& f) { gameIcon(cr, f, g, 65, 65, 126); }));
    }
    s.frames.push_back(okButton("p13-09.png", 240, "PLAY", pal::green));
    s.frames.push_back(own("p20-01.png", 1280, 768, [](cairo_t* cr, Fonts& f) {
        setLinear(cr, 0, 0, 0, 768,
                  {{0, rgb(10, 10, 60)}, {0.6, rgb(60, 30, 130)}, {1, rgb(200, 80, 140)}});
        cairo_paint(cr);
        // One generator feeds the stars first and the clouds after them. Changing the number of
        // stars, or the draws made for each, therefore moves the clouds too.
        Rand rnd(7);
        for (int i = 0; i < 120; ++i) {
            const double x = rnd.uniform(0, 1280), y = rnd.uniform(0, 500);
            glow(cr, x, y, rnd.uniform(2, 6), pal::white, rnd.uniform(0.3, 0.9));
        }
        // The halo goes down before the moon's disc so that it shows around it. The disc's
        // gradient starts 12 pixels up and left of its centre, which makes it look lit from that
        // side.
        glow(cr, 660, 80, 80, pal::goldLight, 0.5);
        cairo_arc(cr, 660, 80, 42, 0, 2 * M_PI);
        setRadial(cr, 648, 68, 0, 42, {{0, pal::white}, {1, pal::goldLight}});
        cairo_fill(cr);
        for (int i = 0; i < 7; ++i) {
            const double x = rnd.uniform(0, 1280), y = rnd.uniform(420, 740);
            // Five circles of radius 45, set 40 apart with the odd ones 20 higher, form one cloud.
            // They are collected in one path and filled once, so the overlaps stay as faint as the
            // rest; a fill per circle would show brighter lenses where they meet.
            for (int j = 0; j < 5; ++j) {
                cairo_arc(cr, x + j * 40, y - (j % 2) * 20, 45, 0, 2 * M_PI);
            }
            cairo_set_source_rgba(cr, 1, 0.85, 0.95, 0.12);
            cairo_fill(cr);
        }
        (void)f;
    }));
    // Unicode code points for emoji(). Entry i goes into frame p20-(i + 2) at kFlyingItems[i], so
    // both arrays and the loop count must change together.
    static const uint32_t prizes[7] = {0x1F381, 0x1F48E, 0x1FA99, 0x2B50,
                                       0x1F340, 0x1F380, 0x1F36C};
    for (int i = 0; i < 7; ++i) {
        const uint32_t e = prizes[i];
        s.frames.push_back(design(
            fmtName("p20-%02d.png", i + 2), 130, 130, kFlyingItems[i], [e](cairo_t* cr, Fonts& f) {
                glow(cr, 65, 65, 64, pal::pink, 0.5);
                cairo_arc(cr, 65, 65, 52, 0, 2 * M_PI);
                setRadial(
                    cr, 50, 45, 0, 60,
                    {{0, rgb(255, 255, 255)}, {0.4, rgb(150, 210, 255)}, {1, rgb(60, 90, 200)}},
                    0.55);
                // The path is kept for the rim stroke that follows. A plain fill would clear it
                // and the stroke would draw nothing.
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 3);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
                cairo_stroke(cr);
                emoji(cr, f, e, 65, 67, 62, 2);
                // The highlight is painted after the prize, so the prize seems to sit inside the
                // bubble rather than on it.
                cairo_arc(cr, 45, 42, 14, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
                cairo_fill(cr);
            }));
    }
    s.frames.push_back(
        design("p20-09.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            // The other mini-games pass 0 to 4 in this argument for their own intro pictures, so 5
            // stands for this game.
            introPicture(cr, f, 5,
                         {"Prize bubbles float by.", "Tap them to pop them", "and win the coins",
                          "inside. How many pops?", "It is a surprise!"});
        }));
    s.frames.push_back(
        design("p21-02.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            // The title stays empty because the ribbon and the jackpot title are frames of their
            // own, laid over the panel. That lets one panel serve both the results and the jackpot
            // dialog.
            dialogFrame(cr, f, "", rgb(150, 30, 70), rgb(40, 0, 30));
            // Coin piles in the lower corners, clear of the OK button and the coin row.
            for (double side : {-1.0, 1.0}) {
                // With a 660x470 dialog the piles stand at x 105 and 555, y 378. The right one
                // starts at 491, well beyond the OK button's edge at 435.
                const double x = dialog::W / 2.0 + side * 225, y = dialog::H - 92;
                glow(cr, x, y - 10, 80, pal::gold, 0.35);
                const int perRow[3] = {4, 3, 1};
                for (int row = 0; row < 3; ++row) {
                    for (int i = 0; i < perRow[row]; ++i) {
                        // Centres each row on x: four coins sit at -45, -15, 15 and 45, three at
                        // -30, 0 and 30. Dividing by 2.0 matters, since integer division would
                        // shift the row of four by half a coin step. Rows are drawn from the
                        // bottom up, so higher coins cover lower ones.
                        coin(cr, x + (i - (perRow[row] - 1) / 2.0) * 30, y + 20 - row * 22, 19);
                    }
                }
            }
        }));
    s.frames.push_back(
        design("p21-01.png", 460, 84, dialog::centre + kRibbon,
               [](cairo_t* cr, Fonts& f) { ribbon(cr, f, 0, 8, 460, 76, "CONGRATULATIONS"); }));
    s.frames.push_back(
        design("p22-20.png", 470, 78, dialog::centre + kJackpotTitle, [](cairo_t* cr, Fonts& f) {
            rays(cr, 235, 39, 230, 16, pal::gold, 0.25);
            TextStyle t = goldText(76, 4);
            t.outline = rgb(120, 0, 20);
            text(cr, f, "JACKPOT!", 235, 40, t);
        }));
    s.frames.push_back(
        design("p21-08.png", 300, 70, dialog::centre + kCoinRow, [](cairo_t* cr, Fonts&) {
            // Coins on the left, the number's slot centred 45 right of the row's centre.
            slot(cr, 150 + 45 - 95, 10, 190, 50, true);
            // The coins reach x 92 at most and the slot starts at 100, so they never cover the
            // number.
            coin(cr, 56, 40, 24);
            coin(cr, 36, 30, 24);
            coin(cr, 70, 24, 22);
        }));
    s.frames.push_back(okButton("p21-04.png", 210, "OK", pal::green));
    s.frames.push_back(
        design("p21-05.png", dialog::W, dialog::H, dialog::centre, [](cairo_t* cr, Fonts& f) {
            dialogFrame(cr, f, "NO PRIZE", rgb(60, 60, 110), rgb(16, 16, 40));
            TextStyle t = whiteText(28, 2);
            t.face = Face::Sans;
            // In picture coordinates the text is centred at 330. The sad cat, 170 high and placed
            // 38 above the centre, ends at 282, and the OK button begins at 368, so the line fits
            // between them.
            text(cr, f, "Better luck next time!", dialog::W / 2.0, dialog::H / 2.0 + 95, t);
        }));
    s.frames.push_back(own("p21-03.png", 120, 120, [](cairo_t* cr, Fonts& f) {
        glow(cr, 60, 60, 60, pal::gold, 0.6);
        emoji(cr, f, 0x1F4B0, 60, 62, 96, 3);
    }));
    s.frames.push_back(own("p21-06.png", 170, 170, [](cairo_t* cr, Fonts& f) {
        glow(cr, 85, 85, 84, rgb(120, 160, 255), 0.5);
        emoji(cr, f, 0x1F63F, 85, 86, 130, 3);
    }));
    s.frames.push_back(own("zz.png", 100, 100, [](cairo_t* cr, Fonts& f) {
        glow(cr, 50, 46, 48, pal::white, 0.4);
        emoji(cr, f, 0x1F446, 50, 52, 84, 3);
    }));
    return s;
}

PageReview flyingReview() {
    return {"game-flying", [](Composer& c) {
                c.show("p20-01.png");
                for (int i = 2; i <= 8; ++i) c.show(fmtName("p20-%02d.png1", i));
                // The number and the coin picture are set 20 right and 25 left of this bubble's
                // centre to sit side by side. The coin picture p1-10.png is not built by
                // flyingSheet, so this page also needs the sheet that holds it.
                const Pt item = c.placed("p20-04.png1");
                c.put("p20-04.png1", item, 1, 0, 100 / 255.0);
                c.label("35", item + Pt{20, 0}, 64, rgb(255, 255, 0), 0.8);
                c.put("p1-10.png", item + Pt{-25, 0}, 0.8);
            }};
}

PageReview introReview() {
    return {"game-intro", [](Composer& c) {
                c.show("p20-01.png");
                // Dimming must come after the background and before the dialog, or the dialog
                // would be darkened as well.
                c.dim(148 / 255.0);
                const Pt pic = c.show("p20-09.png1");
                // c.rel keeps a button at its designed offset from the panel, so the buttons
                // follow when the panel is put elsewhere.
                c.put("p13-09.png1", c.rel("p20-09.png1", pic, "p13-09.png1"));
                c.put("p11-01.png1", c.rel("p20-09.png1", pic, "p11-01.png1"));
            }};
}

PageReview resultsReview() {
    return {
        "game-results", [](Composer& c) {
            c.show("p20-01.png");
            c.dim(148 / 255.0);
            const Pt frame = c.show("p21-02.png1");
            c.put("p21-01.png1", c.rel("p21-02.png1", frame, "p21-01.png1"));
            const Pt row = c.rel("p21-02.png1", frame, "p21-08.png1");
            c.put("p21-08.png1", row);
            // The 45 matches the slot's centre in p21-08, which is drawn at 195 in a picture 300
            // wide. Change both together.
            c.label("35", row + Pt{45, 0}, 64, pal::red);
            c.put("p21-04.png1", c.rel("p21-02.png1", frame, "p21-04.png1"));
            c.put("p11-01.png1", c.rel("p21-02.png1", frame, "p11-01.png1"));
            const Pt fs = c.size("p21-02.png1");
            // The anchor is the panel's left edge, 90 above its centre. The gap is half the height
            // of an icon drawn at half size plus 20, so 32.5 + 20 = 52.5 for a 130-high icon. The
            // two icons then land 165 left and right of the centre, 87.5 above it, between the
            // ribbon and the coin row.
            const Pt anchor = frame + Pt{-fs.x / 2, fs.y / 2 - 145};
            const double gap = c.size("p11-06.png1").x * 0.25 + 20;
            const char* icons[2] = {"p11-06.png1", "p11-16.png1"};
            for (int k = 1; k <= 2; ++k)
                c.put(icons[k - 1], anchor + Pt{(k - 0.5) * fs.x / 2, 50 - gap}, 0.5);
            const Pt fig = c.size("p21-03.png");
            // Puts the bag 10 inside the panel's top left corner, at (-260, 165) from the centre.
            // It overlaps the ribbon's left end by 30, so it is drawn last to lie on top.
            c.put("p21-03.png", frame + Pt{-fs.x / 2 + 10 + fig.x / 2, fs.y / 2 - 10 - fig.y / 2});
        }};
}

// Both slot pictures are laid down before the dimming, so the machine darkens along with its
// background. The amount is written straight on the panel, without the coin row, and the bag
// stands below it.
PageReview jackpotReview() {
    return {"slot-jackpot", [](Composer& c) {
                c.show("p6-01.png");
                c.show("p6-03.png1");
                c.dim(140 / 255.0);
                const Pt frame = c.show("p21-02.png1");
                c.put("p22-20.png1", c.rel("p21-02.png1", frame, "p22-20.png1"));
                c.put("p21-01.png1", c.rel("p21-02.png1", frame, "p21-01.png1"));
                c.put("p11-01.png1", c.rel("p21-02.png1", frame, "p11-01.png1"));
                c.label("1234", frame + Pt{0, 60}, 64, pal::red, 1.2);
                c.put("p21-03.png", frame + Pt{0, -40});
            }};
}

PageReview nothingReview() {
    return {"game-nothing", [](Composer& c) {
                c.show("p20-01.png");
                c.dim(148 / 255.0);
                const Pt frame = c.show("p21-05.png1");
                // This panel shares the dialog centre with p21-02, so the same OK and close frames
                // fit it through c.rel without places of their own.
                c.put("p21-04.png1", c.rel("p21-05.png1", frame, "p21-04.png1"));
                c.put("p11-01.png1", c.rel("p21-05.png1", frame, "p11-01.png1"));
                c.put("p21-06.png", frame + Pt{0, 38});
            }};
}

}  // namespace artgen
