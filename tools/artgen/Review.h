// Review composites: each page's pictures put where the page puts them (design positions
// mapped onto the view as the game maps them, relative placements, pictures placed in code),
// drawn for a 1280 x 768, a 1024 x 768 (4:3) and a 1280 x 720 (16:9) window, so a person can
// look at a whole page without running the game.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Atlas.h"
#include "Fonts.h"
#include "Paint.h"

namespace artgen {

struct Pt {
    double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}

using Catalogue = std::map<std::string, Picture>;

// One window's view of a page, with the game's placement rules.
class Composer {
public:
    Composer(const Catalogue& catalogue, Fonts& fonts, int windowW, int windowH);
    ~Composer();
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    // The visible region of the design space.
    Pt viewOrigin() const { return {ox_, oy_}; }
    Pt viewSize() const { return {vw_, vh_}; }
    // A design point mapped from the content rect onto the view (the game's zq_pos).
    Pt pos(Pt design) const;
    Pt posAt(double fx, double fy) const { return {ox_ + fx * vw_, oy_ + fy * vh_}; }
    Pt centre() const { return posAt(0.5, 0.5); }
    // The position a frame name reports: half the untrimmed size, plus the offset for a
    // ".png1" name; (0, 0) for unknown names.
    Pt point(const std::string& name) const;
    // Where a sprite created from a frame stands on its own: the mapped design position of a
    // ".png1" name, the design centre for an ordinary one.
    Pt placed(const std::string& name) const;
    // `nameB` placed relative to `nameA` standing at `a` (the game's zq_a_to_b).
    Pt rel(const std::string& nameA, Pt a, const std::string& nameB) const;
    // Size of the picture a name shows (trimmed for ".png1", untrimmed otherwise).
    Pt size(const std::string& name) const;

    // Draws the picture of `name` with its centre at `at` (page coordinates, y up).
    void put(const std::string& name, Pt at, double scale = 1, double rotationDeg = 0,
             double alpha = 1);
    // put(name, placed(name)) and returns the position.
    Pt show(const std::string& name);
    // A stand-in for a bitmap-font label: text of `size` (32 or 64) centred at `at`.
    // With align -1 `at` is the label's left edge, as pages place labels that grow rightwards.
    void label(const std::string& s, Pt at, double size, Rgb colour, double scale = 1,
               int align = 0);
    void dim(double alpha);
    // Restricts drawing to a rectangle (lower-left corner and size, page coordinates), as a
    // scroll view clips its container; unclip() lifts it.
    void clip(Pt origin, Pt size);
    void unclip();
    void write(const std::filesystem::path& path);

private:
    const Picture* find(const std::string& name, bool& trimmed) const;
    const Catalogue& cat_;
    Fonts& fonts_;
    double ox_, oy_, vw_, vh_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

struct PageReview {
    std::string name;
    std::function<void(Composer&)> compose;
};

// Writes <dir>/<page>-<w>x<h>.png for every page and window, a few pages at a time.
void writeReviews(const std::vector<PageReview>& pages, const Catalogue& catalogue,
                  const std::filesystem::path& dir);

}  // namespace artgen
