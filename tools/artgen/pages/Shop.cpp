// The item shop and the coin store ("kuang.plist"), both dialogs of one frame size.
//
//   frame          place                   size      picture
//   p10-01.png1    (512, 330)              800x560   shop frame; the item list fills it
//   p9-02.png1     (512, 330)              800x560   store frame: title, balance slot
//   p9-01.png1     frame + (415, 290)      74x74     back button (both frames)
//   p9-03..08.png1 frame + columns, rows   250x192   coin packs 1..6; price at (0, 5),
//                                                    amount at (-50, 68)
//   p10-03..07.png list rows               780x340   two items a row (p10-03 also in page_1)
//   p10-08.png     list, scale 0.85        170x60    BUY
//   p10-09.png     list, scale 0.85        170x60    USE
#include <cmath>

#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

// Pack centres measured from the frame centre, y upwards, in reading order. Columns 255 apart
// leave 5 between the 250-wide packs; rows 205 apart leave 13. The index also picks the picture
// number and the entry in kAmounts, so reordering one list alone mismatches them.
const Pt kPacks[6] = {{-255, 45}, {0, 45}, {255, 45}, {-255, -160}, {0, -160}, {255, -160}};
const char* kAmounts[6] = {"200", "1500", "4,000", "10,000", "30,000", "100,000"};

// Paints in canvas coordinates, from the top left with y downwards, while places on the page count
// upwards from a centre. A null title gives the bare panel, without balance slot or coin, as the
// shop frame needs.
void storeFrame(cairo_t* cr, Fonts& f, const char* title) {
    PanelStyle st;
    st.top = rgb(96, 30, 140);
    st.bottom = rgb(26, 6, 50);
    st.radius = 34;
    st.rim = 9;
    st.shadow = 10;
    panel(cr, 0, 0, store::W, store::H, st);
    if (title) {
        TextStyle t = goldText(54, 3);
        text(cr, f, title, 215, 82, t);
        // The balance: the page writes it from 150 right of the centre, 190 up.
        const double sx = store::W / 2.0 + 140, sy = store::H / 2.0 - 190;
        // In the 800x560 frame sx is 540 and sy is 90; starting 22 higher centres the 44-high slot
        // on sy, level with the coin.
        slot(cr, sx, sy - 22, 200, 44, true);
        coin(cr, sx - 16, sy, 20);
    }
}

}  // namespace

Sheet shopSheet() {
    Sheet s{"kuang.plist", {}};
    s.frames.push_back(design("p10-01.png", store::W, store::H, store::centre,
                              [](cairo_t* cr, Fonts& f) { storeFrame(cr, f, nullptr); }));
    s.frames.push_back(design("p9-02.png", store::W, store::H, store::centre,
                              [](cairo_t* cr, Fonts& f) { storeFrame(cr, f, "COIN STORE"); }));
    // Half the frame is 400x280, so an offset of (415, 290) sets the button astride the top right
    // corner. Both frames share store::centre, so one placement serves both.
    s.frames.push_back(
        design("p9-01.png", 74, 74, store::centre + store::back,
               [](cairo_t* cr, Fonts& f) { arrowButton(cr, f, 37, 37, 33, pal::red, -1); }));
    // The lambda copies j, so each picture keeps its own pack number after the loop has moved on.
    for (int j = 0; j < 6; ++j) {
        s.frames.push_back(design(fmtName("p9-%02d.png", j + 3), 250, 192,
                                  store::centre + kPacks[j], [j](cairo_t* cr, Fonts& f) {
                                      PanelStyle st;
                                      st.top = rgb(255, 240, 200);
                                      st.bottom = rgb(230, 190, 120);
                                      st.radius = 22;
                                      st.rim = 5;
                                      st.shadow = 5;
                                      panel(cr, 0, 0, 250, 192, st);
                                      // Coins piled higher for bigger packs, under the price pill.
                                      const int coins = 2 + j * 2;
                                      // Six coins a row, each row 10 higher and odd coins raised
                                      // 5. The largest pack has 12, and its last (i = 11) lands at
                                      // (195, 153).
                                      for (int i = 0; i < coins; ++i) {
                                          coin(cr, 55 + (i % 6) * 28,
                                               168 - (i / 6) * 10 - (i % 2) * 5, 15);
                                      }
                                      // Level with the amount: 68 above the centre of a 192-high
                                      // picture is y = 96 - 68 = 28.
                                      coin(cr, 215, 28, 16);
                                      // Green price pill at (0, 5) from the centre; the amount
                                      // reads at (-50, 68).
                                      ButtonStyle b;
                                      b.base = pal::green;
                                      b.rim = 3;
                                      // The pill's centre is (125, 91), 5 above the picture's
                                      // centre. Its caption stays empty because the price is
                                      // written over it as a label.
                                      button(cr, f, 34, 66, 182, 50, b, "");
                                      if (j >= 3) {
                                          TextStyle t = whiteText(20, 2);
                                          t.fill = rgb(255, 240, 80);
                                          text(cr, f, "BEST VALUE", 125, 133, t);
                                      }
                                  }));
    }
    for (int r = 0; r < 5; ++r) s.frames.push_back(shopRowFrame(r));
    // BUY and USE get no place here, unlike the frames made with design; the list positions a pair
    // for each item.
    s.frames.push_back(own("p10-08.png", 170, 60, [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = rgb(230, 140, 20);
        button(cr, f, 0, 0, 170, 60, st, "BUY");
    }));
    s.frames.push_back(own("p10-09.png", 170, 60, [](cairo_t* cr, Fonts& f) {
        ButtonStyle st;
        st.base = pal::green;
        button(cr, f, 0, 0, 170, 60, st, "USE");
    }));
    return s;
}

// Draw order matters: the dimming must follow the slot page pictures and precede the frame, or the
// dialog would be darkened too. Those backdrop pictures come from slotSheet, so this sheet alone
// is not enough.
PageReview storeReview() {
    return {"store", [](Composer& c) {
                c.show("p6-01.png");
                c.show("p6-03.png1");
                c.dim(0.5);
                const Pt frame = c.show("p9-02.png1");
                c.put("p9-01.png1", c.rel("p9-02.png1", frame, "p9-01.png1"));
                // j counts from 1 here: pack 1 is p9-03 and takes kAmounts[0], "200".
                for (int j = 1; j <= 6; ++j) {
                    const std::string n = fmtName("p9-%02d.png1", j + 2);
                    const Pt b = c.rel("p9-02.png1", frame, n);
                    c.put(n, b);
                    c.label("FREE", b + Pt{0, 5}, 32, pal::white, 1.3);
                    c.label(kAmounts[j - 1], b + Pt{-50, 68}, 32, rgb(152, 97, 33));
                }
                const Pt fs = c.size("p9-02.png1");
                c.label("1000", frame + Pt{fs.x / 2 - 230, fs.y / 2 - 90}, 32, pal::black, 0.8, -1);
            }};
}

PageReview shopReview() {
    return {
        "shop", [](Composer& c) {
            c.show("p6-01.png");
            c.show("p6-03.png1");
            c.dim(0.5);
            const Pt frame = c.show("p10-01.png1");
            const Pt fs = c.size("p10-01.png1");
            c.put("p10-02.png1", c.rel("p10-01.png1", frame, "p10-02.png1"));
            const Pt plate = c.rel("p10-01.png1", frame, "p10-11.png1");
            c.put("p10-11.png1", plate);
            c.label("1000", plate + Pt{-35, 0}, 32, pal::black, 0.8);
            // Bottom left corner of the visible list, 20 above the frame's lower edge; the 21
            // taken off the height below leaves 1 free at the top.
            const Pt list = frame + Pt{-fs.x / 2, -fs.y / 2 + 20};
            const double h = c.size("p10-03.png").y;
            // Five rows of 340, four gaps of 20 and 10 at either end make 1800. The view is 539
            // high, so the container starts at -1261.
            const double viewH = fs.y - 21, contentH = 5 * h + 100;
            // The list at its top: container offset (0, view height - content height).
            const Pt container = list + Pt{0, viewH - contentH};
            c.clip(list, {fs.x, viewH});
            // Two rows are enough: at this scroll position the third row's top edge would lie 191
            // below the view.
            for (int r = 0; r < 2; ++r) {
                const std::string n = fmtName("p10-%02d.png", r + 3);
                const Pt w = c.size(n);
                // Row 0 is centred at 1620 in the container, 359 in the view, so its top edge is
                // 10 below the view's. Each further row drops by h + 20.
                const Pt row = container + Pt{w.x / 2 + 7, w.y / 2 - r * h + 4 * h + 90 - 20 * r};
                c.put(n, row);
                for (int col = 0; col < 2; ++col) {
                    const int k = 2 * r + col + 1;
                    // The two items of a row are stacked, not side by side: BUY sits 142 above the
                    // row centre for the first and 41 below it for the second. The item's other
                    // parts are offset from this point, so changing it moves them all.
                    const Pt buy = row + Pt{295, h / 4 - col * h / 2 + 57 - (col ? 13 : 0)};
                    c.put("p10-08.png", buy, 0.85);
                    c.put("p10-09.png", buy + Pt{0, -100}, 0.85);
                    const Pt p = buy + Pt{-600, -105};
                    c.label("3", p + Pt{80, 130}, 32, rgb(254, 1, 233), 1, -1);
                    c.label(k == 1 ? "310" : "265", p + Pt{-17, 0}, 32, pal::black);
                    if (k == 2) c.put("p12-18.png", buy + Pt{-550, -68}, 0.8);
                    if (k == 1) c.put("p10-10.png", buy + Pt{0, -100} + Pt{-550, 50});
                }
            }
            // The clip must end before the back button is drawn, since the button reaches past the
            // frame's corner and would be cut off.
            c.unclip();
            c.put("p9-01.png1", c.rel("p10-01.png1", frame, "p9-01.png1"));
        }};
}

}  // namespace artgen
