// TrueType labels.
#include "engine/scene/LabelTTF.h"

#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"

namespace engine {

// Renders text into a texture of its own and shows it as the sprite's picture. create fills in
// text, font and size before render reads them, and gives null if rendering fails. Each setter
// returns early on an unchanged value, which saves a costly new texture, and otherwise stores the
// value and renders again.
LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new LabelTTF;
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    return autoreleasedIf(label, label->init() && label->render());
}

bool LabelTTF::render() {
    const RefPtr<Image> image = FontRasterizer::render(text_, fontName_, fontSize_);
    if (!image) return false;
    RefPtr<Texture2D> texture(new Texture2D);
    texture->release();
    // Text keeps full precision whatever the default format: 16-bit alpha bands visibly.
    if (!texture->initWithImage(image.get(), PixelFormat::RGBA8888)) return false;
    setTexture(texture.get());
    const Size size = texture->contentSize();
    // The rect must follow each new texture, since its size changes with the text.
    setTextureRect(Rect(0, 0, size.width, size.height));
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    render();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

}  // namespace engine
