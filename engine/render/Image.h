// Image: an RGBA picture in memory, 8 bits a channel, top row first, straight (not
// premultiplied) alpha. Loaded from PNG (any colour type and bit depth is expanded to RGBA8)
// and saved as PNG with or without its alpha channel, through libpng; the common file, 8-bit
// RGBA without interlacing or colour conversion, is read by the engine itself where libdeflate
// is there to inflate it, several times faster than zlib. Anything it does not take, a file it
// finds damaged included, goes to libpng, which decides and names the fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
public:
    Image() = default;

    // Each init replaces the content; on failure the image is left empty and the reason logged.
    // A PNG whose header claims more than 16384 pixels a side or 64 Mpixels in all is refused
    // before anything is allocated for it.
    bool initWithPngFile(const std::string& path);
    bool initWithPngData(const uint8_t* data, size_t size);
    // rgba: width × height × 4 bytes, top row first. hasAlpha says whether the alpha channel
    // carries information (a frame read from the screen has none worth keeping).
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha);

    // Writes a PNG, RGBA when withAlpha, else RGB. False (and logged) on failure.
    bool saveToFile(const std::string& path, bool withAlpha) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* data() const { return pixels_.get(); }
    uint8_t* data() { return pixels_.get(); }
    size_t dataSize() const { return size_; }

    // One pixel's RGBA; (0, 0) is the top-left pixel.
    struct Pixel {
        uint8_t r, g, b, a;
    };
    Pixel pixelAt(int x, int y) const;

private:
    void clear();

    // Left uninitialised until decoded into: a sheet is megabytes, and clearing it first would
    // cost as much as a pass of the conversion.
    std::unique_ptr<uint8_t[]> pixels_;
    size_t size_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace engine
