// Label: a line or lines of text in a bitmap font (an AngelCode .fnt file and its page PNGs).
//
// The content size comes from the glyph metrics: as wide as the widest line (pen advances,
// or the last glyph's right edge when that reaches further) and lineHeight per line; lines
// split at '\n' and are left-aligned. Like every node it is placed by its anchor, the centre
// by default. Colour and opacity tint the glyphs; characters the font lacks are skipped (and
// logged once per label text). All glyphs of one page are drawn in one batch.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    // Autoreleased; null (logged) when the font cannot be loaded.
    static Label* create(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    BitmapFont* getFont() const { return font_.get(); }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& world) override;

protected:
    Label() = default;

private:
    void layout();

    RefPtr<BitmapFont> font_;
    std::string text_;
    BlendFunc blend_ = BlendFunc::normal();
    // One quad a visible glyph, in node space, with the page it samples.
    std::vector<Quad> quads_;
    std::vector<Texture2D*> pages_;
};

}  // namespace engine
