// The drawing kit of the casino look: colours, gradients, soft shadows, glows, gold rims,
// panels, glossy buttons, coins, stars, outlined text and colour emoji. Every function draws
// with cairo in the current user space (y down, as cairo has it) and leaves the context's
// state as it found it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "Fonts.h"

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
inline Rgb darken(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

// The theme: velvet purples and crimson, gold trims, a few neon accents.
namespace pal {
inline constexpr Rgb gold = rgb(255, 204, 64);
inline constexpr Rgb goldLight = rgb(255, 243, 170);
inline constexpr Rgb goldDark = rgb(150, 88, 10);
inline constexpr Rgb night = rgb(22, 8, 44);
inline constexpr Rgb purple = rgb(86, 26, 140);
inline constexpr Rgb violet = rgb(150, 60, 220);
inline constexpr Rgb crimson = rgb(176, 18, 52);
inline constexpr Rgb red = rgb(230, 40, 50);
inline constexpr Rgb green = rgb(40, 180, 70);
inline constexpr Rgb teal = rgb(20, 160, 170);
inline constexpr Rgb blue = rgb(40, 110, 230);
inline constexpr Rgb orange = rgb(250, 140, 20);
inline constexpr Rgb pink = rgb(240, 70, 170);
inline constexpr Rgb cream = rgb(255, 246, 222);
inline constexpr Rgb white = rgb(255, 255, 255);
inline constexpr Rgb black = rgb(0, 0, 0);
}  // namespace pal

using Stops = std::initializer_list<std::pair<double, Rgb>>;

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Sets a linear gradient from (x0, y0) to (x1, y1) as the source.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops,
               double alpha = 1.0);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops,
               double alpha = 1.0);
// The same with one colour whose alpha goes from `from` to `to`.
void setLinearFade(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double from,
                   double to);
void setRadialFade(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb c, double from,
                   double to);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);

// A soft shadow under a rounded rectangle, spreading `spread` pixels.
void shadowRect(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                double alpha = 0.5);
// A round glow of colour c fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);
// Light rays around a centre, for bursts behind prizes.
void rays(cairo_t* cr, double cx, double cy, double r, int count, Rgb c, double alpha);

// A gold rim of width `rim` around a rounded rectangle; the inside is left alone.
void goldRim(cairo_t* cr, double x, double y, double w, double h, double r, double rim);

struct PanelStyle {
    Rgb top = pal::purple;
    Rgb bottom = pal::night;
    double radius = 28;
    double rim = 8;
    double shadow = 10;
    bool gloss = true;
};
// A framed panel filling the box (its shadow included inside the box).
void panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& st);

struct TextStyle {
    Face face = Face::Display;
    double size = 40;
    Rgb fill = pal::white;
    Rgb fill2 = pal::white;  // bottom of a vertical gradient; same as fill for flat text
    bool gradient = false;
    Rgb outline = pal::black;
    double outlineWidth = 0;
    double shadow = 0;    // drop-shadow offset, 0 for none
    double maxWidth = 0;  // squeezes the text horizontally to fit; 0 for no limit
    int align = 0;        // -1 left edge at x, 0 centred, 1 right edge at x
};
// Text whose ink is vertically centred on cy.
void text(cairo_t* cr, Fonts& fonts, const std::string& s, double x, double cy,
          const TextStyle& st);
// Gold casino lettering: gradient fill, dark outline and shadow.
TextStyle goldText(double size, double outline = 3);
TextStyle whiteText(double size, double outline = 3);

// A colour emoji of height `size` centred on (cx, cy); returns false when it is missing.
bool emoji(cairo_t* cr, Fonts& fonts, uint32_t codePoint, double cx, double cy, double size,
           double shadow = 0.0);

void coin(cairo_t* cr, double cx, double cy, double r);
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c = pal::goldLight);

struct ButtonStyle {
    Rgb base = pal::green;
    double radius = -1;  // -1: half the height (a pill)
    double rim = 4;
    double textSize = 0;  // 0: from the height
};
// A glossy button filling the box, with its shadow; `icon` is an emoji (0 for none) drawn
// left of the label.
void button(cairo_t* cr, Fonts& fonts, double x, double y, double w, double h,
            const ButtonStyle& st, const std::string& label, uint32_t icon = 0);
// A round glossy button with an emoji or a short label in the middle.
void roundButton(cairo_t* cr, Fonts& fonts, double cx, double cy, double r, Rgb base, uint32_t icon,
                 const std::string& label = "");

// A round button with a white arrow pointing left (dir -1) or right (dir 1).
void arrowButton(cairo_t* cr, Fonts& fonts, double cx, double cy, double r, Rgb base, int dir);

// A recessed slot for numbers drawn on top (light for dark text, dark for light text).
void slot(cairo_t* cr, double x, double y, double w, double h, bool light);

// Deterministic pseudo-random numbers for scattering decoration.
class Rand {
public:
    explicit Rand(uint32_t seed) : s_(seed ? seed : 1) {}
    uint32_t next();
    double uniform(double lo, double hi);

private:
    uint32_t s_;
};

}  // namespace artgen
