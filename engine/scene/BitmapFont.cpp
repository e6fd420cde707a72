// AngelCode text font parsing.
#include "engine/scene/BitmapFont.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Turns the text of a .fnt file into glyph, kerning and page tables, and keeps each loaded font in
// a process-wide map keyed by resolved path. fontForFile resolves the name, looks in that map and
// on a miss hands the file's text to parse, which splits lines with fields and reads values
// through number and integer. Page textures come from the texture cache and the font holds a
// reference to them. A glyph may name a page listed later in the file, so pages are checked once,
// after the last line.
constexpr const char* kTag = "font";

// Built on the first call, so it does not depend on the start-up order of statics elsewhere. Its
// references keep alive the fonts that fontForFile hands out as plain pointers.
std::map<std::string, RefPtr<BitmapFont>>& loadedFonts() {
    static std::map<std::string, RefPtr<BitmapFont>> fonts;
    return fonts;
}

// The key=value pairs of one line after its first word; values may be "quoted".
std::map<std::string, std::string> fields(const std::string& line, std::string* kind) {
    std::map<std::string, std::string> out;
    size_t i = line.find_first_not_of(' ');
    const size_t kindEnd = line.find(' ', i == std::string::npos ? 0 : i);
    *kind = line.substr(i == std::string::npos ? 0 : i,
                        kindEnd == std::string::npos ? std::string::npos : kindEnd - i);
    // A line of one word leaves i at npos here, so the loop is skipped and the map stays empty.
    i = kindEnd;
    while (i != std::string::npos && i < line.size()) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string::npos) break;
        const size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = line.substr(i, eq - i);
        size_t end;
        std::string value;
        if (eq + 1 < line.size() && line[eq + 1] == '"') {
            // For file="a b.png" the '=' is at 4 and the closing quote at 13, so the value is the
            // 13 - 4 - 2 = 7 characters from 6. Without a closing quote the value runs to the end
            // of the line.
            end = line.find('"', eq + 2);
            value =
                line.substr(eq + 2, end == std::string::npos ? std::string::npos : end - eq - 2);
            // Steps past the closing quote, which would otherwise become the start of the next
            // key.
            if (end != std::string::npos) ++end;
        } else {
            // '\r' ends a value too, since getline strips only the '\n' of a CRLF line.
            end = line.find_first_of(" \t\r", eq + 1);
            value =
                line.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
        }
        // A key given twice on a line keeps its last value.
        out[key] = value;
        i = end;
    }
    return out;
}

// Only finite values count: an "inf" width would reach integer conversions downstream.
bool number(const std::map<std::string, std::string>& f, const char* key, float* out) {
    const auto it = f.find(key);
    if (it == f.end()) return false;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    // strtof leaves end at the start when it finds no number; text after a number is ignored, so
    // "12px" reads as 12. On failure *out is untouched, which lets parse ignore the result for
    // optional fields and keep their defaults.
    if (end == it->second.c_str() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// An integer field within [lo, hi]; ids and page numbers index tables, so out-of-range is an error.
bool integer(const std::map<std::string, std::string>& f, const char* key, long lo, long hi,
             long* out) {
    const auto it = f.find(key);
    if (it == f.end()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    // strtol clamps an overflowing number and reports it only through errno, which is why errno is
    // zeroed before the call.
    if (end == it->second.c_str() || errno == ERANGE || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// The highest Unicode code point; ids up to it fit uint32_t, so the casts in parse lose nothing.
constexpr long kMaxCodePoint = 0x10FFFF;
// A page id sets the size of pages_, so this holds the vector to at most 256 slots.
constexpr long kMaxPage = 255;

}  // namespace

// The returned pointer is borrowed from the map: a caller that keeps it beyond purgeCache() needs
// its own reference, as Label has. A failed load is not remembered, so the next call tries again.
BitmapFont* BitmapFont::fontForFile(const std::string& fntFile) {
    const std::string full = FileUtils::instance().fullPathForFilename(fntFile);
    if (full.empty()) {
        logWrite(LogPriority::Error, kTag, "font not found: " + fntFile);
        return nullptr;
    }
    auto& fonts = loadedFonts();
    if (auto it = fonts.find(full); it != fonts.end()) return it->second.get();
    RefPtr<BitmapFont> font = parse(FileUtils::instance().getString(full),
                                    std::filesystem::path(full).parent_path().string(), fntFile);
    if (!font) return nullptr;
    fonts[full] = font;
    return font.get();
}

// Drops only the map's references. A font that a label still holds lives on, and the next
// fontForFile for that path parses a second, separate one.
void BitmapFont::purgeCache() {
    loadedFonts().clear();
}

RefPtr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& folder,
                                     const std::string& origin) {
    RefPtr<BitmapFont> font(new BitmapFont);
    // The RefPtr has taken its own reference, so this gives up the one from new; without it the
    // font would never be freed.
    font->release();
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Logs the place and yields a null result; the half-filled font goes away with the local
    // RefPtr when parse returns.
    auto fail = [&](const std::string& why) {
        logWrite(LogPriority::Error, kTag, origin + ":" + std::to_string(lineNumber) + ": " + why);
        return RefPtr<BitmapFont>();
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string kind;
        const auto f = fields(line, &kind);
        if (kind == "common") {
            if (!number(f, "lineHeight", &font->lineHeight_))
                return fail("common line without lineHeight");
            // Optional: base_ stays 0 when the field is absent or unreadable.
            number(f, "base", &font->base_);
            haveCommon = true;
        } else if (kind == "page") {
            long id = 0;
            const auto file = f.find("file");
            if (!integer(f, "id", 0, kMaxPage, &id) || file == f.end())
                return fail("bad page line");
            Texture2D* tex = TextureCache::instance().addImage(
                (std::filesystem::path(folder) / file->second).string());
            if (!tex) return fail("cannot load page " + file->second);
            const auto index = static_cast<size_t>(id);
            // Pages may come in any order. If id 2 is read first there are three slots, and 0 and
            // 1 stay null until their own lines fill them.
            if (font->pages_.size() <= index) font->pages_.resize(index + 1);
            font->pages_[index] = tex;
        } else if (kind == "char") {
            long id = 0, page = 0;
            float x = 0, y = 0, w = 0, h = 0;
            Glyph g;
            if (!integer(f, "id", 0, kMaxCodePoint, &id) || !number(f, "x", &x) ||
                !number(f, "y", &y) || !number(f, "width", &w) || !number(f, "height", &h) ||
                !number(f, "xadvance", &g.xAdvance)) {
                return fail("bad char line");
            }
            number(f, "xoffset", &g.xOffset);
            number(f, "yoffset", &g.yOffset);
            // A missing page field means page 0, but one that is present and out of range fails
            // the whole font.
            if (f.count("page") && !integer(f, "page", 0, kMaxPage, &page))
                return fail("bad page number in char line");
            g.rect = Rect(x, y, w, h);
            g.page = static_cast<int>(page);
            // A repeated id overwrites the earlier glyph.
            font->glyphs_[static_cast<uint32_t>(id)] = g;
        } else if (kind == "kerning") {
            long first = 0, second = 0;
            float amount = 0;
            if (!integer(f, "first", 0, kMaxCodePoint, &first) ||
                !integer(f, "second", 0, kMaxCodePoint, &second) || !number(f, "amount", &amount)) {
                return fail("bad kerning line");
            }
            // The pair is ordered, so an amount for A then V does not apply to V then A.
            font->kernings_[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] = amount;
        }
    }
    // Marks the failures below as concerning the whole file, not the last line read.
    lineNumber = 0;
    if (!haveCommon || font->pages_.empty())
        return fail("no common or page line: not a text .fnt file");
    // Catches ids beyond the vector and gaps left by resize. Label::layout uses the page of a
    // visible glyph without a null test and relies on this check.
    for (const auto& [id, g] : font->glyphs_) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= font->pages_.size() ||
            !font->pages_[static_cast<size_t>(g.page)]) {
            return fail("glyph " + std::to_string(id) + " on a missing page");
        }
    }
    return font;
}

// The pointer leads into the font's own table, so it is good only while the font lives.
const BitmapFont::Glyph* BitmapFont::glyph(uint32_t codePoint) const {
    const auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// A pair that is not listed needs no adjustment. Label passes 0 as `first` at the start of a line,
// which matches only if the file has a pair for id 0.
float BitmapFont::kerning(uint32_t first, uint32_t second) const {
    const auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.f : it->second;
}

Texture2D* BitmapFont::page(int index) const {
    return index >= 0 && static_cast<size_t>(index) < pages_.size()
               ? pages_[static_cast<size_t>(index)].get()
               : nullptr;
}

}  // namespace engine
