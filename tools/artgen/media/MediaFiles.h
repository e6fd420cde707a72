// Helpers shared by the media writers: cairo handles, writing a byte buffer under the resource
// folder, encoding RGBA pixels as PNG, gzip and base64 (the embedded texture of particle files).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

using Bytes = std::vector<uint8_t>;

// Owning handles for cairo objects.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;

// Straight (not premultiplied) 8-bit RGBA, row after row, no padding.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Writes data to resourceDir / name, creating the folders; on failure logs and returns false.
bool writeResource(const std::filesystem::path& resourceDir, const std::string& name,
                   std::string_view data);
bool writeResource(const std::filesystem::path& resourceDir, const std::string& name,
                   const Bytes& data);

// Converts a cairo ARGB32 surface (premultiplied) to straight RGBA.
Rgba fromCairo(cairo_surface_t* surface);

// Multiplies the colour of every pixel of an ARGB32 surface by (r, g, b), each 0..1, the way a
// tinted sprite is drawn.
void tint(cairo_surface_t* surface, double r, double g, double b);

// PNG of the image (8-bit RGBA, no time stamp, so equal pixels give equal bytes).
Bytes encodePng(const Rgba& image);

// A gzip member (zero modification time) of data.
Bytes gzip(const Bytes& data);

std::string base64(const Bytes& data);

}  // namespace artgen
