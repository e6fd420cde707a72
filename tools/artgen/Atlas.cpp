// Drawing, packing and writing sprite sheets.
#include "Atlas.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Paint.h"

namespace artgen {

namespace fs = std::filesystem;

// An untrimmed frame: the source size equals the picture and the offset is zero, so it is placed
// by its own centre.
Frame own(std::string name, int w, int h, Draw draw) {
    return {std::move(name), w, h, double(w), double(h), 0, 0, std::move(draw)};
}

// The frame stands for a whole design canvas of which only a w x h part is drawn. (cx, cy) is the
// picture's centre on that canvas, stored as an offset from the canvas centre.
Frame design(std::string name, int w, int h, double cx, double cy, Draw draw) {
    return {std::move(name), w, h, kDesignW, kDesignH, cx - kDesignW / 2, cy - kDesignH / 2,
            std::move(draw)};
}

// Makes the canvas twice the centre point, so the picture sits in its middle and needs no offset:
// a centre of (100, 50) gives a source size of 200 x 100.
Frame both(std::string name, int w, int h, double cx, double cy, Draw draw) {
    return {std::move(name), w, h, 2 * cx, 2 * cy, 0, 0, std::move(draw)};
}

// Like design() with a canvas of any size. cy counts upwards from the bottom: a 100 x 50 picture
// centred at (300, 100) on a 400 x 300 canvas gets the offset (100, -50).
Frame onCanvas(std::string name, int w, int h, double cx, double cy, double canvasW, double canvasH,
               Draw draw) {
    return {std::move(name), w, h, canvasW, canvasH, cx - canvasW / 2, cy - canvasH / 2,
            std::move(draw)};
}

namespace {

// The frame is borrowed from the sheet, which must outlive the item. The surface is a raw
// reference that writeSheet() later hands to the report; copying a Placed takes no new reference.
struct Placed {
    const Frame* frame;
    cairo_surface_t* surface;
    int x = 0, y = 0;
};

// Shelf packing: frames sorted by height fill rows left to right. Several widths are tried
// and the one with the smallest texture wins (sides up to 2048 preferred). Frames keep at
// least 2 pixels of clear space around them so linear filtering never samples a neighbour,
// and start on multiples of 4 so the 4 x 4 dither of the texture falls on every frame alike:
// a picture that stands in two sheets then gets the same texels in both.
std::pair<int, int> pack(std::vector<Placed>& items) {
    constexpr int pad = 2;
    auto up4 = [](int v) { return (v + 3) / 4 * 4; };
    // Falling heights let the first frame of a row set its height. The stable sort keeps frames of
    // equal height in sheet order, so the same sheet packs the same way each time.
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return a.frame->h > b.frame->h; });
    // Lays the shelves out within `limit` columns; returns the texture size used.
    auto layout = [&](int limit, bool assign) {
        int x = 4, y = 4, rowH = 0, width = 0;
        for (auto& it : items) {
            // A row is never left empty: the limit is at least the widest frame plus 4 + pad, so a
            // frame at x = 4 always fits.
            if (x + it.frame->w + pad > limit) {
                x = 4;
                y = up4(y + rowH + pad);
                rowH = 0;
            }
            if (assign) {
                it.x = x;
                it.y = y;
            }
            // The width really used can be less than the limit. A frame 30 wide at x = 4 ends at
            // 34, uses 36 with its padding, and the next one starts at 36.
            width = std::max(width, x + it.frame->w + pad);
            x = up4(x + it.frame->w + pad);
            rowH = std::max(rowH, it.frame->h);
        }
        return std::pair<int, int>{up4(width), y + rowH + pad};
    };
    double area = 0;
    int maxW = 0;
    for (const auto& it : items) {
        area += double(it.frame->w + pad) * (it.frame->h + pad);
        maxW = std::max(maxW, it.frame->w + 4 + pad);
    }
    // The range of widths follows the side of a square with the padded area: for 1,000,000 pixels
    // it runs from 800 to 2200 in steps of 35, unless a wider frame raises the start.
    const int from = std::max(maxW, int(std::sqrt(area) * 0.8));
    const int to = std::max(from, int(std::sqrt(area) * 2.2));
    int bestLimit = from;
    double bestCost = 0;
    for (int step = 0; step <= 40; ++step) {
        const int limit = from + ((to - from) * step) / 40;
        const auto [w, h] = layout(limit, false);
        // Smallest area wins, but a side over 2048 (the size every GL ES 2 device takes)
        // counts as if the texture were twice as big, and one over 4096 eight times.
        const int side = std::max(w, h);
        // A 2100 x 1000 texture counts as 4.2 million and loses to one of 2000 x 2000, which
        // counts as 4 million.
        const double cost = double(w) * h * (side > 4096 ? 8 : side > 2048 ? 2 : 1);
        // The first step sets the cost to beat; on a tie the narrower limit stays.
        if (step == 0 || cost < bestCost) {
            bestLimit = limit;
            bestCost = cost;
        }
    }
    // The trials only measured; this pass stores the positions.
    return layout(bestLimit, true);
}

// Prints whole values without a decimal point and halves as they are (64, 12.5). Values next to
// zero become plain 0, which also avoids "-0".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

// Goes over the input once, so the ampersand of an entity it has just written is not escaped
// again.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Sorts pointers by name, so the entries do not follow the packing order and the items themselves
// stay in place.
std::string plistText(const std::vector<Placed>& items, int w, int h, const std::string& png) {
    std::vector<const Placed*> sorted;
    for (const auto& it : items) sorted.push_back(&it);
    std::sort(sorted.begin(), sorted.end(),
              [](const Placed* a, const Placed* b) { return a->frame->name < b->frame->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const Placed* p : sorted) {
        const Frame& f = *p->frame;
        // Turns the offset from the centre, y up, into the picture's top left corner in the
        // source, y down. The 100 x 50 picture with offset (100, -50) on 400 x 300 starts at (250,
        // 175). Dividing by 2.0 keeps the half pixel of odd sizes.
        const double colorX = f.sourceW / 2 + f.offsetX - f.w / 2.0;
        const double colorY = f.sourceH / 2 - f.offsetY - f.h / 2.0;
        o << "\t\t<key>" << xmlEscape(f.name) << "</key>\n\t\t<dict>\n"
          << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << p->x << "," << p->y << "},{" << f.w
          << "," << f.h << "}}</string>\n"
          << "\t\t\t<key>offset</key>\n\t\t\t<string>{" << num(f.offsetX) << "," << num(f.offsetY)
          << "}</string>\n"
          << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
          << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{" << num(colorX) << ","
          << num(colorY) << "},{" << f.w << "," << f.h << "}}</string>\n"
          << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << num(f.sourceW) << ","
          << num(f.sourceH) << "}</string>\n\t\t</dict>\n";
    }
    o << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
         "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
         "\t\t<key>realTextureFileName</key>\n\t\t<string>"
      << png << "</string>\n\t\t<key>size</key>\n\t\t<string>{" << w << "," << h
      << "}</string>\n\t\t<key>textureFileName</key>\n\t\t<string>" << png
      << "</string>\n\t</dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace

// Draws the report's pictures, which still hold their surfaces, as a captioned grid. The sheet's
// path is flattened into one file name: "a/b.plist" becomes "a_b.png". The report must hold at
// least one picture, because the row count is divided by the columns.
void writeContact(const SheetReport& report, const fs::path& dir, Fonts& fonts) {
    std::string file = report.name;
    std::replace(file.begin(), file.end(), '/', '_');
    const fs::path path = dir / fs::path(file).replace_extension(".png");
    const int n = int(report.pictures.size());
    // Sheets of one or two big pictures get big cells.
    const int cols = std::min(6, n), cell = n <= 2 ? 640 : 200, pic = cell - 32;
    const int rows = (n + cols - 1) / cols;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * cell + 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    // A checkerboard of 16-pixel squares shows where pictures are transparent. Odd rows start one
    // square further right, and all squares are gathered in one path for a single fill.
    for (int y = 0; y < rows * cell + 40; y += 16) {
        for (int x = (y / 16) % 2 * 16; x < cols * cell; x += 32) {
            cairo_rectangle(cr, x, y, 16, 16);
        }
    }
    cairo_set_source_rgb(cr, 0.22, 0.22, 0.27);
    cairo_fill(cr);
    TextStyle title = whiteText(26, 2);
    title.face = Face::Sans;
    text(cr, fonts,
         report.name + "  " + std::to_string(report.width) + " x " + std::to_string(report.height),
         cols * cell / 2.0, 20, title);
    int i = 0;
    for (const auto& [name, p] : report.pictures) {
        const int cx = (i % cols) * cell, cy = (i / cols) * cell + 40;
        // Shrinks to fit but never enlarges: in a 200-pixel cell, whose picture area is 168, a 400
        // x 100 picture is scaled by 0.42 to 168 x 42.
        const double k = std::min(1.0, std::min(double(pic) / p.frame.w, double(pic) / p.frame.h));
        // The move comes before the scale, so it is in page pixels; the restore keeps both away
        // from the caption and the next cell.
        cairo_save(cr);
        cairo_translate(cr, cx + (cell - p.frame.w * k) / 2, cy + 4 + (pic - p.frame.h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, p.surface.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle t = whiteText(15, 1.5);
        t.face = Face::Sans;
        t.maxWidth = cell - 8;
        text(cr, fonts, name + " " + std::to_string(p.frame.w) + "x" + std::to_string(p.frame.h),
             cx + cell / 2.0, cy + pic + 16, t);
        ++i;
    }
    cairo_destroy(cr);
    writePng(s, path, false);
    cairo_surface_destroy(s);
}

// Converts cairo's premultiplied pixels to the straight RGBA of PNG in a buffer of its own, so the
// surface keeps its undithered shades. Throws if the file cannot be written.
void writePng(cairo_surface_t* surface, const fs::path& path, bool dither) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // 4 x 4 Bayer matrix, thresholds centred on zero, in units of one 4-bit step (17).
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which cairo chooses and which may exceed w * 4; the output
        // buffer has no such gap.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t px = row[x];
            const unsigned a = px >> 24;
            unsigned c[4] = {(px >> 16) & 255, (px >> 8) & 255, px & 255, a};
            // Undoes the premultiplication with rounding: 64 at alpha 128 gives (64 * 255 + 64) /
            // 128 = 128. Alpha 0 would divide by zero and alpha 255 changes nothing.
            if (a != 0 && a != 255) {
                for (int k = 0; k < 3; ++k) c[k] = std::min(255u, (c[k] * 255 + a / 2) / a);
            }
            if (dither) {
                // t lies between 1/32 and 31/32, so multiples of 17, 0 and 255 among them, stay as
                // they are. A value of 100 is 5.88 steps: 14 of the 16 cells raise it to 102 and
                // two lower it to 85. Alpha is dithered too.
                const double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
                for (unsigned& v : c) {
                    const double q = std::floor(v / 17.0 + t);
                    v = unsigned(std::clamp(q, 0.0, 15.0)) * 17;
                }
            }
            // Dithering can bring a faint alpha down to 0; clearing the colour gives all fully
            // transparent pixels the same bytes.
            if (c[3] == 0) c[0] = c[1] = c[2] = 0;
            unsigned char* o = &rgba[(size_t(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>(c[k]);
        }
    }
    fs::create_directories(path.parent_path());
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any call below also
    // ends here, where the encoder and the file are released before the throw. The null checks
    // come first because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        throw std::runtime_error("PNG encoder failed on " + path.string());
    }
    png_init_io(png, fp);
    // Level 6 with the adaptive filters: the sheets are 10 % smaller than at level 4 and
    // inflate a quarter faster, which the game's start waits for, for about a second more of the
    // generator's time.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rgba[size_t(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    if (std::fclose(fp) != 0) throw std::runtime_error("cannot write " + path.string());
}

// Draws each frame on a surface of its own, packs them, copies them into one texture and writes
// the PNG and then the plist. The items point into sheet.frames; the report gets copies and can
// outlive the sheet.
SheetReport writeSheet(const Sheet& sheet, const fs::path& dir, Fonts& fonts) {
    const auto start = std::chrono::steady_clock::now();
    SheetReport report;
    report.name = sheet.name;
    std::vector<Placed> items;
    for (const Frame& f : sheet.frames) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.w, f.h);
        cairo_t* cr = cairo_create(s);
        if (f.draw) f.draw(cr, fonts);
        // A drawing error is only printed; the sheet is still written with whatever the frame
        // holds.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: drawing %s: %s\n", f.name.c_str(),
                         cairo_status_to_string(cairo_status(cr)));
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        items.push_back({&f, s});
    }
    const auto [w, h] = pack(items);
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(atlas);
    // SOURCE copies pixels, alpha included, instead of blending. The rectangle confines each copy
    // to its frame's place; a full paint would clear the frames already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Placed& it : items) {
        cairo_set_source_surface(cr, it.surface, it.x, it.y);
        cairo_rectangle(cr, it.x, it.y, it.frame->w, it.frame->h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const fs::path plistPath = dir / sheet.name;
    fs::path pngPath = plistPath;
    pngPath.replace_extension(".png");
    writePng(atlas, pngPath, true);
    cairo_surface_destroy(atlas);
    writeText(plistPath, plistText(items, w, h, pngPath.filename().string()));
    report.width = w;
    report.height = h;
    report.frames = items.size();
    for (const Placed& it : items) {
        // The report takes over each surface and destroys it with the last Picture that shares it.
        // If two frames have the same name, the later item replaces the earlier, while
        // report.frames still counts both.
        report.pictures[it.frame->name] =
            Picture{*it.frame, std::shared_ptr<cairo_surface_t>(it.surface, cairo_surface_destroy)};
    }
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace artgen
