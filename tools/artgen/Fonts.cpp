// Font lookup and emoji rasterising for the generator.
#include "Fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>

namespace artgen {

namespace {

// fontconfig's configuration is process-wide; lookups from the sheet threads are serialised.
std::mutex g_fontconfigMutex;

// Gives the fontconfig pattern for each face, all in bold. The last return serves only values
// outside the enumeration.
const char* patternFor(Face f) {
    switch (f) {
        case Face::Display:
            return "Bebas Neue:style=Bold";
        case Face::Sans:
            return "DejaVu Sans:style=Bold";
        case Face::Serif:
            return "DejaVu Serif:style=Bold";
    }
    return "DejaVu Sans";
}

}  // namespace

// Returns the path of the closest installed font, which may belong to another family than the one
// asked for, or an empty string when nothing could be matched.
std::string Fonts::fileFor(const std::string& pattern) {
    std::lock_guard<std::mutex> lock(g_fontconfigMutex);
    std::string result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return result;
    // Both substitutions must precede the match: fontconfig expects the configuration's rules and
    // the default values to be filled in first.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The file string belongs to the match, so it is copied into the result before the match
        // is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            result = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}

// Opens the fonts once, so that face() and emoji() later only look things up or render. A missing
// font is reported and skipped, not treated as fatal.
Fonts::Fonts() {
    if (FT_Init_FreeType(&library_) != 0) {
        std::fprintf(stderr, "artgen: FreeType did not start; text uses cairo's own face\n");
        library_ = nullptr;
        return;
    }
    for (Face f : {Face::Display, Face::Sans, Face::Serif}) {
        const std::string file = fileFor(patternFor(f));
        FT_Face ft = nullptr;
        if (file.empty() || FT_New_Face(library_, file.c_str(), 0, &ft) != 0) {
            std::fprintf(stderr, "artgen: no font for \"%s\"\n", patternFor(f));
            continue;
        }
        ftFaces_[f] = ft;
        // The cairo face refers to the FreeType face without owning it, so the latter has to stay
        // open as long as cairo may use it.
        faces_[f] = cairo_ft_font_face_create_for_ft_face(ft, 0);
    }
    const std::string emojiFile = fileFor("Noto Color Emoji");
    // Fontconfig offers a substitute when the emoji font is absent, so the path itself is checked
    // for the word before the file is opened.
    if (emojiFile.find("Emoji") == std::string::npos ||
        FT_New_Face(library_, emojiFile.c_str(), 0, &emojiFace_) != 0) {
        std::fprintf(stderr, "artgen: no colour emoji font; icons are drawn without it\n");
        emojiFace_ = nullptr;
    } else if (emojiFace_->num_fixed_sizes > 0) {
        // A bitmap font has fixed sizes instead of free scaling, and one must be selected before
        // glyphs can load; the first is taken.
        FT_Select_Size(emojiFace_, 0);
    }
}

Fonts::~Fonts() {
    // Code points without a picture are stored as null, which cairo's destroy function accepts.
    for (auto& [cp, s] : emojis_) cairo_surface_destroy(s);
    for (auto& [f, face] : faces_) cairo_font_face_destroy(face);
    // The FreeType faces stay open: cairo's font caches may still hold the faces made from
    // them until the process ends, and the generator is a short-lived program.
}

// Falls back from the requested face to Sans, then to a cairo toy face created on first need and
// kept for the whole run. The caller gets a borrowed pointer and must not destroy it.
cairo_font_face_t* Fonts::face(Face f) const {
    auto it = faces_.find(f);
    if (it != faces_.end()) return it->second;
    it = faces_.find(Face::Sans);
    if (it != faces_.end()) return it->second;
    static cairo_font_face_t* fallback =
        cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    return fallback;
}

// Returns a cached surface owned by this object, or null when the code point has no colour
// picture, so callers must test for that.
cairo_surface_t* Fonts::emoji(uint32_t codePoint) {
    auto it = emojis_.find(codePoint);
    if (it != emojis_.end()) return it->second;
    cairo_surface_t* surface = nullptr;
    if (emojiFace_) {
        const FT_UInt glyph = FT_Get_Char_Index(emojiFace_, codePoint);
        // Glyph index 0 means the font lacks the character; without this test its placeholder
        // glyph would be drawn.
        if (glyph != 0 && FT_Load_Glyph(emojiFace_, glyph, FT_LOAD_COLOR) == 0 &&
            FT_Render_Glyph(emojiFace_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = emojiFace_->glyph->bitmap;
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA && bm.width > 0 && bm.rows > 0) {
                const int w = static_cast<int>(bm.width);
                const int h = static_cast<int>(bm.rows);
                surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
                cairo_surface_flush(surface);
                unsigned char* dst = cairo_image_surface_get_data(surface);
                const int stride = cairo_image_surface_get_stride(surface);
                for (int y = 0; y < h; ++y) {
                    // The bitmap sits in the glyph slot that the next load reuses, so its pixels
                    // are copied out. Rows go one at a time because pitch and stride may differ.
                    const unsigned char* src = bm.buffer + y * bm.pitch;
                    // FreeType's BGRA is premultiplied, as cairo's ARGB32 is in memory.
                    std::copy(src, src + w * 4, dst + y * stride);
                }
                // Tells cairo that the pixels were changed behind its back.
                cairo_surface_mark_dirty(surface);
            }
        }
    }
    // Failures are stored too, so a missing emoji is not looked up again.
    emojis_[codePoint] = surface;
    return surface;
}

}  // namespace artgen
