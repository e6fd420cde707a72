// Texture upload and pixel-format conversion.
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/render/Image.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Turns 8-bit RGBA pixels into GL textures and keeps a running total of the bytes they take. Both
// kinds of init end in upload(), which packs the pixels into the stored format and hands them to
// GL; only the image path multiplies colours by alpha first. g_liveBytes is shared by all
// textures: upload() takes off what the texture held and adds what it holds now, and the
// destructor takes off the rest. The total balances only if name_, width_, height_ and format_
// change between those two steps.
PixelFormat g_defaultFormat = PixelFormat::RGBA8888;
size_t g_liveBytes = 0;

// Rounds an 8-bit channel to `bits` bits (round to nearest, so 255 stays full).
uint16_t quantize(uint8_t v, int bits) {
    // For 4 bits max is 15, so 128 becomes (1920 + 127) / 255 = 8. Adding 127, half the divisor,
    // is what rounds instead of truncating.
    const int max = (1 << bits) - 1;
    return static_cast<uint16_t>((v * max + 127) / 255);
}

// Any format but RGBA4444 is packed as 5-6-5, so RGBA8888 must not come here. Red takes the
// highest bits: (255, 128, 0, 255) in RGBA4444 gives 0xF80F. The 5-6-5 branch drops alpha.
std::vector<uint16_t> pack16(const uint8_t* rgba, size_t pixels, PixelFormat format) {
    std::vector<uint16_t> out(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * 4;
        if (format == PixelFormat::RGBA4444) {
            out[i] = static_cast<uint16_t>(quantize(p[0], 4) << 12 | quantize(p[1], 4) << 8 |
                                           quantize(p[2], 4) << 4 | quantize(p[3], 4));
        } else {
            out[i] = static_cast<uint16_t>(quantize(p[0], 5) << 11 | quantize(p[1], 6) << 5 |
                                           quantize(p[2], 5));
        }
    }
    return out;
}

}  // namespace

Texture2D::~Texture2D() {
    // Must run while name_ and the size are intact, since storedBytes() works from them.
    g_liveBytes -= storedBytes();
    if (name_) {
        const GLuint n = name_;
        glDeleteTextures(1, &n);
    }
}

PixelFormat Texture2D::defaultPixelFormat() {
    return g_defaultFormat;
}
void Texture2D::setDefaultPixelFormat(PixelFormat format) {
    g_defaultFormat = format;
}

int Texture2D::bytesPerPixel(PixelFormat format) {
    return format == PixelFormat::RGBA8888 ? 4 : 2;
}

size_t Texture2D::liveBytes() {
    return g_liveBytes;
}

size_t Texture2D::storedBytes() const {
    // A texture sized without a context has no name and counts as nothing, matching upload(),
    // which adds nothing for it.
    if (!name_) return 0;
    return static_cast<size_t>(width_) * static_cast<size_t>(height_) *
           static_cast<size_t>(bytesPerPixel(format_));
}

bool Texture2D::initWithImage(const Image* image) {
    return initWithImage(image, g_defaultFormat);
}

bool Texture2D::initWithImage(const Image* image, PixelFormat format) {
    if (!image || image->empty()) {
        logWrite(LogPriority::Error, "render", "texture from an empty image");
        return false;
    }
    // Works on a copy because the image is const and the colours are changed in place.
    std::vector<uint8_t> rgba(image->data(), image->data() + image->dataSize());
    if (image->hasAlpha()) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // Colour 200 at alpha 128 becomes (25600 + 127) / 255 = 100. This comes before any
            // packing to 16 bits, so the product is taken at full precision.
            const unsigned a = rgba[i + 3];
            for (size_t c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
    if (!upload(rgba.data(), format, image->width(), image->height())) return false;
    contentSize_ = Size(static_cast<float>(image->width()), static_cast<float>(image->height()));
    premultiplied_ = image->hasAlpha();
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, PixelFormat format, int pixelsWide,
                             int pixelsHigh, Size contentSize) {
    if (!rgba || pixelsWide <= 0 || pixelsHigh <= 0) {
        logWrite(LogPriority::Error, "render", "texture from empty data");
        return false;
    }
    if (!upload(rgba, format, pixelsWide, pixelsHigh)) return false;
    // The content size is the caller's and may differ from the pixel size.
    contentSize_ = contentSize;
    premultiplied_ = false;
    return true;
}

bool Texture2D::upload(const uint8_t* rgba, PixelFormat format, int w, int h) {
    if (!glGetString(GL_VERSION)) {
        // No context: a logic-only run (tests of game rules). The texture keeps its size so
        // that sprites and layouts work; nothing is drawn without a renderer anyway.
        width_ = w;
        height_ = h;
        format_ = format;
        return true;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) {
        logWrite(LogPriority::Error, "render",
                 "texture of " + std::to_string(w) + "x" + std::to_string(h) +
                     " exceeds the GL limit of " + std::to_string(maxSize));
        return false;
    }
    // GL keeps error flags until they are read; one left over would make the check after the
    // upload reject a good texture.
    while (glGetError() != GL_NO_ERROR) {
    }  // errors of earlier calls are not this upload's
    // A texture initialised again keeps its GL name and only its storage is replaced.
    GLuint tex = name_;
    if (!tex) glGenTextures(1, &tex);
    if (!tex) {
        logWrite(LogPriority::Error, "render", "glGenTextures failed (no GL context?)");
        return false;
    }
    // The renderer caches its bound texture; leave the unit as it finds it.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Has to precede the new size and format, as storedBytes() still describes the old contents
    // here; for a new texture it is 0.
    g_liveBytes -= storedBytes();  // the upload replaces what the texture held
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (format == PixelFormat::RGBA8888) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        const std::vector<uint16_t> packed = pack16(rgba, pixels, format);
        // Rows of 16-bit pixels are packed tightly. With alignment 4, a row 3 pixels wide (6
        // bytes) would be read as 8 and every later row would shift.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        if (format == PixelFormat::RGBA4444) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,
                         packed.data());
        } else {
            // ES 2.0 wants the internal format equal to the data format, so 5-6-5 data needs
            // GL_RGB in both places.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                         packed.data());
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        logWrite(LogPriority::Error, "render",
                 "glTexImage2D failed with GL error " + std::to_string(err));
        glDeleteTextures(1, &tex);
        // With the name cleared, the destructor neither deletes the texture again nor subtracts
        // bytes already taken off above.
        name_ = 0;
        width_ = height_ = 0;
        return false;
    }
    name_ = tex;
    width_ = w;
    height_ = h;
    format_ = format;
    g_liveBytes += storedBytes();
    return true;
}

}  // namespace engine
