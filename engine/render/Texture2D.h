// Texture2D: one GL texture made from an Image or from raw RGBA bytes, stored in one of the
// pixel formats below.
//
// Images with an alpha channel are premultiplied by their alpha on upload (the renderer's
// normal blend function expects it; hasPremultipliedAlpha() says so to the sprite that picks
// its blend function). Textures made from raw bytes keep them as given.
//
// New textures take the default pixel format unless a format is passed. The 16-bit formats
// halve the memory of a sheet at the cost of banding; the game sets RGBA4444 as its default
// at start-up. Textures are filtered linearly and clamped at the edges.
//
// Without a current GL context (logic-only runs of the engine) a texture keeps its size and
// format but holds no GL texture: sprites, frames and layouts still work, nothing is drawn.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

// The values are those the engine has always used for these formats (the game stores 6).
enum class PixelFormat : int {
    RGBA8888 = 0,
    RGB565 = 2,
    RGBA4444 = 6,
};

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // False (and the texture stays empty) when there is no image data or GL refuses it.
    bool initWithImage(const Image* image);
    bool initWithImage(const Image* image, PixelFormat format);
    // The same in the default format, converting the pixels in the image's own buffer, which
    // afterwards holds the texture's pixels rather than the picture: for an image loaded only
    // for this texture, whose conversion then needs no second buffer as large as the picture
    // (the start spends as long on the page faults of a fresh buffer as on converting it).
    bool initWithImageInPlace(Image* image);
    // rgba: pixelsWide × pixelsHigh × 4 bytes, top row first, converted to `format`.
    bool initWithData(const uint8_t* rgba, PixelFormat format, int pixelsWide, int pixelsHigh,
                      Size contentSize);

    static PixelFormat defaultPixelFormat();
    static void setDefaultPixelFormat(PixelFormat format);
    // Bytes per pixel of a format as stored on the GPU.
    static int bytesPerPixel(PixelFormat format);
    // The GPU bytes of every texture alive now, cached or not (a label's own texture, a screen
    // capture): what a leak of textures makes grow, where the cache's figure only grows with
    // the files loaded.
    static size_t liveBytes();

    uint32_t name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return contentSize_; }
    PixelFormat pixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }

private:
    size_t storedBytes() const;
    // Converts straight RGBA to `format` (premultiplying it first when asked) and uploads it.
    // `writable` is null, and the conversion has a buffer of its own, or rgba itself, whose
    // pixels the conversion may then overwrite.
    bool upload(const uint8_t* rgba, bool premultiply, PixelFormat format, int w, int h,
                uint8_t* writable = nullptr);

    uint32_t name_ = 0;
    int width_ = 0;
    int height_ = 0;
    Size contentSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
};

}  // namespace engine
