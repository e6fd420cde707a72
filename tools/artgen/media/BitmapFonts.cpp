// The game's bitmap fonts and the label TTF.
//
// Both bitmap fonts are cut from DejaVu Sans Bold. Every glyph is white with a baked dark
// outline and a soft drop shadow, so a label tinted any colour (white, yellow, red, pink, green,
// even black) stays readable over light plates and dark boards alike. The outline is dark on
// purpose: tinting multiplies it and it stays dark whatever the colour. Glyph outlines are read
// with FreeType without hinting and drawn with cairo, so the pages are identical on every run.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "Media.h"
#include "MediaFiles.h"

namespace artgen {

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// One bitmap font: its line height in pixels sets everything else.
struct FontStyle {
    std::string name;  // file stem under font/
    int lineHeight;
    int pageWidth;
};

// Half the stroke drawn around each glyph, in pixels. A label tinted black (the balance on its
// light plate) shows face, outline and shadow as one silhouette: a thicker stroke closes the
// counters of 0, 6, 8 and 9 and melts 8 into 9.
double outlineWidth(const FontStyle& style) {
    return style.lineHeight * 0.03;
}

struct Glyph {
    int id = 0;
    // Rectangle in the page and placement relative to the pen (top of the line, left).
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BitmapFont {
    FontStyle style;
    int base = 0;
    std::vector<Glyph> glyphs;  // by id, kFirstChar first
    cairo_surface_t* page = nullptr;
};

// Looks up a face by fontconfig pattern and refuses a fallback to some other family, which
// would silently change every page. A private configuration leaves the process's default one
// alone and is freed whole afterwards.
std::optional<std::string> findFontFile(const char* pattern, const char* family) {
    std::optional<std::string> file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (config == nullptr || query == nullptr) {
        if (query != nullptr) FcPatternDestroy(query);
        if (config != nullptr) FcConfigDestroy(config);
        std::fprintf(stderr, "artgen: fontconfig is not usable\n");
        return file;
    }
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &result);
    FcChar8* path = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(matchedFamily)) == family) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(query);
    FcConfigDestroy(config);
    if (!file) std::fprintf(stderr, "artgen: font \"%s\" is not installed\n", pattern);
    return file;
}

// FreeType outlines are in 26.6 fixed point with y up; the cairo path is in pixels, y down,
// relative to the pen on the baseline.
struct PathSink {
    cairo_t* cr;
    FT_Vector last;
};

double px(FT_Pos v) {
    return static_cast<double>(v) / 64.0;
}

int moveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    cairo_close_path(sink->cr);
    cairo_move_to(sink->cr, px(to->x), -px(to->y));
    sink->last = *to;
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    cairo_line_to(sink->cr, px(to->x), -px(to->y));
    sink->last = *to;
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    const double x0 = px(sink->last.x), y0 = px(sink->last.y);
    const double cx = px(control->x), cy = px(control->y);
    const double x3 = px(to->x), y3 = px(to->y);
    cairo_curve_to(sink->cr, x0 + 2.0 / 3.0 * (cx - x0), -(y0 + 2.0 / 3.0 * (cy - y0)),
                   x3 + 2.0 / 3.0 * (cx - x3), -(y3 + 2.0 / 3.0 * (cy - y3)), x3, -y3);
    sink->last = *to;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<PathSink*>(user);
    cairo_curve_to(sink->cr, px(c1->x), -px(c1->y), px(c2->x), -px(c2->y), px(to->x), -px(to->y));
    sink->last = *to;
    return 0;
}

void appendOutline(cairo_t* cr, FT_Outline* outline) {
    static const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    PathSink sink{cr, {0, 0}};
    cairo_new_path(cr);
    FT_Outline_Decompose(outline, &funcs, &sink);
    cairo_close_path(cr);
}

// Three box blurs approximate a gaussian; integer arithmetic keeps it exact across runs.
void blurAlpha(std::vector<int>& a, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<int> tmp(a.size());
    const int span = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < w) ? a[y * w + x] : 0;
            for (int x = 0; x < w; ++x) {
                tmp[y * w + x] = sum / span;
                const int in = x + radius + 1, out = x - radius;
                sum += (in < w ? a[y * w + in] : 0) - (out >= 0 ? a[y * w + out] : 0);
            }
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += (y >= 0 && y < h) ? tmp[y * w + x] : 0;
            for (int y = 0; y < h; ++y) {
                a[y * w + x] = sum / span;
                const int in = y + radius + 1, out = y - radius;
                sum += (in < h ? tmp[in * w + x] : 0) - (out >= 0 ? tmp[out * w + x] : 0);
            }
        }
    }
}

// One glyph drawn in its own cell, trimmed to its visible pixels.
struct GlyphImage {
    Glyph glyph;
    Surface cell;  // null for glyphs without ink (the space)
};

GlyphImage renderGlyph(FT_Face face, int id, const FontStyle& style, int base, double capHeight) {
    GlyphImage image;
    image.glyph.id = id;
    const double size = style.lineHeight;
    const double outline = outlineWidth(style);
    const double shadowDx = size * 0.02, shadowDy = size * 0.035;
    const int blur = std::max(1, static_cast<int>(std::lround(size * 0.03)));

    if (FT_Load_Char(face, static_cast<FT_ULong>(id), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
        0) {
        return image;
    }
    FT_GlyphSlot slot = face->glyph;
    // The outline widens every glyph on both sides, and the shadow reaches right: the pen
    // moves on by both and a little air, so that neighbours do not touch even tinted black.
    image.glyph.xadvance = static_cast<int>(std::lround(
        static_cast<double>(slot->linearHoriAdvance) / 65536.0 + 2 * outline + shadowDx));
    if (slot->outline.n_points == 0) return image;

    FT_BBox box;
    FT_Outline_Get_BBox(&slot->outline, &box);
    const int pad = static_cast<int>(std::ceil(outline + 3 * blur + shadowDy)) + 1;
    const int left = static_cast<int>(std::floor(px(box.xMin))) - pad;
    const int top = static_cast<int>(std::floor(-px(box.yMax))) - pad;
    const int w = static_cast<int>(std::ceil(px(box.xMax))) + pad - left;
    const int h = static_cast<int>(std::ceil(-px(box.yMin))) + pad - top;

    // Silhouette of glyph plus outline, as a mask for the outline and the shadow.
    Surface shape(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    {
        Cairo cr(cairo_create(shape.get()));
        cairo_translate(cr.get(), -left, -top);
        appendOutline(cr.get(), &slot->outline);
        cairo_set_line_width(cr.get(), 2 * outline);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr.get());
        cairo_stroke(cr.get());
    }
    cairo_surface_flush(shape.get());
    const int shapeStride = cairo_image_surface_get_stride(shape.get());
    std::vector<int> shadow(static_cast<size_t>(w) * h);
    const unsigned char* shapeData = cairo_image_surface_get_data(shape.get());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) shadow[y * w + x] = shapeData[y * shapeStride + x];
    }
    blurAlpha(shadow, w, h, blur);
    Surface shadowMask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    {
        unsigned char* data = cairo_image_surface_get_data(shadowMask.get());
        const int stride = cairo_image_surface_get_stride(shadowMask.get());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                data[y * stride + x] = static_cast<unsigned char>(shadow[y * w + x]);
            }
        }
        cairo_surface_mark_dirty(shadowMask.get());
    }

    Surface cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
        Cairo cr(cairo_create(cell.get()));
        // Light enough that under a black tint it stays a halo, not a part of the digit.
        cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.35);
        cairo_mask_surface(cr.get(), shadowMask.get(), shadowDx, shadowDy);
        cairo_set_source_rgb(cr.get(), 20 / 255.0, 14 / 255.0, 30 / 255.0);
        cairo_mask_surface(cr.get(), shape.get(), 0, 0);
        // The face: white at cap height shading to a light grey at the baseline, the same band
        // for every glyph so that a line of text shades evenly.
        cairo_translate(cr.get(), -left, -top);
        appendOutline(cr.get(), &slot->outline);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, -capHeight, 0, 0);
        cairo_pattern_add_color_stop_rgb(shade, 0.0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(shade, 0.45, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.80, 0.80, 0.84);
        cairo_set_source(cr.get(), shade);
        cairo_fill(cr.get());
        cairo_pattern_destroy(shade);
    }
    cairo_surface_flush(cell.get());

    // Trim to the pixels that show.
    const auto* data = cairo_image_surface_get_data(cell.get());
    const int stride = cairo_image_surface_get_stride(cell.get());
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return image;
    image.glyph.width = x1 - x0 + 1;
    image.glyph.height = y1 - y0 + 1;
    image.glyph.xoffset = left + x0;
    image.glyph.yoffset = base + top + y0;
    image.cell.reset(cairo_surface_create_for_rectangle(cell.get(), x0, y0, image.glyph.width,
                                                        image.glyph.height));
    return image;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

std::optional<BitmapFont> buildFont(FT_Face face, const FontStyle& style) {
    BitmapFont font;
    font.style = style;
    // The em is sized so that ascender and descender fill the line, as bitmap font tools do.
    const double ascender = static_cast<double>(face->ascender) / face->units_per_EM;
    const double descender = -static_cast<double>(face->descender) / face->units_per_EM;
    const double em = style.lineHeight / (ascender + descender);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0) {
        return std::nullopt;
    }
    font.base = static_cast<int>(std::lround(ascender * em));
    double capHeight = 0.73 * em;
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING) == 0) {
        FT_BBox box;
        FT_Outline_Get_BBox(&face->glyph->outline, &box);
        capHeight = px(box.yMax);
    }

    std::vector<GlyphImage> images;
    for (int id = kFirstChar; id <= kLastChar; ++id) {
        images.push_back(renderGlyph(face, id, style, font.base, capHeight));
    }

    // Shelf packing, tallest first; two pixels apart so filtering never bleeds between glyphs.
    constexpr int kGap = 2;
    std::vector<GlyphImage*> order;
    for (auto& image : images) order.push_back(&image);
    std::stable_sort(order.begin(), order.end(), [](const GlyphImage* a, const GlyphImage* b) {
        return a->glyph.height > b->glyph.height;
    });
    int penX = kGap, penY = kGap, shelf = 0;
    for (GlyphImage* image : order) {
        if (!image->cell) continue;
        if (penX + image->glyph.width + kGap > style.pageWidth) {
            penX = kGap;
            penY += shelf + kGap;
            shelf = 0;
        }
        image->glyph.x = penX;
        image->glyph.y = penY;
        penX += image->glyph.width + kGap;
        shelf = std::max(shelf, image->glyph.height);
    }
    const int pageHeight = nextPowerOfTwo(penY + shelf + kGap);

    font.page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, style.pageWidth, pageHeight);
    Cairo cr(cairo_create(font.page));
    for (auto& image : images) {
        if (image.cell) {
            cairo_set_source_surface(cr.get(), image.cell.get(), image.glyph.x, image.glyph.y);
            cairo_paint(cr.get());
        }
        font.glyphs.push_back(image.glyph);
    }
    return font;
}

std::string describe(const BitmapFont& font) {
    const int pageWidth = cairo_image_surface_get_width(font.page);
    const int pageHeight = cairo_image_surface_get_height(font.page);
    char line[256];
    std::string text;
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=%ld\n",
                  font.style.name.c_str(), font.style.lineHeight,
                  std::lround(outlineWidth(font.style)));
    text += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  font.style.lineHeight, font.base, pageWidth, pageHeight);
    text += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s.png\"\n", font.style.name.c_str());
    text += line;
    std::snprintf(line, sizeof line, "chars count=%zu\n", font.glyphs.size());
    text += line;
    for (const Glyph& g : font.glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d "
                      "xadvance=%d page=0 chnl=15\n",
                      g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance);
        text += line;
    }
    return text;
}

// Draws text with the font's page tinted by colour, the way a label does: the page colour is
// multiplied by the tint. Returns the pen advance.
int drawText(cairo_t* cr, const BitmapFont& font, const std::string& text, double x, double y,
             double scale, const uint8_t tint3[3]) {
    const int w = cairo_image_surface_get_width(font.page);
    const int h = cairo_image_surface_get_height(font.page);
    Surface tinted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
        Cairo copy(cairo_create(tinted.get()));
        cairo_set_source_surface(copy.get(), font.page, 0, 0);
        cairo_paint(copy.get());
    }
    tint(tinted.get(), tint3[0] / 255.0, tint3[1] / 255.0, tint3[2] / 255.0);

    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    int pen = 0;
    for (unsigned char ch : text) {
        if (ch < kFirstChar || ch > kLastChar) continue;
        const Glyph& g = font.glyphs[ch - kFirstChar];
        if (g.width > 0) {
            cairo_set_source_surface(cr, tinted.get(), pen + g.xoffset - g.x, g.yoffset - g.y);
            cairo_rectangle(cr, pen + g.xoffset, g.yoffset, g.width, g.height);
            cairo_fill(cr);
        }
        pen += g.xadvance;
    }
    cairo_restore(cr);
    return static_cast<int>(pen * scale);
}

// A sample line of each font in the label colours the pages use, on a light and a dark ground.
Bytes reviewPicture(const std::vector<BitmapFont>& fonts) {
    static constexpr uint8_t kTints[][3] = {{255, 255, 255}, {255, 255, 0}, {255, 0, 0},
                                            {254, 1, 233},   {100, 255, 0}, {0, 0, 0}};
    const std::string sample = "0123456789 COINS x3 JACKPOT";
    constexpr int kWidth = 1200, kBandHeight = 440;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, 2 * kBandHeight));
    Cairo cr(cairo_create(surface.get()));
    const double grounds[2][3] = {{0.96, 0.91, 0.80}, {0.09, 0.10, 0.22}};
    for (int band = 0; band < 2; ++band) {
        cairo_set_source_rgb(cr.get(), grounds[band][0], grounds[band][1], grounds[band][2]);
        cairo_rectangle(cr.get(), 0, band * kBandHeight, kWidth, kBandHeight);
        cairo_fill(cr.get());
        double y = band * kBandHeight + 12;
        for (size_t t = 0; t < std::size(kTints); ++t) {
            drawText(cr.get(), fonts[0], sample, 16, y, 1.0, kTints[t]);
            drawText(cr.get(), fonts[1], sample, 600, y, 0.5, kTints[t]);
            y += fonts[0].style.lineHeight + 4;
        }
        for (size_t t = 0; t < 3; ++t) {
            drawText(cr.get(), fonts[1], sample, 16, y, 1.0, kTints[t * 2]);
            y += fonts[1].style.lineHeight + 4;
        }
    }
    return encodePng(fromCairo(surface.get()));
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes;
    if (in) {
        bytes.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::vector<std::string> writeFonts(const std::filesystem::path& resourceDir,
                                    const std::filesystem::path& reviewDir) {
    std::vector<std::string> written;
    auto record = [&](const std::string& name, bool ok) {
        if (ok) written.push_back(name);
    };

    const auto boldFile = findFontFile("DejaVu Sans:style=Bold", "DejaVu Sans");
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (boldFile && FT_Init_FreeType(&library) == 0 &&
        FT_New_Face(library, boldFile->c_str(), 0, &face) == 0) {
        std::vector<BitmapFont> fonts;
        for (const FontStyle& style :
             {FontStyle{"Dfpopw5-32", 32, 256}, FontStyle{"Dfpopw5-64", 64, 512}}) {
            if (auto font = buildFont(face, style)) fonts.push_back(std::move(*font));
        }
        for (const BitmapFont& font : fonts) {
            const std::string stem = "font/" + font.style.name;
            // The page goes first: a description without its page would be a broken font.
            if (writeResource(resourceDir, stem + ".png", encodePng(fromCairo(font.page)))) {
                written.push_back(stem + ".png");
                record(stem + ".fnt", writeResource(resourceDir, stem + ".fnt", describe(font)));
            }
        }
        if (fonts.size() == 2 && !reviewDir.empty()) {
            writeResource(reviewDir, "fonts.png", reviewPicture(fonts));
        }
        for (BitmapFont& font : fonts) cairo_surface_destroy(font.page);
    } else if (boldFile) {
        std::fprintf(stderr, "artgen: cannot open %s\n", boldFile->c_str());
    }
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);

    // Text labels ask for "Arial"; the engine finds it as fonts/Arial.ttf. DejaVu Sans is the
    // free face closest to it, shipped unmodified with its licence.
    const auto labelFile = findFontFile("DejaVu Sans:style=Book", "DejaVu Sans");
    if (labelFile) {
        if (auto bytes = readFile(*labelFile)) {
            record("fonts/Arial.ttf", writeResource(resourceDir, "fonts/Arial.ttf", *bytes));
        }
        if (auto licence = readFile("/usr/share/doc/fonts-dejavu-core/copyright")) {
            record("fonts/DejaVu-LICENSE.txt",
                   writeResource(resourceDir, "fonts/DejaVu-LICENSE.txt", *licence));
        }
    }
    return written;
}

}  // namespace artgen
