// FontRasterizer: draws a line or lines of text with FreeType into an image, white glyphs on
// transparency, so that whoever shows it tints it with a vertex colour.
//
// Font names: a TrueType/OpenType file (resource name or full path), or a family name: the
// resource "fonts/<name>.ttf" when the game ships one, else what fontconfig resolves ("Arial"
// finds the closest installed sans face; DejaVu Sans is the fallback when it finds nothing). Lines
// split at '\n' and are centred on the widest. The image is as high as the lines' advance
// (FreeType's line height at this size) and as wide as the widest line's pen advance; empty text
// gives an image one pixel wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace engine {

class FontRasterizer {
public:
    // Null, with the failure logged, when no font can be opened or the size is not positive.
    static RefPtr<Image> render(const std::string& utf8, const std::string& fontName,
                                float pixelSize);
    // The text with line ends put in so that no line is wider than maxWidth pixels at this
    // size: at the last space that keeps a line within it, or, in a word wider than a line
    // (a file name, text without spaces), before the character that does not fit. The text's
    // own line ends stay. The text as it is when no font opens.
    static std::string wrap(const std::string& utf8, const std::string& fontName, float pixelSize,
                            float maxWidth);
    // Whether the font a name resolves to has a glyph for every character of the text but
    // spaces and line ends (false when no font opens).
    static bool covers(const std::string& utf8, const std::string& fontName);
    // The font file a name resolves to ("" when nothing does).
    static std::string resolveFont(const std::string& fontName);
    // The code points of UTF-8 text; a malformed byte becomes U+FFFD.
    static std::vector<uint32_t> codePoints(const std::string& utf8);
};

}  // namespace engine
