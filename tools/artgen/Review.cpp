// Review composites of whole pages.
#include "Review.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "Paint.h"

namespace artgen {

namespace {
// The game's default content rect in the 1280 x 768 design.
constexpr double kContentX = 128, kContentY = 0, kContentW = 1024, kContentH = 720;
}  // namespace

// Uses the larger of the two ratios, so one axis shows the whole design and the other is cropped
// evenly. A 1024 x 768 window gives scale 1, a 1024 x 768 view and ox_ = 128; 1280 x 720 gives oy_
// = 24. The surface is sized in design units, not window pixels.
Composer::Composer(const Catalogue& catalogue, Fonts& fonts, int windowW, int windowH)
    : cat_(catalogue), fonts_(fonts) {
    // No-border policy: the design is scaled to cover the window; what overflows is cut.
    const double scale = std::max(windowW / kDesignW, windowH / kDesignH);
    vw_ = windowW / scale;
    vh_ = windowH / scale;
    ox_ = (kDesignW - vw_) / 2;
    oy_ = (kDesignH - vh_) / 2;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(vw_)),
                                          int(std::lround(vh_)));
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
}

Composer::~Composer() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The content rect's edges land on the view's edges: in a 1024 x 768 window x = 128 stays at 128,
// while in a 1280 x 768 one it moves to 0.
Pt Composer::pos(Pt d) const {
    return {ox_ + vw_ * (d.x - kContentX) / kContentW, oy_ + vh_ * (d.y - kContentY) / kContentH};
}

// The exact name wins, so a frame whose own name ends in '1' is never taken for a twin. Only when
// that lookup fails is the last '1' dropped and `trimmed` set.
const Picture* Composer::find(const std::string& name, bool& trimmed) const {
    trimmed = false;
    auto it = cat_.find(name);
    if (it != cat_.end()) return &it->second;
    if (!name.empty() && name.back() == '1') {
        it = cat_.find(name.substr(0, name.size() - 1));
        if (it != cat_.end()) {
            trimmed = true;
            return &it->second;
        }
    }
    return nullptr;
}

Pt Composer::point(const std::string& name) const {
    bool trimmed = false;
    const Picture* p = find(name, trimmed);
    if (!p) return {};
    if (trimmed) return {p->frame.designX(), p->frame.designY()};
    return {p->frame.sourceW / 2, p->frame.sourceH / 2};
}

// An ordinary name goes to the canvas centre, which is also the view's centre because the crop is
// even on both sides.
Pt Composer::placed(const std::string& name) const {
    if (!name.empty() && name.back() == '1') return pos(point(name));
    return {kDesignW / 2, kDesignH / 2};
}

// Adds the unscaled design distance to a, without going through pos(), so the gap between the two
// is the same in every window.
Pt Composer::rel(const std::string& nameA, Pt a, const std::string& nameB) const {
    return a + (point(nameB) - point(nameA));
}

Pt Composer::size(const std::string& name) const {
    bool trimmed = false;
    const Picture* p = find(name, trimmed);
    if (!p) return {};
    if (trimmed) return {double(p->frame.w), double(p->frame.h)};
    return {p->frame.sourceW, p->frame.sourceH};
}

void Composer::put(const std::string& name, Pt at, double scale, double rotationDeg, double alpha) {
    bool trimmed = false;
    const Picture* p = find(name, trimmed);
    if (!p) {
        std::fprintf(stderr, "artgen: review uses unknown frame %s\n", name.c_str());
        return;
    }
    const Frame& f = p->frame;
    // An ordinary frame draws its trimmed picture displaced by the offset inside the
    // untrimmed size; its twin draws the picture alone.
    const double dx = trimmed ? 0 : f.offsetX;
    const double dy = trimmed ? 0 : f.offsetY;
    cairo_save(cr_);
    // Turns the y-up design position into cairo's y-down surface position. The transforms apply to
    // the picture in reverse order: it is centred first, then scaled and rotated about `at`.
    cairo_translate(cr_, at.x - ox_, vh_ - (at.y - oy_));
    cairo_rotate(cr_, rotationDeg * M_PI / 180);
    cairo_scale(cr_, scale, scale);
    cairo_translate(cr_, dx - f.w / 2.0, -dy - f.h / 2.0);
    cairo_set_source_surface(cr_, p->surface.get(), 0, 0);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

Pt Composer::show(const std::string& name) {
    const Pt at = placed(name);
    put(name, at);
    return at;
}

void Composer::label(const std::string& s, Pt at, double size, Rgb colour, double scale,
                     int align) {
    // The game's bitmap fonts are drawn from a bold sans face at 32 and 64 pixels; the same
    // face stands in for them here, so widths match what the game shows.
    TextStyle t;
    t.face = Face::Sans;
    t.size = size * 0.97 * scale;
    t.fill = colour;
    // Light colours get a dark outline and dark ones a white one: pal::gold sums to about 2.05,
    // pal::crimson to about 0.96.
    t.outline = (colour.r + colour.g + colour.b > 1.5) ? rgb(40, 20, 40) : pal::white;
    t.outlineWidth = size / 16 * scale * 0.6;
    t.align = align;
    text(cr_, fonts_, s, at.x - ox_, vh_ - (at.y - oy_), t);
}

void Composer::dim(double alpha) {
    cairo_set_source_rgba(cr_, 0, 0, 0, alpha);
    cairo_paint(cr_);
}

// `origin` is the lower left corner, y up, so the rectangle's top is at origin.y + size.y. The
// saved state stays open until unclip(), so the calls must pair up.
void Composer::clip(Pt origin, Pt size) {
    cairo_save(cr_);
    cairo_rectangle(cr_, origin.x - ox_, vh_ - (origin.y + size.y - oy_), size.x, size.y);
    cairo_clip(cr_);
}

void Composer::unclip() {
    cairo_restore(cr_);
}

void Composer::write(const std::filesystem::path& path) {
    writePng(surface_, path, false);
}

void writeReviews(const std::vector<PageReview>& pages, const Catalogue& catalogue,
                  const std::filesystem::path& dir) {
    const int windows[][2] = {{1280, 768}, {1024, 768}, {1280, 720}};
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    // hardware_concurrency() may return 0, which the clamp raises to one thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // One Fonts per thread, since FreeType faces must not be shared between threads.
            Fonts fonts;
            // The atomic increment hands each page index to exactly one thread.
            for (size_t i = next++; i < pages.size(); i = next++) {
                for (const auto& win : windows) {
                    Composer c(catalogue, fonts, win[0], win[1]);
                    pages[i].compose(c);
                    c.write(dir / (pages[i].name + "-" + std::to_string(win[0]) + "x" +
                                   std::to_string(win[1]) + ".png"));
                }
            }
        });
    }
    // The threads hold references to this function's locals, so they must finish before it
    // returns.
    for (auto& t : pool) t.join();
}

}  // namespace artgen
