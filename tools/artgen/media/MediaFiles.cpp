// File helpers of the media writers (see MediaFiles.h).
#include "MediaFiles.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace artgen {

namespace {

// Called by libpng with each run of encoded bytes; the io pointer is the Bytes buffer that
// encodePng registered, so the chunks land in it in stream order.
void appendPngData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

bool writeResource(const std::filesystem::path& resourceDir, const std::string& name,
                   std::string_view data) {
    const std::filesystem::path path = resourceDir / name;
    std::error_code error;
    // An already existing folder is not an error here. The error_code overload reports failure
    // through the variable instead of throwing, so the caller gets false.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", path.parent_path().c_str(),
                     error.message().c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing before the check flushes the buffered bytes, so a full disk shows up in the stream
    // state as well as a failed open or write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeResource(const std::filesystem::path& resourceDir, const std::string& name,
                   const Bytes& data) {
    // The explicit string_view selects the other overload; the bytes are only viewed, not copied.
    return writeResource(resourceDir, name,
                         std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

Rgba fromCairo(cairo_surface_t* surface) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    Rgba image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* out = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        // Rows are found through the stride, which cairo may make larger than width * 4; the
        // result has no such padding.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * y);
        for (int x = 0; x < image.width; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 255;
                // Undoes the premultiplication, with a / 2 added to round to nearest. For a = 128
                // and v = 64 this is (16320 + 64) / 128 = 128. Because a premultiplied v is at
                // most a, the result stays within 255.
                out[c] = static_cast<uint8_t>((v * 255 + a / 2) / a);
            }
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

void tint(cairo_surface_t* surface, double r, double g, double b) {
    cairo_surface_flush(surface);
    // Factors become integers 0..255. An argument above 1 would push a product past eight bits and
    // into the neighbouring channel.
    const uint32_t factor[3] = {static_cast<uint32_t>(std::lround(r * 255)),
                                static_cast<uint32_t>(std::lround(g * 255)),
                                static_cast<uint32_t>(std::lround(b * 255))};
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(stride) * y);
        for (int x = 0; x < width; ++x) {
            // Alpha is kept as it is. Factors of at most 255 only lower the colours, so they stay
            // no greater than alpha, as premultiplied pixels require.
            uint32_t v = row[x] & 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                // Rounded product: 200 with a factor of 128 gives (25600 + 127) / 255 = 100.
                v |= ((((row[x] >> shift) & 255) * factor[c] + 127) / 255) << shift;
            }
            row[x] = v;
        }
    }
    // Tells cairo that the pixels changed behind its back, so later drawing from this surface uses
    // the new ones.
    cairo_surface_mark_dirty(surface);
}

Bytes encodePng(const Rgba& image) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return out;
    png_infop info = png_create_info_struct(png);
    // An error inside a later libpng call jumps back to here, where the structs are freed and an
    // empty buffer is returned in place of a partial PNG.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes{};
    }
    png_set_write_fn(png, &out, appendPngData, nullptr);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // libpng takes a non-const row although it only reads it.
        png_write_row(png, const_cast<png_bytep>(image.pixels.data() + stride * y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes gzip(const Bytes& data) {
    z_stream stream{};
    // 15 window bits + 16 asks zlib for a gzip wrapper; its header has no time stamp by default.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // The buffer is sized for the worst case up front, so one deflate call with Z_FINISH can take
    // the whole input.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Only Z_STREAM_END means that the trailer was written too; otherwise the result is empty.
    return result == Z_STREAM_END ? out : Bytes{};
}

std::string base64(const Bytes& data) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        const size_t left = data.size() - i;
        // Three bytes form one 24-bit group that is cut into four 6-bit digits; missing bytes
        // count as zero. The single byte 77 gives the digits 19 and 16, then two padding signs:
        // "TQ==".
        const uint32_t chunk = (uint32_t{data[i]} << 16) |
                               (left > 1 ? uint32_t{data[i + 1]} << 8 : 0) |
                               (left > 2 ? uint32_t{data[i + 2]} : 0);
        out += kDigits[(chunk >> 18) & 63];
        out += kDigits[(chunk >> 12) & 63];
        out += left > 1 ? kDigits[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kDigits[chunk & 63] : '=';
    }
    return out;
}

}  // namespace artgen
