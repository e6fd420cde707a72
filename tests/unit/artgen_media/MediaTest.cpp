// The generated media read back the way the game reads them: bitmap fonts with their pages,
// particle descriptions with their textures, and the WAV sounds.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Media.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Reads in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty string, which the decoders below turn into an empty result for the tests to
// catch.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Pixels lie row by row from the top, four bytes each in the order R, G, B, A. At width 10 the
// pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92 and its alpha is byte 95. The accessors do not
// check bounds, so callers test the rectangle against the image first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    const uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Width, height and pixels are set together after the last step succeeds, so a width of 0 marks
// every failure, be it empty input, a bad header or damaged data. Callers assert on the width
// before they touch pixels.
Image decodePng(const std::string& bytes) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return image;
    // Set between the two libpng calls: it makes the library convert whatever the file holds to
    // 8-bit RGBA, and PNG_IMAGE_SIZE on the next line computes the buffer size from it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for tightly packed rows from the top down, the layout that Image's
    // index arithmetic assumes.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba = std::move(pixels);
    return image;
}

// "key=value key="quoted value"" pairs of one line of a text .fnt file, after its tag.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    // The search starts at the space after the tag, so "char id=65 x=3" yields id and x but not
    // "char". A line without a space gives an empty map.
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t eq = line.find('=', i);
        // Trailing spaces leave no further '=', which ends the walk here.
        if (eq == std::string::npos) break;
        const std::string key = line.substr(i, eq - i);
        size_t end;
        // A quoted value may contain spaces, so it runs to the closing quote instead of the next
        // space; the step past that quote keeps it out of the following key.
        if (line[eq + 1] == '"') {
            end = line.find('"', eq + 2);
            out[key] = line.substr(eq + 2, end - eq - 2);
            ++end;
        } else {
            end = line.find(' ', eq);
            // The last pair of a line has no space after it: npos then serves as the length,
            // taking the rest of the line, and as the position that ends the loop.
            out[key] = line.substr(eq + 1, end == std::string::npos ? end : end - eq - 1);
        }
        i = end;
    }
    return out;
}

// Directory iteration has no specified order, hence the sort; names are relative to the root so
// that the listings of two different folders can be compared directly.
std::vector<std::string> sortedFiles(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ArtgenFonts, BitmapFontsCoverPrintableAsciiInsideTheirPage) {
    TempDir dir;
    const auto written = artgen::writeFonts(dir.path());
    for (const int size : {32, 64}) {
        SCOPED_TRACE(size);
        const std::string name = "font/Dfpopw5-" + std::to_string(size) + ".fnt";
        // The writer reports names relative to the folder it was given, with the "font/" part
        // included, so the same string finds the file on disk.
        ASSERT_NE(std::find(written.begin(), written.end(), name), written.end());
        std::istringstream text(readFile(dir.path() / name));
        std::map<std::string, std::string> common, page;
        std::map<int, std::map<std::string, std::string>> chars;
        for (std::string line; std::getline(text, line);) {
            const std::string tag = line.substr(0, line.find(' '));
            if (tag == "common") common = fields(line);
            if (tag == "page") page = fields(line);
            if (tag == "char") {
                auto f = fields(line);
                // emplace refuses an id that is already present, so a glyph described twice fails
                // here instead of silently replacing the first.
                EXPECT_TRUE(chars.emplace(std::stoi(f["id"]), f).second) << "duplicate " << line;
            }
        }
        ASSERT_EQ(std::stoi(common["lineHeight"]), size);
        const int base = std::stoi(common["base"]);
        // For size 32 the baseline must lie from 17 to 31, for size 64 from 33 to 63: in the lower
        // half of the line, with some room left below it for descenders.
        EXPECT_GT(base, size / 2);
        EXPECT_LT(base, size);

        // The page name in the .fnt is relative to the folder of the .fnt itself, so "font" is put
        // in front again.
        const Image image = decodePng(readFile(dir.path() / "font" / page["file"]));
        ASSERT_GT(image.width, 0) << page["file"];
        EXPECT_EQ(image.width, std::stoi(common["scaleW"]));
        EXPECT_EQ(image.height, std::stoi(common["scaleH"]));

        for (int id = 32; id <= 126; ++id) {
            SCOPED_TRACE(static_cast<char>(id));
            // Checked before the lookup, because operator[] would insert an empty glyph for a
            // missing id.
            ASSERT_TRUE(chars.count(id));
            auto& c = chars[id];
            const int x = std::stoi(c["x"]), y = std::stoi(c["y"]);
            const int w = std::stoi(c["width"]), h = std::stoi(c["height"]);
            EXPECT_GT(std::stoi(c["xadvance"]), 0);
            // An assertion and not an expectation: the pixel reads below index the page without
            // bounds checks, so a rectangle reaching outside it has to end the test here.
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= image.width && y + h <= image.height);
            // A space needs an advance and a valid rectangle but has no ink, so the checks on its
            // pixels are left out.
            if (id == ' ') continue;
            ASSERT_GT(w * h, 0);
            // The rectangle holds the glyph: it is trimmed, so its edge rows show ink.
            int top = 0, bottom = 0;
            // The strongest alpha of the first and last row is enough: one pixel that is not fully
            // transparent in each proves that the trim left no empty row above or below. The side
            // columns are not examined.
            for (int i = 0; i < w; ++i) {
                top = std::max<int>(top, image.alpha(x + i, y));
                bottom = std::max<int>(bottom, image.alpha(x + i, y + h - 1));
            }
            EXPECT_GT(top, 0);
            EXPECT_GT(bottom, 0);
            // The glyph stays on the line give or take its outline and shadow.
            const int yoffset = std::stoi(c["yoffset"]);
            // For size 32 a glyph may start 4 pixels above the line and end at 42 at the latest;
            // for size 64 the limits are -8 and 85.
            EXPECT_GE(yoffset, -size / 8);
            EXPECT_LE(yoffset + h, size + size / 3);
        }

        // Glyphs are white (labels tint them) inside a dark outline.
        auto& h = chars['H'];
        // The start values are the failing ends of both checks, so a glyph without a single nearly
        // opaque pixel fails instead of passing by default.
        int brightest = 0, darkest = 255;
        for (int y = 0; y < std::stoi(h["height"]); ++y) {
            for (int x = 0; x < std::stoi(h["width"]); ++x) {
                const uint8_t* p = image.pixel(std::stoi(h["x"]) + x, std::stoi(h["y"]) + y);
                // Softened edges and the shadow mix colours with transparency, so pixels below
                // alpha 250 say nothing about the pure fill or outline colour.
                if (p[3] < 250) continue;
                // The smallest channel measures white and the largest measures dark, so a tint
                // cannot pass for either: a yellow of 255, 255, 0 counts as 0 for brightness and
                // as 255 for darkness.
                brightest = std::max<int>(brightest, std::min({p[0], p[1], p[2]}));
                darkest = std::min<int>(darkest, std::max({p[0], p[1], p[2]}));
            }
        }
        EXPECT_GE(brightest, 250);
        EXPECT_LE(darkest, 40);
    }
}

// A bitmap font as a label reads it: the .fnt's glyph rectangles and offsets, and its page.
struct BitmapFontFile {
    int lineHeight = 0, base = 0;
    Image page;
    std::map<int, std::map<std::string, int>> chars;
    // Throws when the glyph or the key is missing, so a gap in the font fails the test instead of
    // reading as 0.
    int get(int id, const char* key) const { return chars.at(id).at(key); }
};

// A missing .fnt leaves the page empty, which the caller detects by its width of 0. A glyph line
// lacking one of the seven numbers makes stoi throw.
BitmapFontFile readBitmapFont(const fs::path& dir, int size) {
    BitmapFontFile font;
    std::istringstream text(readFile(dir / ("font/Dfpopw5-" + std::to_string(size) + ".fnt")));
    for (std::string line; std::getline(text, line);) {
        const std::string tag = line.substr(0, line.find(' '));
        auto f = fields(line);
        if (tag == "common") {
            font.lineHeight = std::stoi(f["lineHeight"]);
            font.base = std::stoi(f["base"]);
        } else if (tag == "page") {
            font.page = decodePng(readFile(dir / "font" / f["file"]));
        } else if (tag == "char") {
            auto& c = font.chars[std::stoi(f["id"])];
            for (const char* key : {"x", "y", "width", "height", "xoffset", "yoffset", "xadvance"})
                c[key] = std::stoi(f[key]);
        }
    }
    return font;
}

// One glyph as the balance shows it: tinted black, so only its coverage shows on the light
// plate, drawn at `scale` with bilinear sampling as the renderer does, its pen at `pen` (in
// the font's pixels) on a canvas `advance` font pixels wide. Ink is coverage of a half or more.
struct InkMask {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;
    // Positions outside the canvas count as blank, which lets the neighbour search in the digit
    // test look one pixel past the border without checks of its own.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x];
    }
};

// Works backwards: each canvas pixel is mapped to font pixels and sampled there. The canvas size
// follows from the line height, the advance and the scale but not from the glyph, so masks made
// with the same three can be compared index by index. For a line height of 32 the border is 8, the
// height 48, and at scale 0.8 the mask is 38 rows high.
InkMask inkOf(const BitmapFontFile& font, int id, double scale, int pen, int advance) {
    const int pad = font.lineHeight / 4;
    const int w = advance + 2 * pad, h = font.lineHeight + 2 * pad;
    const int gx = font.get(id, "x"), gy = font.get(id, "y");
    const int gw = font.get(id, "width"), gh = font.get(id, "height");
    const int left = pad + pen + font.get(id, "xoffset"), top = pad + font.get(id, "yoffset");
    // Moves a canvas position into the glyph's rectangle and gives 0 outside it, so sampling at
    // the rim fades to blank and does not pick up the glyph stored next to it on the page.
    auto coverage = [&](int x, int y) -> double {
        x -= left, y -= top;
        if (x < 0 || y < 0 || x >= gw || y >= gh) return 0;
        return font.page.alpha(gx + x, gy + y) / 255.0;
    };
    InkMask mask;
    mask.width = static_cast<int>(w * scale);
    mask.height = static_cast<int>(h * scale);
    mask.ink.resize(static_cast<size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // The halves align pixel centres. At scale 1.0 u equals x and the glyph is copied
            // unfiltered; at 0.8 the first pixel samples at 0.5 / 0.8 - 0.5 = 0.125.
            const double u = (x + 0.5) / scale - 0.5, v = (y + 0.5) / scale - 0.5;
            // Needs floor, since a bare cast rounds toward zero and positions can be negative: at
            // scale 1.3 the first pixel lies at about -0.115, which belongs between -1 and 0 with
            // a weight of about 0.885 for the latter.
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const double fu = u - u0, fv = v - v0;
            const double a =
                (1 - fu) * (1 - fv) * coverage(u0, v0) + fu * (1 - fv) * coverage(u0 + 1, v0) +
                (1 - fu) * fv * coverage(u0, v0 + 1) + fu * fv * coverage(u0 + 1, v0 + 1);
            mask.ink[y * mask.width + x] = a >= 0.5;
        }
    }
    return mask;
}

// The mask as text, for a failure's message.
std::string picture(const InkMask& m) {
    std::string text;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) text += m.at(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The counters of a glyph: regions without ink that the ink closes off from the canvas edge.
int holes(const InkMask& m) {
    // Flood-fills each blank region once and counts those that do not reach the canvas edge. A
    // pixel is marked when it is pushed, not when it is popped, so none enters the stack twice. A
    // blank canvas gives 0, a ring 1, and a figure with two loops 2.
    std::vector<int> seen(m.ink.size(), 0);
    int closed = 0;
    for (int start = 0; start < static_cast<int>(m.ink.size()); ++start) {
        if (m.ink[start] || seen[start]) continue;
        bool edge = false;
        std::vector<int> todo = {start};
        seen[start] = 1;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            const int x = i % m.width, y = i / m.width;
            edge |= x == 0 || y == 0 || x == m.width - 1 || y == m.height - 1;
            // Blank pixels connect along sides and not across corners, so a thin diagonal stroke
            // whose pixels meet at their corners still closes a counter.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= m.width || ny >= m.height) continue;
                const int n = ny * m.width + nx;
                if (!m.ink[n] && !seen[n]) seen[n] = 1, todo.push_back(n);
            }
        }
        closed += !edge;
    }
    return closed;
}

// Every digit of the balance reads on its own at the scales the pages draw the fonts at: 0, 4,
// 6, 8 and 9 keep their counters open, no two digits look alike (an eighth of their ink at
// least differs: 8 and 9 differed by a tenth, 0 and 6 by less), and neighbours do not touch.
TEST(ArtgenFonts, EveryDigitReadsApartFromTheOthers) {
    TempDir dir;
    artgen::writeFonts(dir.path());
    // Indexed by the digit. The 4 is expected in its closed form, with one counter.
    const int kCounters[10] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};
    struct Size {
        int font;
        double scale;
    };
    for (const Size size : {Size{32, 0.8}, Size{32, 1.0}, Size{32, 1.3}, Size{64, 0.7},
                            Size{64, 0.8}, Size{64, 0.85}, Size{64, 1.0}}) {
        SCOPED_TRACE(testing::Message() << size.font << " px at " << size.scale);
        const BitmapFontFile font = readBitmapFont(dir.path(), size.font);
        ASSERT_GT(font.page.width, 0);
        // All ten digits are drawn on a canvas as wide as the widest advance, which makes their
        // masks equal in size for the comparison by pairs.
        int widest = 0;
        for (int d = '0'; d <= '9'; ++d) widest = std::max(widest, font.get(d, "xadvance"));
        std::vector<InkMask> alone;
        for (int d = '0'; d <= '9'; ++d) {
            alone.push_back(inkOf(font, d, size.scale, 0, widest));
            EXPECT_EQ(holes(alone.back()), kCounters[d - '0']) << "digit " << char(d) << "\n"
                                                               << picture(alone.back());
        }
        for (int a = 0; a < 10; ++a) {
            for (int b = a + 1; b < 10; ++b) {
                // One count holds the pixels inked in exactly one of the two masks, the other
                // those inked in at least one. The division rounds down: if 300 pixels are inked
                // in either, 37 must differ.
                int differ = 0, either = 0;
                for (size_t i = 0; i < alone[a].ink.size(); ++i) {
                    differ += alone[a].ink[i] != alone[b].ink[i];
                    either += alone[a].ink[i] || alone[b].ink[i];
                }
                EXPECT_GE(differ, either / 8) << "digits " << a << " and " << b;
            }
        }
        // Goes through all 100 ordered pairs, doubles included, because the gap depends on which
        // digit comes first: 17 and 71 bring different sides together.
        for (int a = '0'; a <= '9'; ++a) {
            for (int b = '0'; b <= '9'; ++b) {
                const int advance = font.get(a, "xadvance");
                const InkMask left = inkOf(font, a, size.scale, 0, advance + widest);
                // The second digit's pen stands at the first one's advance on a canvas of the same
                // size, so both are sampled on one pixel grid and rounding at the joint falls as
                // it would in a drawn number.
                const InkMask right = inkOf(font, b, size.scale, advance, advance + widest);
                bool touch = false;
                for (int y = 0; y < left.height && !touch; ++y) {
                    for (int x = 0; x < left.width && !touch; ++x) {
                        if (!left.at(x, y)) continue;
                        // Searches the 3 by 3 block around each inked pixel, so at least one blank
                        // pixel must separate the digits; meeting at a corner already counts as
                        // touching.
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) touch |= right.at(x + dx, y + dy);
                    }
                }
                EXPECT_FALSE(touch) << char(a) << " runs into " << char(b);
            }
        }
    }
}

TEST(ArtgenFonts, ShipsTheLabelTtf) {
    TempDir dir;
    artgen::writeFonts(dir.path());
    const std::string ttf = readFile(dir.path() / "fonts/Arial.ttf");
    ASSERT_GE(ttf.size(), 4u);
    // A TrueType font starts with the sfnt version 1.0.
    EXPECT_EQ(ttf.substr(0, 4), std::string("\0\1\0\0", 4));
}

// Collects six bits a character and emits a byte whenever eight are waiting. "TW" brings 19 and
// 22, that is 1238 in twelve bits; shifted right by 4 it gives 77, the letter M, and four bits
// wait for the next character.
std::vector<uint8_t> fromBase64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(digits, ch);
        // Padding, line breaks and indentation are skipped. The zero character needs its own test,
        // since strchr finds the terminator of the digit string and would give it the value 64.
        if (ch == '=' || at == nullptr || ch == '\0') continue;
        bits = (bits << 6) | static_cast<uint32_t>(at - digits);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>((bits >> count) & 255));
        }
    }
    return out;
}

std::string gunzip(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // 15 selects the largest window, and the added 32 lets zlib recognise a gzip or a zlib header
    // by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return {};
    // The output is limited to 1 MiB, inflated in one call. Larger or truncated data does not
    // reach Z_STREAM_END and comes back as an empty string, which decodePng then reports as width
    // 0.
    std::string out(1 << 20, '\0');
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

TEST(ArtgenParticles, DescriptionsHoldWhatAParticleLoaderReads) {
    TempDir dir;
    const auto written = artgen::writeParticles(dir.path());
    const std::vector<std::string> common = {"maxParticles",
                                             "angle",
                                             "angleVariance",
                                             "duration",
                                             "blendFuncSource",
                                             "blendFuncDestination",
                                             "startColorRed",
                                             "startColorGreen",
                                             "startColorBlue",
                                             "startColorAlpha",
                                             "startColorVarianceRed",
                                             "startColorVarianceGreen",
                                             "startColorVarianceBlue",
                                             "startColorVarianceAlpha",
                                             "finishColorRed",
                                             "finishColorGreen",
                                             "finishColorBlue",
                                             "finishColorAlpha",
                                             "finishColorVarianceRed",
                                             "finishColorVarianceGreen",
                                             "finishColorVarianceBlue",
                                             "finishColorVarianceAlpha",
                                             "startParticleSize",
                                             "startParticleSizeVariance",
                                             "finishParticleSize",
                                             "finishParticleSizeVariance",
                                             "sourcePositionVariancex",
                                             "sourcePositionVariancey",
                                             "rotationStart",
                                             "rotationStartVariance",
                                             "rotationEnd",
                                             "rotationEndVariance",
                                             "emitterType",
                                             "particleLifespan",
                                             "particleLifespanVariance",
                                             "textureFileName",
                                             "textureImageData"};
    const std::vector<std::string> gravity = {"gravityx",
                                              "gravityy",
                                              "speed",
                                              "speedVariance",
                                              "radialAcceleration",
                                              "radialAccelVariance",
                                              "tangentialAcceleration",
                                              "tangentialAccelVariance"};
    const std::vector<std::string> radius = {"maxRadius", "maxRadiusVariance", "minRadius",
                                             "rotatePerSecond", "rotatePerSecondVariance"};
    for (const char* name : {"lizi/jiangchi.plist", "lizi/daoju.plist", "lizi/cityLight.plist"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(std::find(written.begin(), written.end(), name), written.end());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((dir.path() / name).c_str()));
        std::map<std::string, std::string> values;
        // A property list dictionary holds keys and values as alternating siblings, so the node
        // after each key is its value. The text is taken whatever the value's element is called.
        for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
             key = key.next_sibling("key")) {
            values[key.text().get()] = key.next_sibling().text().get();
        }
        std::vector<std::string> required = common;
        const int mode = std::stoi(values["emitterType"]);
        ASSERT_TRUE(mode == 0 || mode == 1);
        // The emitter type decides which extra keys are needed: 0 takes the gravity set, 1 the
        // radius set.
        const auto& extra = mode == 0 ? gravity : radius;
        required.insert(required.end(), extra.begin(), extra.end());
        // Has to run before the lookups below, because operator[] inserts the keys it does not
        // find and they would then count as present.
        for (const auto& key : required) EXPECT_TRUE(values.count(key)) << key;

        // The pages remove each effect when it finishes, so it must finish; the loader
        // derives the emission rate as maxParticles / lifespan.
        EXPECT_GT(std::stod(values["duration"]), 0);
        EXPECT_GT(std::stoi(values["maxParticles"]), 0);
        EXPECT_GT(std::stod(values["particleLifespan"]), 0);

        // The texture exists twice, as a PNG beside the description and as compressed base64
        // inside it. Decoded pixels are compared, not file bytes, so the two may be encoded
        // differently.
        const Image file = decodePng(readFile(dir.path() / "lizi" / values["textureFileName"]));
        const Image embedded = decodePng(gunzip(fromBase64(values["textureImageData"])));
        // Without this, two failed decodes would compare as equal empty images.
        ASSERT_GT(file.width, 0);
        EXPECT_EQ(file.width, embedded.width);
        EXPECT_EQ(file.rgba, embedded.rgba);
    }
}

struct Wav {
    // A format of 0 stands for a file that readWav rejected; plain PCM is 1.
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads a canonical RIFF WAV, checking that every size field agrees with the file.
Wav readWav(const std::string& bytes) {
    Wav wav;
    // Builds a little-endian number from its highest byte down: 44 AC 00 00 in hex gives 44100.
    // The cast to an unsigned byte keeps values from 128 up from spreading their sign over the
    // result.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     (static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    // The length test comes first because the readers index without checks. One second of mono
    // 16-bit sound at 22050 Hz has 44100 data bytes in a file of 44144, so the size fields must
    // read 44136 at offset 4 and 44100 at offset 40.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || u32(4) != bytes.size() - 8 || u32(16) != 16 ||
        bytes.compare(36, 4, "data") != 0 || u32(40) != bytes.size() - 44) {
        return wav;
    }
    wav.format = u16(20);
    wav.channels = u16(22);
    wav.rate = static_cast<int>(u32(24));
    wav.bits = u16(34);
    // The byte rate and the frame size must follow from the other fields: 44100 and 2 for mono
    // 16-bit at 22050 Hz. A mismatch clears the format, so callers have one field to test.
    if (u32(28) != static_cast<uint32_t>(wav.rate * wav.channels * wav.bits / 8) ||
        u16(32) != wav.channels * wav.bits / 8) {
        wav.format = 0;
        return wav;
    }
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

TEST(ArtgenSounds, EverySoundIsClean16BitPcm) {
    TempDir dir;
    const auto written = artgen::writeSounds(dir.path());
    std::set<std::string> expected = {"music/reelspin_normal_1.wav",
                                      "music/button.wav",
                                      "music/swin.wav",
                                      "music/mwin.wav",
                                      "music/poker.wav",
                                      "music/jisuan.wav",
                                      "music/zhuanpan.wav",
                                      "music/zhuanpan_win.wav",
                                      "music/pp.wav",
                                      "music/kaibaoxiang.wav",
                                      "music/pingtu.wav",
                                      "music/cats_bonus.wav",
                                      "music/Slots_Underwater.wav"};
    for (int i = 1; i <= 5; ++i) {
        expected.insert("music/reel_stop_tone_0" + std::to_string(i) + ".wav");
    }
    // Compares whole sets, so an extra sound fails as much as a missing one; a sound added to the
    // generator has to be listed here too.
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), expected);

    size_t totalBytes = 0;
    for (const auto& name : expected) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(dir.path() / name);
        totalBytes += bytes.size();
        const Wav wav = readWav(bytes);
        // Stops at a rejected file, whose rate may still be 0 and is the divisor of the length
        // below.
        ASSERT_EQ(wav.format, 1) << "not a consistent PCM WAV";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.rate == 44100 || wav.rate == 22050);
        const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 10.0);
        int peak = 0;
        // Widened to int before the absolute value, so -32768 counts as 32768. The peak must end
        // up from 3277 to 32766.
        for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int{v}));
        // Loud enough to hear next to the others (which leave room for each other), never
        // clipped.
        EXPECT_GT(peak, 32768 / 10);
        EXPECT_LT(peak, 32767);
        // Sounds start and end at rest: no click when they start or are cut.
        const bool loops = name == "music/reelspin_normal_1.wav" || name == "music/poker.wav" ||
                           name == "music/jisuan.wav";
        if (!loops) {
            // 200 is about 0.6 percent of full scale.
            EXPECT_LT(std::abs(int{wav.samples.front()}), 200);
            EXPECT_LT(std::abs(int{wav.samples.back()}), 200);
        } else {
            // A loop's seam is no harder a step than the sound takes just before and after it.
            const size_t n = wav.samples.size(), window = static_cast<size_t>(wav.rate) / 200;
            int localStep = 0;
            // Takes the largest step between neighbouring samples at both ends of the file. The
            // jump from the last sample back to the first is measured against it, so a lively
            // sound may have a larger seam than a quiet one.
            for (size_t i = 1; i < window; ++i) {
                localStep = std::max({localStep, std::abs(wav.samples[i] - wav.samples[i - 1]),
                                      std::abs(wav.samples[n - i] - wav.samples[n - i - 1])});
            }
            EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), localStep);
        }
    }
    // 6 MiB for all sounds together, which is about 71 seconds of mono 16-bit sound at 44100 Hz.
    EXPECT_LT(totalBytes, 6u << 20);
}

// A file that readWav rejects has no samples and gives 0.
int peakOf(const fs::path& file) {
    int peak = 0;
    for (int16_t v : readWav(readFile(file)).samples) peak = std::max(peak, std::abs(int{v}));
    return peak;
}

// The loudest a mix can be: a bed (music, the wheel's turn, the reels' spin) under the two
// loudest effects, all at their peaks in the same sample. It stays at -1 dBFS.
TEST(ArtgenSounds, ABedWithTwoEffectsStaysBelowFullScale) {
    TempDir dir;
    const auto written = artgen::writeSounds(dir.path());
    const std::set<std::string> beds = {"music/reelspin_normal_1.wav", "music/poker.wav",
                                        "music/jisuan.wav", "music/zhuanpan.wav"};
    int loudestBed = 0;
    std::vector<int> effects;
    for (const auto& name : written) {
        const int peak = peakOf(dir.path() / name);
        // One bed plays at a time in this mix, so the loudest is enough; each file not listed as a
        // bed counts as an effect.
        if (beds.count(name))
            loudestBed = std::max(loudestBed, peak);
        else
            effects.push_back(peak);
    }
    ASSERT_GE(effects.size(), 2u);
    // Sorting through reverse iterators puts the loudest first, so the first two entries are the
    // pair to add.
    std::sort(effects.rbegin(), effects.rend());
    // 32768 times 10 to the power of -1/20, about 0.8913. A bed of 9000 with two effects of 10000
    // sums to 29000 and passes; effects of 10200 would bring it to 29400 and fail.
    const int oneDb = 29205;  // -1 dBFS
    EXPECT_LE(loudestBed + effects[0] + effects[1], oneDb)
        << "bed " << loudestBed << ", effects " << effects[0] << " and " << effects[1];
}

TEST(ArtgenMedia, SameBytesOnEveryRun) {
    // Two folders filled by the same code show whether the output depends on the time, on unseeded
    // randomness or on the target path.
    TempDir first, second;
    for (const fs::path& dir : {first.path(), second.path()}) {
        artgen::writeFonts(dir);
        artgen::writeParticles(dir);
        artgen::writeSounds(dir);
    }
    const auto names = sortedFiles(first.path());
    // Two empty listings would be equal, so the comparison needs at least one file to mean
    // anything.
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(names, sortedFiles(second.path()));
    for (const auto& name : names) {
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the binary
        // contents of both files.
        EXPECT_TRUE(readFile(first.path() / name) == readFile(second.path() / name)) << name;
    }
}

TEST(ArtgenMedia, UnwritableFolderWritesNothingAndSaysSo) {
    TempDir dir;
    // A plain file where the resource folder should be: nothing can be created under it.
    const fs::path blocked = dir.path() / "blocked";
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // writers try to create folders under it.
    std::ofstream(blocked) << "x";
    // An empty list is how a writer reports failure, since on success it returns the names it
    // wrote.
    EXPECT_TRUE(artgen::writeFonts(blocked).empty());
    EXPECT_TRUE(artgen::writeParticles(blocked).empty());
    EXPECT_TRUE(artgen::writeSounds(blocked).empty());
}

}  // namespace
