// BitmapFont: an AngelCode bitmap font (the text ".fnt" format) with its page textures.
// Only the fields that place glyphs are read: common lineHeight and base, page files,
// char id/x/y/width/height/xoffset/yoffset/xadvance/page, and kerning pairs. Fonts are loaded
// once per file and kept for the process (labels share them); page textures come from the
// texture cache.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class BitmapFont : public Ref {
public:
    struct Glyph {
        Rect rect;  // in the page texture, pixels, top-left origin
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // The font of `fntFile` (a resource name or full path), loaded on first use; null, with
    // the failure logged, when the file or one of its pages cannot be read.
    static BitmapFont* fontForFile(const std::string& fntFile);
    // Parses .fnt text; page files are resolved against `folder`. Null when malformed.
    static RefPtr<BitmapFont> parse(const std::string& text, const std::string& folder,
                                    const std::string& origin);
    // Forgets every loaded font (a host that drops its GL context calls it).
    static void purgeCache();

    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    const Glyph* glyph(uint32_t codePoint) const;
    float kerning(uint32_t first, uint32_t second) const;
    Texture2D* page(int index) const;

private:
    BitmapFont() = default;

    float lineHeight_ = 0;
    float base_ = 0;
    std::vector<RefPtr<Texture2D>> pages_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, float> kernings_;
};

}  // namespace engine
