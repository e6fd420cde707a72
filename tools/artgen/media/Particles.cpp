// The particle effects: a fountain of gold coins for the jackpot, a sparkle around a rewarded
// item and a warm swirl of light that settles on a city of the map.
//
// Each is written as a particle-designer property list with its texture twice: as a PNG next
// to the description (textureFileName, relative to the description's folder) and embedded as
// gzip + base64 (textureImageData), so loaders of either habit find it. Every effect has a
// finite duration, since the pages remove them when they finish. A review picture (with
// artgen's --review) shows each effect simulated half-way through its life.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>

#include "Media.h"
#include "MediaFiles.h"

namespace artgen {

namespace {

// Holds actual colours, the variances around them and, in a particle, the change per second, so
// components may be negative in that last use.
struct Colour {
    double r, g, b, a;
};

// The settings of one emitter, in the units of the description file: degrees, pixels,
// seconds, colour components 0..1; y points up.
// Fields left out of an emitter below are 0: the other mode's block and unused variances.
struct Emitter {
    // An emitter is filled with designated initialisers, which C++ requires in declaration order,
    // so moving a field here means reordering the lists in emitters(). There, omitted fields
    // become zero; a plain local Emitter would leave its Colour fields uninitialised.
    std::string name;  // file stem under lizi/
    // Caps the live particles and also sets the emission rate, which is maxParticles / lifespan
    // per second, so raising it makes the effect denser as well.
    int maxParticles = 0;
    // Time during which new particles are emitted. Those already alive play out their own lifespan
    // afterwards, so the effect stays visible for longer than this.
    double duration = 0;
    // The base lifespan has to be above zero because simulate() divides by it to get the emission
    // rate.
    double lifespan = 0, lifespanVariance = 0;
    double angle = 0, angleVariance = 0;
    Colour startColour, startColourVariance, finishColour, finishColourVariance;
    double startSize = 0, startSizeVariance = 0, finishSize = 0, finishSizeVariance = 0;
    double sourceVarianceX = 0, sourceVarianceY = 0;
    // Texture rotation in degrees, running linearly from start to end over a particle's life. It
    // is independent of the direction of travel.
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    // Gravity mode.
    double gravityX = 0, gravityY = 0, speed = 0, speedVariance = 0;
    // Accelerations along and across the line from the source to the particle. A negative radial
    // value pulls back towards the source, and a positive tangential one turns the path
    // counter-clockwise with y up.
    double radialAcceleration = 0, radialVariance = 0, tangentialAcceleration = 0,
           tangentialVariance = 0;
    // Radius mode.
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    // Degrees per second around the source. The radius moves from maxRadius to minRadius in the
    // same time, which together make a spiral.
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    int blendSource = 0, blendDestination = 0;          // GL blend factors
    // Has to be set for each emitter: texture() calls it unconditionally, and an empty
    // std::function throws when called.
    std::function<void(cairo_t*, double)> drawTexture;  // draws the texture in a size × size box
    int textureSize = 0;
};

// The blend constants go into the description as plain integers, so they must keep the numeric
// values OpenGL gives these factors.
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOneMinusSrcAlpha = 771;
constexpr int kGlOne = 1;
constexpr double kPi = std::numbers::pi;

// Leaves a closed star path on the context for the caller to fill, replacing any path already
// there. The 2 × points corners alternate between the outer and inner radius. Angles run clockwise
// from straight up, so with rotation 0 the first tip is at (cx, cy - outer), and for five points
// the corners are 36 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotation) {
    cairo_new_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = rotation + kPi * i / points;
        const double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// A gold coin seen face on: bevelled rim, embossed star, a glint top left.
void drawCoin(cairo_t* cr, double size) {
    // All measures scale with size. At 64 the centre is 32 and the radius 29.44, which leaves a
    // transparent margin of about 2.5 pixels so the edge is not cut off when the sprite turns.
    const double c = size / 2, r = size * 0.46;
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, c - r, 0, c + r);
    cairo_pattern_add_color_stop_rgb(rim, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(rim, 0.5, 0.93, 0.66, 0.12);
    cairo_pattern_add_color_stop_rgb(rim, 1, 0.62, 0.36, 0.04);
    // Each cairo_fill clears the path, so the next arc starts afresh instead of being joined to
    // this one by a line.
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    // The context keeps its own reference to the source pattern, so this gives up only the
    // reference held here. The same holds for the other patterns.
    cairo_pattern_destroy(rim);

    // The face is drawn over the filled rim disc, and the outer 22% of the radius stays visible as
    // the bevel. The gradient below starts off-centre, up and to the left, which puts the
    // highlight on the same side as the glint.
    const double face = r * 0.78;
    cairo_pattern_t* body =
        cairo_pattern_create_radial(c - face * 0.3, c - face * 0.35, 0, c, c, face);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.96, 0.62);
    cairo_pattern_add_color_stop_rgb(body, 0.55, 0.99, 0.80, 0.20);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.86, 0.56, 0.08);
    cairo_arc(cr, c, c, face, 0, 2 * kPi);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Embossed star: a dark copy below right, a light copy above left, then the star itself.
    const double so = size * 0.012;
    starPath(cr, c + so, c + so, 5, face * 0.62, face * 0.27, 0);
    cairo_set_source_rgba(cr, 0.55, 0.30, 0.02, 0.8);
    cairo_fill(cr);
    starPath(cr, c - so, c - so, 5, face * 0.62, face * 0.27, 0);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9);
    cairo_fill(cr);
    starPath(cr, c, c, 5, face * 0.62, face * 0.27, 0);
    cairo_set_source_rgb(cr, 0.97, 0.72, 0.14);
    cairo_fill(cr);

    // The glint is a circle drawn in a turned and flattened coordinate system. Rotating by -45
    // degrees lays its long axis from lower left to upper right, along the rim at the top left.
    // The restore afterwards is needed so that the outline is drawn in plain coordinates again.
    cairo_save(cr);
    cairo_translate(cr, c - r * 0.45, c - r * 0.5);
    cairo_rotate(cr, -kPi / 4);
    cairo_scale(cr, 1, 0.45);
    cairo_pattern_t* glint = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.4);
    cairo_pattern_add_color_stop_rgba(glint, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(glint, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, r * 0.4, 0, 2 * kPi);
    cairo_set_source(cr, glint);
    cairo_fill(cr);
    cairo_pattern_destroy(glint);
    cairo_restore(cr);

    // The outline is centred on 0.45 × size and is 0.02 × size wide, so its outer edge falls
    // exactly on the coin's radius of 0.46 × size and adds nothing to the silhouette.
    cairo_arc(cr, c, c, r - size * 0.01, 0, 2 * kPi);
    cairo_set_line_width(cr, size * 0.02);
    cairo_set_source_rgba(cr, 0.45, 0.25, 0.02, 0.9);
    cairo_stroke(cr);
}

// A white four-pointed twinkle with a soft halo; the effect's colours tint it.
void drawSparkle(cairo_t* cr, double size) {
    const double c = size / 2;
    // The gradient reaches zero alpha at radius c, the middle of each side. Beyond that cairo
    // extends the last stop, so painting the whole surface leaves the corners transparent.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(halo, 0.25, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 1, 1, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    // Two thin four-pointed stars are laid over each other: long rays along the axes and shorter
    // ones, 55% of the half size, on the diagonals. The drawing stays pure white because tinting
    // multiplies, and any colour here would darken or shift the emitter's own.
    for (const double rotation : {0.0, kPi / 4}) {
        const double outer = rotation == 0 ? c * 0.98 : c * 0.55;
        starPath(cr, c, c, 4, outer, c * 0.09, rotation);
        cairo_pattern_t* ray = cairo_pattern_create_radial(c, c, 0, c, c, outer);
        cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(ray, 1, 1, 1, 1, 0.1);
        cairo_set_source(cr, ray);
        cairo_fill(cr);
        cairo_pattern_destroy(ray);
    }
}

// A soft round light with a bright core.
void drawGlow(cairo_t* cr, double size) {
    const double c = size / 2;
    // As with the sparkle's halo, the fade ends at the sides of the square, so no hard edge shows.
    // At size 64 the bright core, down to 0.9 alpha, covers about the inner 6 of 32 pixels.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.18, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// Builds the effects in the order that also fixes the order of the files written and of the
// columns in the review picture.
std::vector<Emitter> emitters() {
    // Settings work together, so change them with the sums in mind. The coins come at 80 / 1.8 =
    // 44 a second, or 62 in 1.4 seconds. One thrown straight up at 620 against gravity of 900
    // peaks about 214 pixels up after 0.69 seconds and is back at source height after 1.38, within
    // its life of 1.8. A city light turns 160 × 1.2 = 192 degrees while its radius shrinks from 90
    // to 0.
    std::vector<Emitter> list;
    // Coins thrown up from the jackpot and falling back, spinning; about sixty in all.
    list.push_back(Emitter{.name = "jiangchi",
                           .maxParticles = 80,
                           .duration = 1.4,
                           .lifespan = 1.8,
                           .lifespanVariance = 0.3,
                           .angle = 90,
                           .angleVariance = 35,
                           .startColour = {1, 1, 1, 1},
                           .startColourVariance = {0, 0, 0, 0},
                           .finishColour = {1, 1, 1, 0.35},
                           .finishColourVariance = {0, 0, 0, 0},
                           .startSize = 44,
                           .startSizeVariance = 12,
                           .finishSize = 36,
                           .finishSizeVariance = 10,
                           .sourceVarianceX = 40,
                           .sourceVarianceY = 10,
                           .rotationStartVariance = 180,
                           .rotationEndVariance = 540,
                           .gravityY = -900,
                           .speed = 620,
                           .speedVariance = 170,
                           .blendSource = kGlSrcAlpha,
                           .blendDestination = kGlOneMinusSrcAlpha,
                           .drawTexture = drawCoin,
                           .textureSize = 64});
    // Gold and white twinkles bursting from the item and swirling out as they fade.
    list.push_back(Emitter{.name = "daoju",
                           .maxParticles = 70,
                           .duration = 0.9,
                           .lifespan = 0.9,
                           .lifespanVariance = 0.3,
                           .angle = 90,
                           .angleVariance = 180,
                           .startColour = {1, 0.9, 0.55, 1},
                           .startColourVariance = {0, 0.1, 0.45, 0},
                           .finishColour = {1, 0.55, 0.85, 0},
                           .finishColourVariance = {0, 0.2, 0.15, 0},
                           .startSize = 48,
                           .startSizeVariance = 16,
                           .finishSize = 10,
                           .finishSizeVariance = 4,
                           .sourceVarianceX = 45,
                           .sourceVarianceY = 45,
                           .rotationStartVariance = 45,
                           .rotationEnd = 90,
                           .rotationEndVariance = 45,
                           .speed = 150,
                           .speedVariance = 70,
                           .radialAcceleration = -60,
                           .radialVariance = 20,
                           .tangentialAcceleration = 60,
                           .tangentialVariance = 40,
                           .blendSource = kGlSrcAlpha,
                           .blendDestination = kGlOne,
                           .drawTexture = drawSparkle,
                           .textureSize = 64});
    // Warm lights spiralling in from a ring onto the city and fading as they arrive.
    list.push_back(Emitter{.name = "cityLight",
                           .maxParticles = 60,
                           .duration = 2.0,
                           .lifespan = 1.2,
                           .lifespanVariance = 0.3,
                           .angle = 90,
                           .angleVariance = 180,
                           .startColour = {1, 0.78, 0.3, 0.9},
                           .startColourVariance = {0, 0.15, 0.2, 0.1},
                           .finishColour = {1, 0.45, 0.1, 0},
                           .finishColourVariance = {0, 0.1, 0.1, 0},
                           .startSize = 40,
                           .startSizeVariance = 12,
                           .finishSize = 14,
                           .finishSizeVariance = 6,
                           .emitterType = 1,
                           .maxRadius = 90,
                           .maxRadiusVariance = 15,
                           .rotatePerSecond = 160,
                           .rotatePerSecondVariance = 40,
                           .blendSource = kGlSrcAlpha,
                           .blendDestination = kGlOne,
                           .drawTexture = drawGlow,
                           .textureSize = 64});
    return list;
}

// Renders the emitter's drawing once. A new cairo image surface starts fully transparent, so only
// what drawTexture paints has any alpha. The same surface then serves the PNG, the embedded copy
// and the review picture.
Surface texture(const Emitter& e) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.textureSize, e.textureSize));
    Cairo cr(cairo_create(surface.get()));
    e.drawTexture(cr.get(), e.textureSize);
    return surface;
}

// %g keeps six significant digits and drops trailing zeros, so 1.4 gives 1.4 and -900 gives -900.
// Values of a million or more would switch to exponent form.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Collects key and value pairs, sorts them and prints them as one flat dictionary. Fields of both
// modes are written whatever the emitter type, with zeros for the unused one. Values are inserted
// without XML escaping, so a name must not contain characters such as & or <.
std::string describe(const Emitter& e, const std::string& textureName, const Bytes& png) {
    std::vector<std::pair<std::string, std::string>> entries;
    auto real = [&](const std::string& key, double v) {
        entries.emplace_back(key, "<real>" + number(v) + "</real>");
    };
    auto integer = [&](const std::string& key, int v) {
        entries.emplace_back(key, "<integer>" + std::to_string(v) + "</integer>");
    };
    auto text = [&](const std::string& key, const std::string& v) {
        entries.emplace_back(key, "<string>" + v + "</string>");
    };
    // Appends the component to the prefix, so startColorVariance becomes startColorVarianceAlpha
    // and so on.
    auto colour = [&](const std::string& prefix, const Colour& c) {
        real(prefix + "Alpha", c.a);
        real(prefix + "Blue", c.b);
        real(prefix + "Green", c.g);
        real(prefix + "Red", c.r);
    };
    text("configName", e.name);
    integer("maxParticles", e.maxParticles);
    real("duration", e.duration);
    real("particleLifespan", e.lifespan);
    real("particleLifespanVariance", e.lifespanVariance);
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    integer("blendFuncSource", e.blendSource);
    integer("blendFuncDestination", e.blendDestination);
    colour("startColor", e.startColour);
    colour("startColorVariance", e.startColourVariance);
    colour("finishColor", e.finishColour);
    colour("finishColorVariance", e.finishColourVariance);
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVariance);
    real("finishParticleSize", e.finishSize);
    real("finishParticleSizeVariance", e.finishSizeVariance);
    // The source sits at the origin. Only its spread is described, and simulate() likewise works
    // relative to the source.
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("sourcePositionVariancex", e.sourceVarianceX);
    real("sourcePositionVariancey", e.sourceVarianceY);
    real("rotationStart", e.rotationStart);
    real("rotationStartVariance", e.rotationStartVariance);
    real("rotationEnd", e.rotationEnd);
    real("rotationEndVariance", e.rotationEndVariance);
    integer("emitterType", e.emitterType);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    real("radialAcceleration", e.radialAcceleration);
    // The variance keys use the short form Accel while the acceleration keys spell the word out.
    // Loaders look keys up by exact spelling, so the two forms must not be made uniform.
    real("radialAccelVariance", e.radialVariance);
    real("tangentialAcceleration", e.tangentialAcceleration);
    real("tangentialAccelVariance", e.tangentialVariance);
    real("maxRadius", e.maxRadius);
    real("maxRadiusVariance", e.maxRadiusVariance);
    real("minRadius", e.minRadius);
    real("minRadiusVariance", e.minRadiusVariance);
    real("rotatePerSecond", e.rotatePerSecond);
    real("rotatePerSecondVariance", e.rotatePerSecondVariance);
    text("textureFileName", textureName);
    // Compresses the complete PNG file, not raw pixels, from the same bytes that are written next
    // to the description, so the two copies of the texture cannot differ.
    text("textureImageData", base64(gzip(png)));
    // Keys are unique, so sorting the pairs orders them by key alone, and the order of the calls
    // above has no effect on the file.
    std::sort(entries.begin(), entries.end());

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        plist += "\t<key>" + key + "</key>\n\t" + value + "\n";
    }
    plist += "</dict>\n</plist>\n";
    return plist;
}

// A small fixed generator, so the review is the same on every run.
class Random {
public:
    // -1 .. 1
    double spread() {
        // A linear congruential step; unsigned overflow wraps modulo 2^64 by definition, so the
        // sequence is the same on every platform. The shift keeps the upper 53 bits, which a
        // double holds exactly. Dividing by 2^52 gives 0 up to just under 2, so the result
        // includes -1 but stays just below 1.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0;
    }

private:
    uint64_t state_ = 0x5eed;
};

struct Particle {
    // Position and velocity are relative to the source, in pixels with y up. The delta fields are
    // changes per second, fixed at birth.
    double x, y, vx, vy, radial, tangential;
    // Used in radius mode only. Both the angle and its speed are held in radians here, while the
    // sprite's rotation below stays in degrees until it is drawn.
    double angle, radius, radiusDelta, degreesPerSecond;
    Colour colour, colourDelta;
    double size, sizeDelta, rotation, rotationDelta;
    double age, life;
};

// Runs the emitter for t seconds at 60 steps a second, the way a particle engine does, and
// draws what is alive around (cx, cy) of the picture (y down).
void simulate(cairo_t* cr, const Emitter& e, cairo_surface_t* tex, double cx, double cy, double t) {
    // Starts from the same seed for each effect, so editing one emitter leaves the pictures of the
    // others unchanged. Each vary() call takes one number even when the variance is 0, so adding,
    // removing or reordering calls changes the whole picture.
    Random random;
    std::vector<Particle> alive;
    const double rate = e.maxParticles / e.lifespan;
    const double dt = 1.0 / 60;
    double pending = 0;
    auto vary = [&](double base, double variance) { return base + variance * random.spread(); };
    auto varyColour = [&](const Colour& c, const Colour& v) {
        return Colour{std::clamp(vary(c.r, v.r), 0.0, 1.0), std::clamp(vary(c.g, v.g), 0.0, 1.0),
                      std::clamp(vary(c.b, v.b), 0.0, 1.0), std::clamp(vary(c.a, v.a), 0.0, 1.0)};
    };
    for (double now = 0; now < t; now += dt) {
        // Carries the fraction of a particle from step to step. For the coins 44.4 / 60 = 0.74 is
        // added each time: nothing appears in the first step, one coin in the second at 1.48, and
        // 0.48 is kept. While the cap is reached the balance goes on growing and is spent as soon
        // as places are free.
        if (now < e.duration) pending += rate * dt;
        while (pending >= 1 && static_cast<int>(alive.size()) < e.maxParticles) {
            pending -= 1;
            Particle p{};
            // The floor keeps the divisions by life below finite, whatever variance an emitter is
            // given.
            p.life = std::max(0.05, vary(e.lifespan, e.lifespanVariance));
            p.x = vary(0, e.sourceVarianceX);
            p.y = vary(0, e.sourceVarianceY);
            // One draw serves both modes: it is the launch direction under gravity and the
            // starting position on the ring in radius mode.
            const double a = vary(e.angle, e.angleVariance) * kPi / 180;
            const double speed = vary(e.speed, e.speedVariance);
            p.vx = std::cos(a) * speed;
            p.vy = std::sin(a) * speed;
            p.radial = vary(e.radialAcceleration, e.radialVariance);
            p.tangential = vary(e.tangentialAcceleration, e.tangentialVariance);
            p.angle = a;
            p.radius = vary(e.maxRadius, e.maxRadiusVariance);
            // Spreads the way from the starting radius to the end radius evenly over the life. A
            // city light without variance closes in at 90 / 1.2 = 75 pixels a second.
            p.radiusDelta = (vary(e.minRadius, e.minRadiusVariance) - p.radius) / p.life;
            // Converted to radians per second to match the angle it is added to.
            p.degreesPerSecond = vary(e.rotatePerSecond, e.rotatePerSecondVariance) * kPi / 180;
            p.colour = varyColour(e.startColour, e.startColourVariance);
            // Both end points are clamped before the rate is taken, so the fade reaches a valid
            // colour exactly at the end of the life.
            const Colour end = varyColour(e.finishColour, e.finishColourVariance);
            p.colourDelta = {(end.r - p.colour.r) / p.life, (end.g - p.colour.g) / p.life,
                             (end.b - p.colour.b) / p.life, (end.a - p.colour.a) / p.life};
            p.size = std::max(0.0, vary(e.startSize, e.startSizeVariance));
            p.sizeDelta =
                (std::max(0.0, vary(e.finishSize, e.finishSizeVariance)) - p.size) / p.life;
            p.rotation = vary(e.rotationStart, e.rotationStartVariance);
            p.rotationDelta = (vary(e.rotationEnd, e.rotationEndVariance) - p.rotation) / p.life;
            alive.push_back(p);
        }
        // Runs over newborn particles too, so they make their first move in the step that creates
        // them.
        for (Particle& p : alive) {
            p.age += dt;
            if (e.emitterType == 0) {
                // The unit vector from the source gives the radial direction, and (-ny, nx) is the
                // perpendicular. A particle exactly on the source has no direction, so both are
                // zero there instead of dividing by zero.
                const double len = std::hypot(p.x, p.y);
                const double nx = len > 0 ? p.x / len : 0, ny = len > 0 ? p.y / len : 0;
                p.vx += (e.gravityX + nx * p.radial - ny * p.tangential) * dt;
                p.vy += (e.gravityY + ny * p.radial + nx * p.tangential) * dt;
                // Uses the velocity just updated above; swapping the two steps would change the
                // trajectories slightly.
                p.x += p.vx * dt;
                p.y += p.vy * dt;
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.radiusDelta * dt;
                // Position is computed afresh from angle and radius, so the source variance has no
                // effect in radius mode. The minus signs put a particle opposite its angle: 90
                // degrees is straight below the source.
                p.x = -std::cos(p.angle) * p.radius;
                p.y = -std::sin(p.angle) * p.radius;
            }
            p.colour = {p.colour.r + p.colourDelta.r * dt, p.colour.g + p.colourDelta.g * dt,
                        p.colour.b + p.colourDelta.b * dt, p.colour.a + p.colourDelta.a * dt};
            p.size = std::max(0.0, p.size + p.sizeDelta * dt);
            p.rotation += p.rotationDelta * dt;
        }
        // Removes the expired before the next step counts the living against the cap, and before
        // anything is drawn. The order of the rest is kept, so younger particles are painted over
        // older ones.
        std::erase_if(alive, [](const Particle& p) { return p.age >= p.life; });
    }

    // The texture tinted by each particle's colour, as the engine's vertex colour does.
    const int n = e.textureSize;
    for (const Particle& p : alive) {
        // Tinting changes pixels in place, so each particle needs its own copy and the shared
        // texture stays white for the next.
        Surface tinted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n));
        {
            // The inner block ends this context before tint() works on the surface's pixels.
            Cairo copy(cairo_create(tinted.get()));
            cairo_set_source_surface(copy.get(), tex, 0, 0);
            cairo_paint(copy.get());
        }
        tint(tinted.get(), std::clamp(p.colour.r, 0.0, 1.0), std::clamp(p.colour.g, 0.0, 1.0),
             std::clamp(p.colour.b, 0.0, 1.0));
        cairo_save(cr);
        // A destination factor of one means light adds up, so overlapping sparkles grow brighter;
        // coins cover what is behind them. The operator is set between save and restore, so later
        // drawing returns to the default.
        cairo_set_operator(cr,
                           e.blendDestination == kGlOne ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        // Subtracting p.y turns the simulation's upward y into the picture's downward y.
        cairo_translate(cr, cx + p.x, cy - p.y);
        cairo_rotate(cr, p.rotation * kPi / 180);
        cairo_scale(cr, p.size / n, p.size / n);
        // Centres the texture on the origin so that it turns and scales about its middle. With the
        // scale above, a 64 pixel texture at size 44 is drawn at 0.6875.
        cairo_set_source_surface(cr, tinted.get(), -n / 2.0, -n / 2.0);
        // Opacity is applied here because tint() handles only red, green and blue.
        cairo_paint_with_alpha(cr, std::clamp(p.colour.a, 0.0, 1.0));
        cairo_restore(cr);
    }
}

// Places the effects side by side, each in a 400 pixel square with its bare texture underneath.
// The two lists must run in parallel, as one index reads both. Cells are not clipped, so a wide
// effect may reach into its neighbour.
Bytes reviewPicture(const std::vector<Emitter>& list, const std::vector<Surface>& textures) {
    constexpr int kCell = 400;
    const int width = kCell * static_cast<int>(list.size());
    // The extra 80 pixels hold the 64 pixel textures with 8 above and below. Three effects give a
    // picture of 1200 by 480.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, kCell + 80));
    Cairo cr(cairo_create(surface.get()));
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, kCell + 80);
    cairo_pattern_add_color_stop_rgb(ground, 0, 0.16, 0.05, 0.22);
    cairo_pattern_add_color_stop_rgb(ground, 1, 0.05, 0.03, 0.10);
    cairo_set_source(cr.get(), ground);
    cairo_paint(cr.get());
    cairo_pattern_destroy(ground);
    for (size_t i = 0; i < list.size(); ++i) {
        const double x = kCell * (static_cast<double>(i) + 0.5);
        const Emitter& e = list[i];
        // The jackpot fountain is seen from below its source, the others around it.
        const double y = e.gravityY < 0 ? kCell * 0.75 : kCell * 0.5;
        // Stops at 0.8 of the shorter of duration and lifespan, while the emitter is still active:
        // 1.12 seconds for the coins, 0.72 for the item sparkle and 0.96 for the city light.
        simulate(cr.get(), e, textures[i].get(), x, y, std::min(e.duration, e.lifespan) * 0.8);
        cairo_set_source_surface(cr.get(), textures[i].get(), x - e.textureSize / 2.0, kCell + 8);
        cairo_paint(cr.get());
    }
    return encodePng(fromCairo(surface.get()));
}

}  // namespace

std::vector<std::string> writeParticles(const std::filesystem::path& resourceDir,
                                        const std::filesystem::path& reviewDir) {
    std::vector<std::string> written;
    const std::vector<Emitter> list = emitters();
    std::vector<Surface> textures;
    for (const Emitter& e : list) {
        // The surfaces are kept after encoding because the review picture draws from them, in the
        // same order as the emitters.
        textures.push_back(texture(e));
        const Bytes png = encodePng(fromCairo(textures.back().get()));
        const std::string textureName = e.name + ".png";
        if (writeResource(resourceDir, "lizi/" + textureName, png)) {
            written.push_back("lizi/" + textureName);
        }
        const std::string name = "lizi/" + e.name + ".plist";
        // Written even if the PNG could not be, since the description carries its own copy of the
        // texture. Each name is added only after its own write succeeds, so the result can hold
        // one of the pair without the other.
        if (writeResource(resourceDir, name, describe(e, textureName, png))) {
            written.push_back(name);
        }
    }
    // Simulated only on request. The outcome is not passed on, as the picture is not a resource.
    if (!reviewDir.empty())
        writeResource(reviewDir, "particles.png", reviewPicture(list, textures));
    return written;
}

}  // namespace artgen
