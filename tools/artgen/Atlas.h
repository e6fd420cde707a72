// Sprite sheets: the frames of one sheet, how each one's trim data reads, and the writer
// that draws, packs and saves them (PNG texture, property list of sheet format 2 and a
// contact sheet for review).
//
// Trim data. Every frame is drawn at its own size. What the sheet says about the untrimmed
// picture decides how pages can use it:
//   own     - untrimmed = the picture itself, no offset; for pictures that pages place in
//             code by their ordinary name (symbols, icons, tiles, backgrounds);
//   design  - untrimmed = the 1280 x 768 design canvas and the offset of the picture's centre
//             from the canvas centre, so its ".png1" twin carries its design position;
//   both    - untrimmed = twice the design position, no offset: the ".png1" twin carries the
//             design position and the ordinary name still draws centred on its node, for the
//             few pictures that pages use both ways;
//   canvas  - like design on a canvas of another size (the map images' 1500 x 2000).
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fonts.h"

namespace artgen {

inline constexpr double kDesignW = 1280, kDesignH = 768;

using Draw = std::function<void(cairo_t*, Fonts&)>;

struct Frame {
    std::string name;
    int w = 0, h = 0;
    double sourceW = 0, sourceH = 0;
    double offsetX = 0, offsetY = 0;  // y up, as the sheet format has it
    Draw draw;

    // The design position of the picture's centre (what the ".png1" twin reports).
    double designX() const { return sourceW / 2 + offsetX; }
    double designY() const { return sourceH / 2 + offsetY; }
};

Frame own(std::string name, int w, int h, Draw draw);
// (cx, cy): centre on the design canvas, y up.
Frame design(std::string name, int w, int h, double cx, double cy, Draw draw);
Frame both(std::string name, int w, int h, double cx, double cy, Draw draw);
Frame onCanvas(std::string name, int w, int h, double cx, double cy, double canvasW, double canvasH,
               Draw draw);

struct Sheet {
    std::string name;  // e.g. "game/flying.plist"
    std::vector<Frame> frames;
};

// A drawn frame, kept for the review composites.
struct Picture {
    Frame frame;
    std::shared_ptr<cairo_surface_t> surface;
};

struct SheetReport {
    std::string name;
    int width = 0, height = 0;
    size_t frames = 0;
    double seconds = 0;
    std::map<std::string, Picture> pictures;
};

// Draws every frame, packs them and writes <dir>/<sheet>.plist and its PNG. Returns the
// report; throws std::runtime_error when a file cannot be written.
SheetReport writeSheet(const Sheet& sheet, const std::filesystem::path& dir, Fonts& fonts);

// Writes the sheet's contact sheet for review, every picture labelled:
// <dir>/<sheet with '/' as '_'>.png.
void writeContact(const SheetReport& report, const std::filesystem::path& dir, Fonts& fonts);

// Writes an ARGB32 cairo surface as a straight-alpha RGBA PNG. `dither` first quantises the
// channels to 4 bits with an ordered dither, the precision the game's textures keep.
void writePng(cairo_surface_t* surface, const std::filesystem::path& path, bool dither);

}  // namespace artgen
