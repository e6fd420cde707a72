// Golden images: a test's frame compared with a reference picture kept in the repository
// (tests/golden/<name>.png), so that a page that changes to the eye fails its test.
//
// The reference is the frame reduced by kGoldenScale in each direction (the mean of each
// block of pixels), which keeps the repository small (about 55 KB a picture) and evens out
// the software rasteriser's edge noise. A frame matches when no reduced pixel differs from the
// reference by more than kGoldenPixelTolerance in any channel, outside at most
// kGoldenOutlierShare of the pixels (anti-aliased edges that another rasteriser build rounds
// the other way). The limits are set so that one changed digit of the balance fails: on the
// main page, 12345 drawn as 12346 moves 12 reduced pixels by more than 24 (up to 98), where
// 6 would be allowed.
//
// A frame's name is what it shows and the frame's size: `main` on a 1280 x 768 screen is
// main-1280x768. On a mismatch the frame is written to the test output folder as
// FAILED-<name>.png, and DIFF-<name>.png (at the reference's size) shows where it differs: red,
// brighter where further off, over a dimmed copy of the reference. The frame itself is written
// there as <name>.png in every case, for review.
//
// After an intended change of the art, tools/update-golden.sh runs the golden tests with
// TARVOLO_UPDATE_GOLDEN=1, which writes each frame as its new reference instead of comparing;
// review the changed pictures (git diff shows which) before committing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
class HostBase;
class Image;
}  // namespace engine

namespace testing_support {

constexpr int kGoldenScale = 4;
constexpr int kGoldenPixelTolerance = 24;
constexpr double kGoldenOutlierShare = 0.0001;

// An RGB picture, top row first.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// How far two pictures of the same size lie apart.
struct ImageDifference {
    int maxChannel = 0;  // the largest difference of one channel of one pixel
    long outliers = 0;   // pixels with a channel more than the tolerance apart
    long pixels = 0;
};

// `image` reduced by `scale` in each direction (the mean of each block; a partial block at
// the right or bottom edge is dropped).
Rgb reduce(const engine::Image& image, int scale);
// Compares two pictures of the same size.
ImageDifference compareImages(const Rgb& a, const Rgb& b, int tolerance);

// Compares the host's last frame with tests/golden/<what>-<width>x<height>.png (see above).
::testing::AssertionResult frameMatchesGolden(engine::HostBase& host, const std::string& what);

}  // namespace testing_support

#define EXPECT_FRAME_MATCHES_GOLDEN(host, what) \
    EXPECT_TRUE(::testing_support::frameMatchesGolden((host), (what)))
