// LabelTTF: text drawn with a TrueType font into a texture of its own, shown as a sprite.
//
// The font is a TTF/OTF file (a resource name or full path) or a family name that fontconfig
// resolves, with DejaVu Sans when nothing matches ("Arial" on a Linux machine). The text is
// rendered white, so colour and opacity tint it like any sprite; lines split at '\n' and
// are centred. The texture and its rect (getTexture(), getTextureRect()) can make a sprite
// frame of their own, which is how buttons and text sprites are built from a label.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

class LabelTTF : public Sprite {
public:
    // Autoreleased; null (logged) when no font can be opened or the size is not positive.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

protected:
    LabelTTF() = default;

private:
    // Renders the text anew; false (the old picture stays) when the font fails.
    bool render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
};

}  // namespace engine
