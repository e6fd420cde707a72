// Bitmap-font labels.
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/render/FontRasterizer.h"
#include "engine/services/Log.h"

namespace engine {

// Lays text out as quads from a bitmap font's metrics and hands them to the renderer. setString
// stores the text and runs layout, which rebuilds quads_ and pages_ in step and sets the content
// size. draw transforms and tints copies of those quads, so moving or recolouring a label needs no
// new layout. create assigns the font before the first setString, because layout uses it without a
// test.
Label* Label::create(const std::string& text, const std::string& fntFile) {
    BitmapFont* font = BitmapFont::fontForFile(fntFile);
    if (!font) return nullptr;
    auto* label = new Label;
    if (!autoreleasedIf(label, label->init())) return nullptr;
    label->font_ = font;
    label->setString(text);
    return label;
}

void Label::setString(const std::string& text) {
    text_ = text;
    layout();
}

void Label::layout() {
    quads_.clear();
    pages_.clear();
    const std::vector<uint32_t> codes = FontRasterizer::codePoints(text_);
    const float lineHeight = font_->lineHeight();
    // Empty text still counts as one line, so the label keeps the height of a line.
    const auto lines = 1 + std::count(codes.begin(), codes.end(), uint32_t{'\n'});
    const float height = lineHeight * static_cast<float>(lines);

    // y grows upwards, so lineTop starts at the full height: two lines of 20 begin at 40 and 20.
    float width = 0, x = 0, lineTop = height;
    uint32_t previous = 0;
    std::string missing;
    for (uint32_t c : codes) {
        if (c == '\n') {
            x = 0;
            lineTop -= lineHeight;
            // Stops kerning between the last character of one line and the first of the next.
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* g = font_->glyph(c);
        if (!g) {
            missing += " U+" + std::to_string(c);
            // The pen and `previous` stay as they were, so the next glyph kerns against the last
            // one found.
            continue;
        }
        x += font_->kerning(previous, c);
        const float left = x + g->xOffset;
        const float top = lineTop - g->yOffset;
        // A glyph with an empty rect, such as a space, gets no quad but still moves the pen.
        if (!g->rect.size.empty()) {
            Texture2D* page = font_->page(g->page);
            const float tw = static_cast<float>(page->pixelsWide());
            const float th = static_cast<float>(page->pixelsHigh());
            const float u0 = g->rect.minX() / tw, u1 = g->rect.maxX() / tw;
            // The rect is measured from the top, so v0 belongs to the top corners. A 64-high glyph
            // at y 64 on a 256-high page spans 0.25 to 0.5.
            const float v0 = g->rect.minY() / th, v1 = g->rect.maxY() / th;
            const float right = left + g->rect.size.width, bottom = top - g->rect.size.height;
            Quad q;
            q.bl = {{left, bottom}, {u0, v1}, {}};
            q.br = {{right, bottom}, {u1, v1}, {}};
            q.tl = {{left, top}, {u0, v0}, {}};
            q.tr = {{right, top}, {u1, v0}, {}};
            quads_.push_back(q);
            // A plain pointer is enough, as font_ keeps its pages alive.
            pages_.push_back(page);
            width = std::max(width, right);
        }
        x += g->xAdvance;
        width = std::max(width, x);
        previous = c;
    }
    if (!missing.empty())
        logWrite(LogPriority::Warn, "font", "the font has no glyph for" + missing);
    setContentSize({width, height});
}

void Label::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || quads_.empty()) return;
    const Color3B c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    // Multiplies by opacity, rounding to the nearest: 255 at opacity 128 gives 32767 / 255 = 128.
    auto scaled = [a](uint8_t v) { return static_cast<uint8_t>((v * a + 127) / 255); };
    const Color4B color(scaled(c.r), scaled(c.g), scaled(c.b), a);
    for (size_t i = 0; i < quads_.size(); ++i) {
        // A copy, so the stored quad stays in node space for the next frame.
        Quad q = quads_[i];
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->position = world.apply(v->position);
            v->color = color;
        }
        renderer->drawQuad(q, pages_[i], blend_);
    }
}

}  // namespace engine
