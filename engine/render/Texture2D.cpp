// Texture upload and pixel-format conversion.
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <memory>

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

// x / 255 rounded to nearest, for x up to 255 x 255, without a division: the loop below then
// runs in the processor's vector lanes.
constexpr uint32_t div255(uint32_t x) {
    const uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}

// Rounds an 8-bit channel to `bits` bits (round to nearest, so 255 stays full).
constexpr uint32_t quantize(uint32_t v, uint32_t bits) {
    return div255(v * ((1u << bits) - 1));
}

// The pixels as GL takes them in `format`, premultiplied on the way when asked (the renderer's
// blend function expects premultiplied colour), in one pass over the decoded rows: a copy to
// premultiply and another to pack would each touch a fresh buffer as large as the picture, and
// the start spends as long on those pages as on inflating its files.
template <PixelFormat Format, bool Premultiply>
void convert(const uint8_t* rgba, size_t pixels, void* out) {
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t p;
        // r, g, b, a in memory order: a little-endian word, as on every processor the game runs on
        std::memcpy(&p, rgba + i * 4, 4);
        uint32_t r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
        const uint32_t a = p >> 24;
        if constexpr (Premultiply) {
            r = div255(r * a);
            g = div255(g * a);
            b = div255(b * a);
        }
        if constexpr (Format == PixelFormat::RGBA8888) {
            p = r | g << 8 | b << 16 | a << 24;
            std::memcpy(static_cast<uint8_t*>(out) + i * 4, &p, 4);
        } else if constexpr (Format == PixelFormat::RGBA4444) {
            static_cast<uint16_t*>(out)[i] = static_cast<uint16_t>(
                quantize(r, 4) << 12 | quantize(g, 4) << 8 | quantize(b, 4) << 4 | quantize(a, 4));
        } else {
            static_cast<uint16_t*>(out)[i] =
                static_cast<uint16_t>(quantize(r, 5) << 11 | quantize(g, 6) << 5 | quantize(b, 5));
        }
    }
}

template <bool Premultiply>
void convertTo(PixelFormat format, const uint8_t* rgba, size_t pixels, void* out) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return convert<PixelFormat::RGBA8888, Premultiply>(rgba, pixels, out);
        case PixelFormat::RGBA4444:
            return convert<PixelFormat::RGBA4444, Premultiply>(rgba, pixels, out);
        case PixelFormat::RGB565:
            return convert<PixelFormat::RGB565, Premultiply>(rgba, pixels, out);
    }
}

// The pixels to upload of RGBA pixels in `format`. Straight RGBA8888 needs no copy at all:
// the result is then null and the caller uploads `rgba` itself. The buffer is left
// uninitialised, as the conversion writes every byte of it.
std::unique_ptr<uint8_t[]> uploadPixels(const uint8_t* rgba, size_t pixels, PixelFormat format,
                                        bool premultiply) {
    if (format == PixelFormat::RGBA8888 && !premultiply) return nullptr;
    std::unique_ptr<uint8_t[]> out(
        new uint8_t[pixels * static_cast<size_t>(Texture2D::bytesPerPixel(format))]);
    if (premultiply)
        convertTo<true>(format, rgba, pixels, out.get());
    else
        convertTo<false>(format, rgba, pixels, out.get());
    return out;
}

// The same conversion over the RGBA pixels themselves: a block at a time into a small buffer and
// from there to the block's place at the start of what it was read from, which no later block
// reads (the packed pixels take at most the bytes of the straight ones).
void convertInPlace(PixelFormat format, bool premultiply, uint8_t* rgba, size_t pixels) {
    constexpr size_t kBlock = 1024;
    alignas(16) uint8_t block[kBlock * 4];
    const size_t bytes = static_cast<size_t>(Texture2D::bytesPerPixel(format));
    for (size_t i = 0; i < pixels; i += kBlock) {
        const size_t n = std::min(kBlock, pixels - i);
        if (premultiply)
            convertTo<true>(format, rgba + i * 4, n, block);
        else
            convertTo<false>(format, rgba + i * 4, n, block);
        std::memcpy(rgba + i * bytes, block, n * bytes);
    }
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
    if (!upload(image->data(), image->hasAlpha(), format, image->width(), image->height()))
        return false;
    contentSize_ = Size(static_cast<float>(image->width()), static_cast<float>(image->height()));
    premultiplied_ = image->hasAlpha();
    return true;
}

bool Texture2D::initWithImageInPlace(Image* image) {
    if (!image || image->empty()) {
        logWrite(LogPriority::Error, "render", "texture from an empty image");
        return false;
    }
    if (!upload(image->data(), image->hasAlpha(), g_defaultFormat, image->width(), image->height(),
                image->data()))
        return false;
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
    if (!upload(rgba, false, format, pixelsWide, pixelsHigh)) return false;
    contentSize_ = contentSize;
    premultiplied_ = false;
    return true;
}

bool Texture2D::upload(const uint8_t* rgba, bool premultiply, PixelFormat format, int w, int h,
                       uint8_t* writable) {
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
    while (glGetError() != GL_NO_ERROR) {
    }  // errors of earlier calls are not this upload's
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
    g_liveBytes -= storedBytes();  // the upload replaces what the texture held
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::unique_ptr<uint8_t[]> converted;
    if (!writable)
        converted = uploadPixels(rgba, pixels, format, premultiply);
    else if (format != PixelFormat::RGBA8888 || premultiply)
        convertInPlace(format, premultiply, writable, pixels);
    const void* data = converted ? converted.get() : rgba;
    if (format == PixelFormat::RGBA8888) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else if (format == PixelFormat::RGBA4444) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, data);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        logWrite(LogPriority::Error, "render",
                 "glTexImage2D failed with GL error " + std::to_string(err));
        glDeleteTextures(1, &tex);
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
