// PNG in and out through libpng's simplified API, which expands every colour type to RGBA8.
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Larger than any texture GL ES gives us; a header claiming more is a broken or hostile file,
// and decoding it would try to allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
// Pixels of one decoded image (256 MB of RGBA). Our largest sheet holds a few million; the
// check runs on the header alone, so a short file that claims a huge picture costs nothing.
constexpr uint64_t kMaxPixels = 64u << 20;

}  // namespace

bool Image::initWithPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        pixels_.clear();
        width_ = height_ = 0;
        logWrite(LogPriority::Error, "render", "cannot open image " + path);
        return false;
    }
    // Read in one go: through stream iterators a sheet of a few megabytes is read a character at
    // a time, and grows its buffer as it goes.
    in.seekg(0, std::ios::end);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
    if (!initWithPngData(bytes.data(), bytes.size())) {
        logWrite(LogPriority::Error, "render", "bad PNG file " + path);
        return false;
    }
    return true;
}

bool Image::initWithPngData(const uint8_t* data, size_t size) {
    pixels_.clear();
    width_ = height_ = 0;
    hasAlpha_ = false;
    if (!data || size == 0) return false;

    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        logWrite(LogPriority::Error, "render", std::string("PNG decode: ") + img.message);
        return false;
    }
    if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide ||
        uint64_t{img.width} * img.height > kMaxPixels) {
        logWrite(
            LogPriority::Error, "render",
            "PNG of " + std::to_string(img.width) + "x" + std::to_string(img.height) + " refused");
        png_image_free(&img);
        return false;
    }
    const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
        logWrite(LogPriority::Error, "render", std::string("PNG decode: ") + img.message);
        png_image_free(&img);
        return false;
    }
    pixels_ = std::move(out);
    width_ = static_cast<int>(img.width);
    height_ = static_cast<int>(img.height);
    hasAlpha_ = alpha;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha) {
    pixels_.clear();
    width_ = height_ = 0;
    hasAlpha_ = false;
    if (!rgba || width <= 0 || height <= 0) return false;
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    return true;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    if (empty()) {
        logWrite(LogPriority::Error, "render", "nothing to save to " + path);
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width_);
    img.height = static_cast<png_uint_32>(height_);
    img.format = PNG_FORMAT_RGBA;
    const uint8_t* src = pixels_.data();
    std::vector<uint8_t> rgb;
    if (!withAlpha) {
        rgb.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
        for (size_t i = 0, n = rgb.size() / 3; i < n; ++i)
            std::memcpy(&rgb[i * 3], &pixels_[i * 4], 3);
        img.format = PNG_FORMAT_RGB;
        src = rgb.data();
    }
    if (!png_image_write_to_file(&img, path.c_str(), 0, src, 0, nullptr)) {
        logWrite(LogPriority::Error, "render", "cannot write " + path + ": " + img.message);
        return false;
    }
    return true;
}

Image::Pixel Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
