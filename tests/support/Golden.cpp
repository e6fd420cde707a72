// Golden images: reduction, comparison, the reference files and the failure pictures.
#include "support/Golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/host/HostBase.h"
#include "engine/render/Image.h"
#include "support/TestPaths.h"

namespace testing_support {
namespace {

// The extension is joined to the name as text, so a dot inside the name stays part of it.
std::filesystem::path goldenPath(const std::string& name) {
    return std::filesystem::path(TARVOLO_GOLDEN_DIR) / (name + ".png");
}

// Only the exact value "1" turns updating on; an unset, empty or different value leaves the tests
// comparing.
bool updating() {
    const char* env = std::getenv("TARVOLO_UPDATE_GOLDEN");
    return env && std::string_view(env) == "1";
}

bool savePng(const Rgb& picture, const std::filesystem::path& path) {
    // Filling with 255 makes each pixel opaque in advance, as the loop copies just the three
    // colour bytes and leaves every fourth byte alone.
    std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * picture.height * 4, 255);
    for (size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
        std::copy_n(&picture.pixels[i * 3], 3, &rgba[i * 4]);
    }
    engine::Image image;
    return image.initWithRawData(rgba.data(), picture.width, picture.height, false) &&
           image.saveToFile(path.string(), false);
}

// The reference dimmed to a third, with each pixel that lies off by more than the tolerance
// in red, brighter the further off it is.
Rgb differencePicture(const Rgb& frame, const Rgb& reference, int tolerance) {
    // Both pictures must have the same size: the loop runs over the reference's length and indexes
    // the frame with it.
    Rgb out = reference;
    for (size_t i = 0; i < out.pixels.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(frame.pixels[i + c] - reference.pixels[i + c]));
            out.pixels[i + c] = static_cast<uint8_t>(reference.pixels[i + c] / 3);
        }
        if (worst > tolerance) {
            // Starts at 128 so that even a small excess shows clearly: 25 off gives 153, 98 off
            // gives 226, and from 127 on it stays at 255.
            out.pixels[i] = static_cast<uint8_t>(std::min(255, 128 + worst));
            out.pixels[i + 1] = 0;
            out.pixels[i + 2] = 0;
        }
    }
    return out;
}

}  // namespace

// `scale` must be at least 1, since it divides the size. With 4, a 1280 x 768 image becomes 320 x
// 192; with 1, the colours are copied unchanged and only alpha is lost.
Rgb reduce(const engine::Image& image, int scale) {
    Rgb out;
    out.width = image.width() / scale;
    out.height = image.height() / scale;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    const int area = scale * scale;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const engine::Image::Pixel p = image.pixelAt(x * scale + dx, y * scale + dy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                }
            }
            uint8_t* dst = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 3];
            // Adding half the area rounds to the nearest value instead of down: at scale 4 a sum
            // of 40 gives (40 + 8) / 16 = 3. A white block gives (4080 + 8) / 16 = 255, so the
            // cast never overflows.
            for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((sum[c] + area / 2) / area);
        }
    }
    return out;
}

// The caller makes sure that the sizes match; `b` is read at the indices of `a` without a check.
ImageDifference compareImages(const Rgb& a, const Rgb& b, int tolerance) {
    ImageDifference d;
    d.pixels = static_cast<long>(a.width) * a.height;
    for (size_t i = 0; i < a.pixels.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(a.pixels[i + c] - b.pixels[i + c]));
        // Taken over all pixels, including those within the tolerance.
        d.maxChannel = std::max(d.maxChannel, worst);
        // A pixel counts once however many of its channels are off, and a difference equal to the
        // tolerance still passes: with 24, only 25 and up count.
        if (worst > tolerance) ++d.outliers;
    }
    return d;
}

::testing::AssertionResult frameMatchesGolden(engine::HostBase& host, const std::string& what) {
    const engine::RefPtr<engine::Image> frame = host.captureFrame();
    if (!frame || frame->empty()) return ::testing::AssertionFailure() << "no frame to compare";
    // The size in the name is that of the full frame, before reduction, so each resolution has its
    // own reference.
    const std::string name =
        what + "-" + std::to_string(frame->width()) + "x" + std::to_string(frame->height());
    const std::filesystem::path out = outputDir();
    frame->saveToFile((out / (name + ".png")).string(), false);
    const Rgb reduced = reduce(*frame, kGoldenScale);
    const std::filesystem::path reference = goldenPath(name);

    // Updating returns before any reference is read, so a missing or outdated one is no obstacle.
    if (updating()) {
        std::filesystem::create_directories(reference.parent_path());
        if (!savePng(reduced, reference)) {
            return ::testing::AssertionFailure() << "cannot write " << reference;
        }
        return ::testing::AssertionSuccess();
    }

    engine::Image expectedImage;
    // A missing file and one that fails to load end in the same failure.
    if (!std::filesystem::exists(reference) || !expectedImage.initWithPngFile(reference.string())) {
        frame->saveToFile((out / ("FAILED-" + name + ".png")).string(), false);
        return ::testing::AssertionFailure()
               << "no reference picture " << reference
               << " (tools/update-golden.sh writes it; look at it before committing)";
    }
    // The stored reference is already reduced, so scale 1 merely converts it to Rgb.
    const Rgb expected = reduce(expectedImage, 1);
    // This has to precede compareImages and differencePicture, which rely on equal sizes. The file
    // name can't reveal a mismatch here: after a change of kGoldenScale it stays the same while
    // the reduced size differs.
    if (expected.width != reduced.width || expected.height != reduced.height) {
        frame->saveToFile((out / ("FAILED-" + name + ".png")).string(), false);
        return ::testing::AssertionFailure()
               << name << ": the frame reduces to " << reduced.width << "x" << reduced.height
               << ", the reference is " << expected.width << "x" << expected.height;
    }
    const ImageDifference d = compareImages(reduced, expected, kGoldenPixelTolerance);
    // The cast rounds down: 320 x 192 is 61440 pixels, times 0.0001 is 6.144, so 6 may differ.
    // Below 10000 reduced pixels none may.
    const long allowed = static_cast<long>(kGoldenOutlierShare * static_cast<double>(d.pixels));
    if (d.outliers <= allowed) return ::testing::AssertionSuccess();

    frame->saveToFile((out / ("FAILED-" + name + ".png")).string(), false);
    // Passing the same tolerance as the comparison makes the red pixels exactly the counted
    // outliers.
    savePng(differencePicture(reduced, expected, kGoldenPixelTolerance),
            out / ("DIFF-" + name + ".png"));
    return ::testing::AssertionFailure()
           << name << ": " << d.outliers << " of " << d.pixels
           << " reduced pixels differ by more than " << kGoldenPixelTolerance << " (at most "
           << allowed << " may; the largest difference is " << d.maxChannel << "); see FAILED-"
           << name << ".png and DIFF-" << name << ".png in " << out
           << ". If the change is intended, tools/update-golden.sh writes the references anew "
              "(also after a merge that conflicts in tests/golden); look at them before "
              "committing";
}

}  // namespace testing_support
