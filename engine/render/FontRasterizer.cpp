// FreeType text rendering and fontconfig font lookup.
#include "engine/render/FontRasterizer.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Text goes from UTF-8 to code points, along a pen that measures it, and into an RGBA image whose
// alpha holds the glyph coverage. A font name is resolved to a file path, and the path to a face
// that stays open and is shared by later calls. The pixel size is state of that shared face, so
// render() and wrap() set it through openSized() before they measure, while covers() reads only
// the character map and needs no size. The faces are shared without a lock, so calls must not
// overlap across threads.
constexpr const char* kTag = "font";
constexpr const char* kFallbackFamily = "DejaVu Sans";

// The FreeType library and the faces opened so far, closed at exit.
struct Faces {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> byPath;

    Faces() {
        // A failed start leaves the library null, and open() then returns null for every path
        // instead of calling FreeType.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~Faces() {
        // Faces belong to the library, so they are closed before it is.
        for (auto& [path, face] : byPath) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face open(const std::string& path) {
        if (!library || path.empty()) return nullptr;
        if (auto it = byPath.find(path); it != byPath.end()) return it->second;
        FT_Face face = nullptr;
        // Only faces that open are stored, so a path that fails is tried again on the next
        // request.
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
        byPath[path] = face;
        return face;
    }
};

Faces& faces() {
    // Built on first use, so FreeType does not start until some text is needed.
    static Faces f;
    return f;
}

#ifdef __EMSCRIPTEN__
// The browser has no font configuration: every family is the one font the game ships for its
// labels (DejaVu Sans).
std::string matchFamily(const std::string&) {
    return FileUtils::instance().fullPathForFilename("fonts/Arial.ttf");
}
#else
// fontconfig's configuration, loaded on first use and released at exit.
struct Fontconfig {
    bool ok = FcInit() == FcTrue;
    ~Fontconfig() {
        if (ok) FcFini();
    }
};

std::string matchFamily(const std::string& family) {
    static Fontconfig fontconfig;
    std::string result;
    if (!fontconfig.ok) return result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return result;
    // fontconfig expects both substitutions before a match: the first applies the configuration's
    // rules and aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &status)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The file string belongs to the matched pattern, so it is copied before the pattern
            // is destroyed.
            result = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}
#endif

bool looksLikeFontFile(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    // Only the part after the last dot counts, in any letter case: "Title.TTF" is a file, while
    // "Arial" has no dot and is taken as a family.
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

}  // namespace

std::vector<uint32_t> FontRasterizer::codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the number of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Anything else, such as a stray continuation byte, gives
        // -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test catches a sequence cut off by the end of the text, so the loop below
        // never reads past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. For C3 A9, 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character that starts
        // right behind it is still decoded.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string FontRasterizer::resolveFont(const std::string& fontName) {
    if (looksLikeFontFile(fontName)) {
        // A file that is not found does not end the search: its name goes on to matchFamily()
        // below, as a family name would.
        const std::string full = FileUtils::instance().fullPathForFilename(fontName);
        if (!full.empty()) return full;
    } else if (!fontName.empty()) {
        // The game ships the faces it names, so its text looks the same on every machine.
        const std::string shipped =
            FileUtils::instance().fullPathForFilename("fonts/" + fontName + ".ttf");
        if (!shipped.empty()) return shipped;
    }
    std::string file = matchFamily(fontName.empty() ? kFallbackFamily : fontName);
    // Reached when the first match gave no path; the result can still be empty, which the callers
    // meet as a face that does not open.
    if (file.empty()) file = matchFamily(kFallbackFamily);
    return file;
}

namespace {

// The face of a font name at a pixel size; null (logged) when none opens or the size is bad.
FT_Face openSized(const std::string& fontName, float pixelSize) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(pixelSize > 0.f)) {
        logWrite(LogPriority::Error, kTag, "text size must be positive");
        return nullptr;
    }
    FT_Face face = faces().open(FontRasterizer::resolveFont(fontName));
    if (!face) {
        logWrite(LogPriority::Error, kTag, "no font for \"" + fontName + "\"");
        return nullptr;
    }
    // The size stays on the shared face until the next call for the same file, so a caller must
    // finish measuring and drawing before another size is set. A width of 0 means the same as the
    // height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(pixelSize)));
    return face;
}

// The pen's way along a line: one measure for drawing and for wrapping, so wrapped lines fit.
struct Pen {
    FT_Face face;
    bool kerning = FT_HAS_KERNING(face);
    FT_UInt previous = 0;
    long x = 0;

    // Moves over the glyph of `cp`; returns its index, or nullopt when it has no glyph to load.
    std::optional<FT_UInt> advance(uint32_t cp, long* origin) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return std::nullopt;
        // Index 0 is the font's missing-character glyph; it is still drawn, but takes no part in
        // kerning.
        if (kerning && previous && index) {
            FT_Vector delta;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
            x += delta.x >> 6;
        }
        *origin = x;
        // Advances are in 1/64 pixel, and adding 32 before the shift rounds to the nearest pixel:
        // 544 (8.5 pixels) gives 576 >> 6 = 9, and 543 gives 8.
        x += (face->glyph->advance.x + 32) >> 6;
        previous = index;
        return index;
    }
    void newLine() {
        // Clearing the previous glyph keeps the last character of one line from kerning with the
        // first of the next.
        previous = 0;
        x = 0;
    }
};

// The inverse of codePoints() for one character: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
// Malformed input bytes arrive here as U+FFFD, so wrapped text comes out with that character in
// their place.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool FontRasterizer::covers(const std::string& utf8, const std::string& fontName) {
    FT_Face face = faces().open(resolveFont(fontName));
    if (!face) return false;
    const std::vector<uint32_t> cps = codePoints(utf8);
    return std::all_of(cps.begin(), cps.end(), [face](uint32_t cp) {
        // Spaces and all control characters pass without a glyph, so empty text is covered by any
        // font that opens.
        return cp <= ' ' || FT_Get_Char_Index(face, cp) != 0;
    });
}

std::string FontRasterizer::wrap(const std::string& utf8, const std::string& fontName,
                                 float pixelSize, float maxWidth) {
    FT_Face face = openSized(fontName, pixelSize);
    if (!face) return utf8;
    const std::vector<uint32_t> cps = codePoints(utf8);
    // Greedy: a line takes words while they fit; a line end replaces the space before the
    // word that does not, and a word wider than a line (a file name, text without spaces)
    // breaks before the character that does not fit.
    std::vector<uint32_t> out;
    Pen pen{face};
    size_t lineStart = 0;                  // in `out`
    size_t lastSpace = std::string::npos;  // in `out`, on this line
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            out.push_back(cp);
            pen.newLine();
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        long origin = 0;
        const bool drawn = pen.advance(cp, &origin).has_value();
        out.push_back(cp);
        if (cp == ' ') lastSpace = out.size() - 1;
        // A space may stand past the edge, because it is the one a line end replaces when the next
        // word does not fit.
        if (!drawn || static_cast<float>(pen.x) <= maxWidth || cp == ' ') continue;
        size_t from = 0;
        if (lastSpace != std::string::npos && lastSpace > lineStart) {
            // Overwriting the space keeps the other positions in `out` valid. With 10 pixels per
            // character and a limit of 45, "aa bb" reaches 50 at the last b; the space becomes a
            // line end and "bb" starts the new line.
            out[lastSpace] = '\n';
            from = lastSpace + 1;
        } else if (out.size() - 1 > lineStart) {
            // There is no space to give up here, so the line end goes in before the character just
            // added, which moves to the last position. At 10 pixels each and a limit of 35, "abcd"
            // becomes "abc" and "d".
            out.insert(out.end() - 1, '\n');
            from = out.size() - 1;
        } else {
            continue;  // one character wider than the line: it stands alone
        }
        lineStart = from;
        lastSpace = std::string::npos;
        pen.newLine();
        // The characters carried over were measured on the old line, so they are measured again
        // from 0, leaving the pen where the next character continues.
        for (size_t i = from; i < out.size(); ++i) pen.advance(out[i], &origin);
    }
    std::string text;
    for (uint32_t cp : out) appendUtf8(text, cp);
    return text;
}

RefPtr<Image> FontRasterizer::render(const std::string& utf8, const std::string& fontName,
                                     float pixelSize) {
    FT_Face face = openSized(fontName, pixelSize);
    if (!face) return {};
    const long ascender = face->size->metrics.ascender >> 6;
    // At least one pixel, so that the image never has a height of zero.
    const long lineHeight = std::max<long>(1, face->size->metrics.height >> 6);

    // Lines of glyph indices with their pen advances, measured before drawing.
    struct Line {
        std::vector<FT_UInt> glyphs;
        std::vector<long> pen;  // x of each glyph's origin
        long width = 0;
    };
    // Starting with one line gives empty text the height of a line, and a trailing line end adds
    // an empty line below.
    std::vector<Line> lines(1);
    Pen pen{face};
    for (uint32_t cp : codePoints(utf8)) {
        if (cp == '\n') {
            lines.emplace_back();
            pen.newLine();
            continue;
        }
        long origin = 0;
        const std::optional<FT_UInt> index = pen.advance(cp, &origin);
        if (!index) continue;
        Line& line = lines.back();
        line.glyphs.push_back(*index);
        line.pen.push_back(origin);
        // The width is the pen position after the last glyph, so it includes that glyph's full
        // advance and any trailing spaces.
        line.width = pen.x;
    }
    long width = 1;
    for (const Line& line : lines) width = std::max(width, line.width);
    const long height = lineHeight * static_cast<long>(lines.size());

    std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 0);
    // Every pixel is white from the start and only alpha is drawn later, so partly covered edges
    // blend without a dark fringe.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const long left = (width - line.width) / 2;
        // Baselines lie one line height apart, the first an ascender below the top: with an
        // ascender of 15 and a line height of 19 they are at 15 and 34.
        const long baseline = static_cast<long>(l) * lineHeight + ascender;
        for (size_t g = 0; g < line.glyphs.size(); ++g) {
            // Loaded a second time because the face holds one glyph at a time, and measuring has
            // since moved on to others; this time it is rendered to a bitmap as well.
            if (FT_Load_Glyph(face, line.glyphs[g], FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            const long x0 = left + line.pen[g] + face->glyph->bitmap_left;
            const long y0 = baseline - face->glyph->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const long y = y0 + static_cast<long>(r);
                // Glyphs can reach beyond their advance or the line height, such as a slanted
                // stroke at the edge, and those pixels are cut off here.
                if (y < 0 || y >= height) continue;
                for (unsigned c = 0; c < bm.width; ++c) {
                    const long x = x0 + static_cast<long>(c);
                    if (x < 0 || x >= width) continue;
                    uint8_t& a = rgba[static_cast<size_t>((y * width + x) * 4 + 3)];
                    // The larger coverage wins where neighbouring glyphs overlap, so the empty
                    // corner of one box does not erase the other. Rows are found by pitch, which
                    // may be wider than the glyph.
                    a = std::max(a,
                                 bm.buffer[static_cast<long>(r) * bm.pitch + static_cast<long>(c)]);
                }
            }
        }
    }
    RefPtr<Image> image(new Image);
    // Gives up the reference that came with new, leaving the RefPtr's own, so the image is freed
    // with its last holder.
    image->release();
    // The image copies the pixels, so the local buffer may go when this returns.
    image->initWithRawData(rgba.data(), static_cast<int>(width), static_cast<int>(height), true);
    return image;
}

}  // namespace engine
