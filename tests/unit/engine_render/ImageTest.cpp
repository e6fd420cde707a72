// PNG load and save, and the texture cache's sharing and release rules.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/services/Log.h"
#include "support/RenderFixture.h"

namespace render_test {
namespace {

using engine::Image;
using engine::RefPtr;
using engine::TextureCache;

// The result of the decoding is dropped on purpose: a failed load comes back as an empty image,
// never as a null pointer, and callers tell the two apart with empty().
RefPtr<Image> load(const std::string& path) {
    RefPtr<Image> image(new Image);
    // The new image starts with one reference and the RefPtr has added another; releasing the
    // first leaves the RefPtr as sole owner.
    image->release();
    image->initWithPngFile(path);
    return image;
}

// A valid 1 x 1 PNG whose header is rewritten to claim width x height (CRC fixed), less its
// last `cut` bytes.
std::string pngClaiming(const std::filesystem::path& path, uint32_t width, uint32_t height,
                        size_t cut = 0) {
    auto small = makeImage(1, 1, [](int, int) { return Color4B{1, 2, 3, 4}; });
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this helper has
    // to return a string.
    EXPECT_TRUE(small->saveToFile(path.string(), true));
    std::vector<unsigned char> bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Writes the highest byte first: 16000 is 0x3E80 and becomes 00 00 3E 80.
    auto put = [&](int at, uint32_t v) {  // IHDR fields are big-endian
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width is at 16
    // and the height at 20. Five more bytes of header fields end at 28, which puts the CRC at 29.
    // It covers the type and the 13 data bytes, 17 in all from offset 12, and must match or the
    // file would be turned down for its checksum instead of its size.
    put(16, width);
    put(20, height);
    put(29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
    // A cut of 12 removes exactly the end chunk: length, type and CRC of 4 bytes each, with no
    // data.
    bytes.resize(bytes.size() - cut);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

TEST(ImageTest, SavedPngLoadsBackWithOrWithoutAlpha) {
    testing_support::TempDir dir;
    // Each channel follows from the position, so a swapped axis or channel shows. Pixel (2, 1) is
    // red 200, green 200, blue 7 and alpha 62.
    auto image = makeImage(3, 2, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 100), static_cast<uint8_t>(y * 200), 7,
                       static_cast<uint8_t>(60 + x)};
    });
    const std::string withAlpha = (dir.path() / "a.png").string();
    const std::string noAlpha = (dir.path() / "b.png").string();
    ASSERT_TRUE(image->saveToFile(withAlpha, true));
    ASSERT_TRUE(image->saveToFile(noAlpha, false));

    auto a = load(withAlpha);
    ASSERT_EQ(a->width(), 3);
    ASSERT_EQ(a->height(), 2);
    EXPECT_TRUE(a->hasAlpha());
    const auto p = a->pixelAt(2, 1);
    EXPECT_EQ(std::vector<int>({p.r, p.g, p.b, p.a}), std::vector<int>({200, 200, 7, 62}));

    auto b = load(noAlpha);
    EXPECT_FALSE(b->hasAlpha());
    const auto q = b->pixelAt(2, 1);
    // Saved without alpha, the pixel reads back opaque with its colours unchanged. They are stored
    // as they are, not multiplied by the alpha of 62 that was dropped.
    EXPECT_EQ(std::vector<int>({q.r, q.g, q.b, q.a}), std::vector<int>({200, 200, 7, 255}));
}

TEST(ImageTest, MissingOrCorruptFilesGiveAnEmptyImageAndALogEntry) {
    testing_support::TempDir dir;
    const std::string junk = (dir.path() / "junk.png").string();
    // The signature is right, so this gets past a check of the first eight bytes and fails on the
    // chunks that should follow.
    std::ofstream(junk) << "\x89PNG\r\n\x1a\n not really";
    const std::string truncated = (dir.path() / "cut.png").string();
    {
        auto good = makeImage(16, 16, [](int, int) { return Color4B{1, 2, 3, 4}; });
        ASSERT_TRUE(good->saveToFile(truncated, true));
        // The signature and header chunk take the first 33 bytes, so the size can still be read
        // and the damage lies behind it.
        std::filesystem::resize_file(truncated, 60);
    }
    // Well-formed headers that claim too much: 100000 x 100000 (40 GB of RGBA), 16000 x 16000
    // (each side allowed, 1 GB in all), and the latter without its end chunk.
    const std::string huge = pngClaiming(dir.path() / "huge.png", 100000, 100000);
    const std::string wide = pngClaiming(dir.path() / "wide.png", 16000, 16000);
    const std::string cutShort = pngClaiming(dir.path() / "cut-short.png", 16000, 16000, 12);
    const std::vector<std::string> refused = {huge, wide, cutShort};
    for (const std::string& path :
         {(dir.path() / "none.png").string(), junk, truncated, huge, wide, cutShort}) {
        // A new capture for each file, so that an entry left by one cannot satisfy the check for
        // the next.
        engine::LogCapture log;
        auto image = load(path);
        EXPECT_TRUE(image->empty()) << path;
        EXPECT_EQ(image->width(), 0) << path;
        EXPECT_FALSE(log.entries().empty()) << path;
        // Only the files with oversized claims must be logged as refused; for the others any entry
        // will do.
        if (std::find(refused.begin(), refused.end(), path) != refused.end()) {
            EXPECT_TRUE(log.contains("refused")) << path;
        }
    }
    RefPtr<Image> empty(new Image);
    empty->release();
    engine::LogCapture log;
    EXPECT_FALSE(empty->saveToFile((dir.path() / "e.png").string(), true));
}

// RGBA pixels written as PNG by libpng with the row filters `filters` (PNG_FILTER_*), the image
// data cut into chunks of `chunk` bytes.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int width, int height, int filters,
                               size_t chunk) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, from any of the calls below. Both
    // structures were created before it, so they can be freed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture";
        return {};
    }
    // libpng hands each piece of output to this function, which finds the vector again through the
    // pointer registered with it.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Limiting the choice to one filter makes the rows use it, so that each decoder path is tested
    // by itself; with all of them allowed, libpng chooses row by row.
    png_set_filter(png, 0, filters);
    // The size of this buffer is the size of the image data chunks, so it has to be set before the
    // first row is written.
    png_set_compression_buffer_size(png, chunk);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every row filter undone exactly, over an odd width (rows that are not a whole number of
// words) and image data in many chunks; a chunk damaged in its data, its CRC kept or made to
// match, is refused.
TEST(ImageTest, PngRowFiltersDecodeExactlyAndDamagedDataIsRefused) {
    constexpr int kWidth = 37, kHeight = 23;
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    uint32_t state = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same
        // picture on every run. Only the top four bits are used, adding noise of 0 to 15: byte 5,
        // the green of pixel 1, is 60 + 3 + noise.
        state = state * 1103515245u + 12345u;
        // Gradients with noise, so that each filter leaves bytes of every size to undo.
        rgba[i] = static_cast<uint8_t>((i % 4) * 60 + (i / 4) % kWidth * 3 + (state >> 28));
    }
    const struct {
        const char* name;
        int filters;
    } cases[] = {{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
                 {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
                 {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> png = encodePng(rgba, kWidth, kHeight, c.filters, 256);
        Image image;
        ASSERT_TRUE(image.initWithPngData(png.data(), png.size())) << c.name;
        ASSERT_EQ(image.width(), kWidth) << c.name;
        ASSERT_EQ(image.height(), kHeight) << c.name;
        EXPECT_TRUE(image.hasAlpha()) << c.name;
        ASSERT_EQ(image.dataSize(), rgba.size()) << c.name;
        EXPECT_EQ(std::memcmp(image.data(), rgba.data(), rgba.size()), 0) << c.name;
    }

    const std::vector<uint8_t> png = encodePng(rgba, kWidth, kHeight, PNG_ALL_FILTERS, 256);
    // 8 bytes of signature and 25 of header chunk (4 length, 4 type, 13 data, 4 CRC). The check
    // below makes sure that the image data really starts here, since the offsets that follow
    // depend on it.
    const size_t idat = 33;  // after the signature and the header chunk
    ASSERT_EQ(std::memcmp(png.data() + idat + 4, "IDAT", 4), 0);
    const uint32_t length = uint32_t{png[idat]} << 24 | uint32_t{png[idat + 1]} << 16 |
                            uint32_t{png[idat + 2]} << 8 | png[idat + 3];
    for (bool crcMatches : {false, true}) {
        std::vector<uint8_t> damaged = png;
        // The data begins 8 bytes into the chunk, after length and type. An exclusive or with a
        // non-zero value is certain to change the byte, here in the middle of the data.
        damaged[idat + 8 + length / 2] ^= 0x5a;
        // With the old CRC the checksum gives the damage away. With a new one over type and data,
        // hence length + 4, the chunk looks intact and the error has to be found in the compressed
        // data itself.
        if (crcMatches) {
            const uint32_t crc =
                static_cast<uint32_t>(crc32(0, damaged.data() + idat + 4, length + 4));
            for (int i = 0; i < 4; ++i)
                damaged[idat + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        }
        engine::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithPngData(damaged.data(), damaged.size())) << crcMatches;
        EXPECT_TRUE(image.empty()) << crcMatches;
        EXPECT_FALSE(log.entries().empty()) << crcMatches;
    }
}

TEST(TextureWithoutContextTest, KeepsItsSizeSoLogicOnlyRunsCanLayOutSprites) {
    engine::RefPtr<engine::Texture2D> t(new engine::Texture2D);
    t->release();
    // The image is a temporary that lives until the end of the whole statement, so the plain
    // pointer stays valid during the call.
    ASSERT_TRUE(t->initWithImage(makeImage(6, 3,
                                           [](int, int) {
                                               return Color4B{1, 2, 3, 255};
                                           })
                                     .get(),
                                 engine::PixelFormat::RGBA4444));
    // Name 0 means that no GL texture exists, as this test has no render fixture to provide a
    // context. The sizes still come from the image.
    EXPECT_EQ(t->name(), 0u);
    EXPECT_EQ(t->pixelsWide(), 6);
    EXPECT_EQ(t->contentSize(), engine::Size(6, 3));
}

class TextureBytesTest : public RenderTest {};

// The live figure follows uploads, re-uploads and destruction, so a texture that is never
// freed shows up in it however it was made.
TEST_F(TextureBytesTest, FollowsEveryUploadAndRelease) {
    // The figure covers the whole process, so the test compares against this starting value
    // instead of zero.
    const size_t before = engine::Texture2D::liveBytes();
    auto pixel = [](int, int) { return Color4B{1, 2, 3, 255}; };
    {
        engine::RefPtr<engine::Texture2D> t(new engine::Texture2D);
        t->release();
        ASSERT_TRUE(t->initWithImage(makeImage(8, 4, pixel).get(), engine::PixelFormat::RGBA8888));
        EXPECT_EQ(engine::Texture2D::liveBytes(), before + 8 * 4 * 4);
        // Loading into the same texture again replaces the first upload: the figure has to be 4 ×
        // 4 × 2 = 32 bytes above the start, not 128 + 32.
        ASSERT_TRUE(t->initWithImage(makeImage(4, 4, pixel).get(), engine::PixelFormat::RGBA4444));
        EXPECT_EQ(engine::Texture2D::liveBytes(), before + 4 * 4 * 2);
    }
    EXPECT_EQ(engine::Texture2D::liveBytes(), before);
}

class TextureCacheTest : public RenderTest {};

TEST_F(TextureCacheTest, SharesOneTexturePerFileAndDropsOnlyUnusedOnes) {
    testing_support::TempDir dir;
    const std::string a = (dir.path() / "a.png").string();
    const std::string b = (dir.path() / "b.png").string();
    auto img = makeImage(4, 4, [](int, int) { return Color4B{9, 9, 9, 255}; });
    ASSERT_TRUE(img->saveToFile(a, true));
    ASSERT_TRUE(img->saveToFile(b, true));

    TextureCache& cache = TextureCache::instance();
    engine::Texture2D* ta = cache.addImage(a);
    ASSERT_NE(ta, nullptr);
    // The same file spelled with an extra "." has to lead to the same texture, so the cache cannot
    // use the raw path as its key.
    EXPECT_EQ(cache.addImage((dir.path() / "." / "a.png").string()), ta);
    EXPECT_EQ(cache.textureForKey(a), ta);
    EXPECT_EQ(ta->pixelsWide(), 4);

    // The RefPtr counts as a user of b, while ta is a plain pointer that keeps nothing alive. The
    // cleanup therefore drops a and keeps b, and ta must not be followed after it.
    RefPtr<engine::Texture2D> held = cache.addImage(b);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey(a), nullptr);
    EXPECT_EQ(cache.textureForKey(b), held.get());

    engine::LogCapture log;
    EXPECT_EQ(cache.addImage((dir.path() / "missing.png").string()), nullptr);
    EXPECT_TRUE(log.contains("missing.png"));
}

}  // namespace
}  // namespace render_test
