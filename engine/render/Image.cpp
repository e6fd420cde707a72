// PNG in and out through libpng's simplified API, which expands every colour type to RGBA8,
// and the engine's own reader of the plain RGBA file on libdeflate.
#include "engine/render/Image.h"

#include <png.h>
#ifdef TARVOLO_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Larger than any texture GL ES gives us; a header claiming more is a broken or hostile file,
// and decoding it would try to allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
// Pixels of one decoded image (256 MB of RGBA). Our largest sheet holds a few million; the
// check runs on the header alone, so a short file that claims a huge picture costs nothing.
constexpr uint64_t kMaxPixels = 64u << 20;

#ifdef TARVOLO_LIBDEFLATE

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Four bytes added to four bytes, each on its own: the carries of the low seven bits stay
// within their byte, and the top bit is the sum's without its carry.
uint32_t addBytes(uint32_t a, uint32_t b) {
    return ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
}
uint64_t addBytes(uint64_t a, uint64_t b) {
    constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
    return ((a & low7) + (b & low7)) ^ ((a ^ b) & ~low7);
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// Undoes the row filters of inflated RGBA8 scanlines (a filter byte, then 4 x width bytes, each
// row) in place, moving row y down by y + 1 bytes so that the rows end up packed: every byte is
// read before the row's writes reach it, and the row above is already in its final place.
bool unfilterRows(uint8_t* data, size_t width, size_t height) {
    const size_t stride = width * 4;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* in = data + y * (stride + 1);
        const uint8_t filter = *in++;
        uint8_t* row = data + y * stride;
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        size_t i = 0;
        switch (filter) {
            case 0:  // none
                std::memmove(row, in, stride);
                break;
            case 1: {  // sub: the pixel to the left, a word at a time
                uint32_t left = 0;
                for (; i < stride; i += 4) {
                    uint32_t p;
                    std::memcpy(&p, in + i, 4);
                    left = addBytes(p, left);
                    std::memcpy(row + i, &left, 4);
                }
                break;
            }
            case 2:  // up: the pixel above, eight bytes at a time
                if (!up) {
                    std::memmove(row, in, stride);
                    break;
                }
                for (; i + 8 <= stride; i += 8) {
                    uint64_t p, q;
                    std::memcpy(&p, in + i, 8);
                    std::memcpy(&q, up + i, 8);
                    p = addBytes(p, q);
                    std::memcpy(row + i, &p, 8);
                }
                for (; i < stride; ++i) row[i] = static_cast<uint8_t>(in[i] + up[i]);
                break;
            case 3:  // average of left and above
                for (; i < stride; ++i) {
                    const int left = i >= 4 ? row[i - 4] : 0, above = up ? up[i] : 0;
                    row[i] = static_cast<uint8_t>(in[i] + ((left + above) >> 1));
                }
                break;
            case 4:  // Paeth
                for (; i < stride; ++i) {
                    const int left = i >= 4 ? row[i - 4] : 0, above = up ? up[i] : 0;
                    const int corner = up && i >= 4 ? up[i - 4] : 0;
                    row[i] = static_cast<uint8_t>(in[i] + paeth(left, above, corner));
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

// The pixels of an 8-bit RGBA PNG without interlacing and without a chunk that asks for a
// colour conversion (gamma, chromaticities, significant bits, an ICC profile), the files the
// game ships. Every chunk's CRC and the stream's checksum are checked. False, with nothing
// kept, for any other file or any fault: the caller then hands it to libpng.
bool readPlainRgba(const uint8_t* data, size_t size, std::unique_ptr<uint8_t[]>& pixels,
                   uint32_t& width, uint32_t& height) {
    static constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    bool header = false, ended = false;
    // The stream usually comes in chunks of 8 KB, and libdeflate takes it whole.
    std::vector<uint8_t> stream;
    bool streamDone = false;  // a chunk came after the image data
    for (size_t at = 8; !ended;) {
        if (size - at < 12) return false;
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(body + length)) return false;
        at += 12 + size_t{length};
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            // 8 bits, RGBA; deflate, adaptive filters, no interlacing.
            if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
                uint64_t{width} * height > kMaxPixels)
                return false;
            header = true;
        } else if (isData) {
            if (streamDone) return false;
            stream.insert(stream.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "gAMA", 4) == 0 ||
                   std::memcmp(type, "cHRM", 4) == 0 || std::memcmp(type, "sBIT", 4) == 0 ||
                   std::memcmp(type, "iCCP", 4) == 0) {
            return false;  // a critical chunk (a palette) or a colour conversion
        } else {
            streamDone = !stream.empty();
        }
    }
    if (stream.empty()) return false;
    const size_t stride = size_t{width} * 4;
    const size_t inflated = size_t{height} * (stride + 1);
    std::unique_ptr<uint8_t[]> out(new uint8_t[inflated]);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    // Without an actual size the whole buffer must be filled: a short stream fails.
    const libdeflate_result r = libdeflate_zlib_decompress(inflater, stream.data(), stream.size(),
                                                           out.get(), inflated, nullptr);
    libdeflate_free_decompressor(inflater);
    if (r != LIBDEFLATE_SUCCESS || !unfilterRows(out.get(), width, height)) return false;
    pixels = std::move(out);
    return true;
}

#endif

}  // namespace

void Image::clear() {
    pixels_.reset();
    size_ = 0;
    width_ = height_ = 0;
    hasAlpha_ = false;
}

bool Image::initWithPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        clear();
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
    clear();
    if (!data || size == 0) return false;
#ifdef TARVOLO_LIBDEFLATE
    uint32_t w = 0, h = 0;
    if (readPlainRgba(data, size, pixels_, w, h)) {
        width_ = static_cast<int>(w);
        height_ = static_cast<int>(h);
        size_ = size_t{w} * h * 4;
        hasAlpha_ = true;
        return true;
    }
#endif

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
    const size_t bytes = PNG_IMAGE_SIZE(img);
    std::unique_ptr<uint8_t[]> out(new uint8_t[bytes]);
    if (!png_image_finish_read(&img, nullptr, out.get(), 0, nullptr)) {
        logWrite(LogPriority::Error, "render", std::string("PNG decode: ") + img.message);
        png_image_free(&img);
        return false;
    }
    pixels_ = std::move(out);
    size_ = bytes;
    width_ = static_cast<int>(img.width);
    height_ = static_cast<int>(img.height);
    hasAlpha_ = alpha;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha) {
    clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    size_ = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    pixels_.reset(new uint8_t[size_]);
    std::memcpy(pixels_.get(), rgba, size_);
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
    const uint8_t* src = pixels_.get();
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
    // Positions outside the picture read as transparent black, which also covers an empty image,
    // whose sides are 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
