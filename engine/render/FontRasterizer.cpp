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
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "font";
constexpr const char* kFallbackFamily = "DejaVu Sans";

// The FreeType library and the faces opened so far, closed at exit.
struct Faces {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> byPath;

    Faces() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~Faces() {
        for (auto& [path, face] : byPath) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face open(const std::string& path) {
        if (!library || path.empty()) return nullptr;
        if (auto it = byPath.find(path); it != byPath.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
        byPath[path] = face;
        return face;
    }
};

Faces& faces() {
    static Faces f;
    return f;
}

#ifdef __EMSCRIPTEN__
// The browser has no font configuration: every family is the one font the page ships.
std::string matchFamily(const std::string&) {
    return "/fonts/DejaVuSans.ttf";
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
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &status)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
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
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string FontRasterizer::resolveFont(const std::string& fontName) {
    if (looksLikeFontFile(fontName)) {
        const std::string full = FileUtils::instance().fullPathForFilename(fontName);
        if (!full.empty()) return full;
    } else if (!fontName.empty()) {
        // The game ships the faces it names, so its text looks the same on every machine.
        const std::string shipped =
            FileUtils::instance().fullPathForFilename("fonts/" + fontName + ".ttf");
        if (!shipped.empty()) return shipped;
    }
    std::string file = matchFamily(fontName.empty() ? kFallbackFamily : fontName);
    if (file.empty()) file = matchFamily(kFallbackFamily);
    return file;
}

RefPtr<Image> FontRasterizer::render(const std::string& utf8, const std::string& fontName,
                                     float pixelSize) {
    if (!(pixelSize > 0.f)) {
        logWrite(LogPriority::Error, kTag, "text size must be positive");
        return {};
    }
    const std::string path = resolveFont(fontName);
    FT_Face face = faces().open(path);
    if (!face) {
        logWrite(LogPriority::Error, kTag, "no font for \"" + fontName + "\"");
        return {};
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(pixelSize)));
    const long ascender = face->size->metrics.ascender >> 6;
    const long lineHeight = std::max<long>(1, face->size->metrics.height >> 6);
    const bool kerning = FT_HAS_KERNING(face);

    // Lines of glyph indices with their pen advances, measured before drawing.
    struct Line {
        std::vector<FT_UInt> glyphs;
        std::vector<long> pen;  // x of each glyph's origin
        long width = 0;
    };
    std::vector<Line> lines(1);
    FT_UInt previous = 0;
    for (uint32_t cp : codePoints(utf8)) {
        if (cp == '\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
        Line& line = lines.back();
        if (kerning && previous && index) {
            FT_Vector delta;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
            line.width += delta.x >> 6;
        }
        line.glyphs.push_back(index);
        line.pen.push_back(line.width);
        line.width += (face->glyph->advance.x + 32) >> 6;
        previous = index;
    }
    long width = 1;
    for (const Line& line : lines) width = std::max(width, line.width);
    const long height = lineHeight * static_cast<long>(lines.size());

    std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const long left = (width - line.width) / 2;
        const long baseline = static_cast<long>(l) * lineHeight + ascender;
        for (size_t g = 0; g < line.glyphs.size(); ++g) {
            if (FT_Load_Glyph(face, line.glyphs[g], FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            const long x0 = left + line.pen[g] + face->glyph->bitmap_left;
            const long y0 = baseline - face->glyph->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const long y = y0 + static_cast<long>(r);
                if (y < 0 || y >= height) continue;
                for (unsigned c = 0; c < bm.width; ++c) {
                    const long x = x0 + static_cast<long>(c);
                    if (x < 0 || x >= width) continue;
                    uint8_t& a = rgba[static_cast<size_t>((y * width + x) * 4 + 3)];
                    a = std::max(a,
                                 bm.buffer[static_cast<long>(r) * bm.pitch + static_cast<long>(c)]);
                }
            }
        }
    }
    RefPtr<Image> image(new Image);
    image->release();
    image->initWithRawData(rgba.data(), static_cast<int>(width), static_cast<int>(height), true);
    return image;
}

}  // namespace engine
