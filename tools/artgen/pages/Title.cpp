// The title page: background, light burst, logo, spinning emblem and four popping pieces.
//
//   frame       place (content x, y)   size      picture
//   p1-01.png   whole screen           1280x768  velvet background with spotlights
//   p1-02.png1  (512, 430)             760x560   gold light burst behind the logo
//   p1-03.png1  (512, 440)             660x250   the "TARVOLO" logo on its ribbon
//   p1-06.png1  (512, 175)             210x210   roulette emblem (spins nine turns)
//   p1-07.png1  (180, 215)             130x130   cherries
//   p1-08.png1  (330, 140)             130x130   diamond
//   p1-09.png1  (694, 140)             130x130   lucky seven
//   p1-10.png1  (844, 215)             56x56     a gold coin
#include "Pages.h"
#include "SharedPictures.h"

namespace artgen {

namespace {

void piece(cairo_t* cr, Fonts& f, uint32_t icon) {
    glow(cr, 65, 65, 64, pal::gold, 0.55);
    sparkle(cr, 100, 28, 16);
    emoji(cr, f, icon, 65, 66, 96, 3);
}

}  // namespace

Sheet titleSheet() {
    Sheet s{"peginPage.plist", {}};
    s.frames.push_back(own("p1-01.png", 1280, 768, [](cairo_t* cr, Fonts&) {
        casinoBackground(cr, 1280, 768, rgb(150, 30, 110), rgb(18, 4, 36), 11);
        // Two spotlights from the top corners.
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 200 : 1080;
            cairo_move_to(cr, x - 40, 0);
            cairo_line_to(cr, x + 40, 0);
            cairo_line_to(cr, 640 + (side == 0 ? 200 : -200), 768);
            cairo_line_to(cr, 640 + (side == 0 ? -300 : 300), 768);
            cairo_close_path(cr);
            setLinearFade(cr, 0, 0, 0, 768, Rgb{1, 0.9, 0.6}, 0.18, 0);
            cairo_fill(cr);
        }
    }));
    s.frames.push_back(design("p1-02.png", 760, 560, content(512, 430), [](cairo_t* cr, Fonts&) {
        rays(cr, 380, 280, 280, 24, pal::goldLight, 0.35);
        glow(cr, 380, 280, 260, pal::gold, 0.5);
    }));
    s.frames.push_back(design("p1-03.png", 660, 250, content(512, 440), [](cairo_t* cr, Fonts& f) {
        ribbon(cr, f, 90, 160, 480, 76, "CASINO  SLOTS");
        TextStyle t = goldText(170, 6);
        t.outline = rgb(90, 10, 30);
        text(cr, f, "TARVOLO", 330, 92, t);
        sparkle(cr, 120, 40, 26);
        sparkle(cr, 560, 130, 20);
    }));
    s.frames.push_back(design("p1-06.png", 210, 210, content(512, 175), [](cairo_t* cr, Fonts& f) {
        glow(cr, 105, 105, 104, pal::gold, 0.5);
        wheelFace(cr, f, 105, 105, 88, false);
    }));
    s.frames.push_back(design("p1-07.png", 130, 130, content(180, 215),
                              [](cairo_t* cr, Fonts& f) { piece(cr, f, 0x1F352); }));
    s.frames.push_back(design("p1-08.png", 130, 130, content(330, 140),
                              [](cairo_t* cr, Fonts& f) { piece(cr, f, 0x1F48E); }));
    s.frames.push_back(design("p1-09.png", 130, 130, content(694, 140), [](cairo_t* cr, Fonts& f) {
        glow(cr, 65, 65, 64, pal::gold, 0.55);
        TextStyle t = goldText(110, 4);
        t.fill = rgb(255, 120, 120);
        t.fill2 = rgb(200, 0, 20);
        t.outline = pal::goldLight;
        text(cr, f, "7", 65, 66, t);
    }));
    s.frames.push_back(coinIconFrame());
    return s;
}

void writeIcon(const std::filesystem::path& dir, Fonts& fonts) {
    // The emblem of the title page, filling a square: the window's and the desktop's icon.
    constexpr int kSize = 256;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    glow(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0, pal::gold, 0.5);
    wheelFace(cr, fonts, kSize / 2.0, kSize / 2.0, kSize * 0.43, false);
    cairo_destroy(cr);
    std::filesystem::create_directories(dir / "icon");
    writePng(surface, dir / "icon" / "tarvolo.png", false);
    cairo_surface_destroy(surface);
}

PageReview titleReview() {
    return {"title", [](Composer& c) {
                c.show("p1-01.png");
                c.show("p1-02.png1");
                c.show("p1-03.png1");
                c.show("p1-06.png1");
                for (int i = 7; i <= 10; ++i) c.show(fmtName("p1-%02d.png1", i));
            }};
}

}  // namespace artgen
