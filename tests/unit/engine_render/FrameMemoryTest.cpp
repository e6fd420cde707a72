// Frames that are never swapped (the headless host) must not pile up in the driver.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RenderFixture.h"

namespace render_test {
namespace {

// Resident memory of this process in bytes.
size_t residentBytes() {
    size_t pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

class FrameMemoryTest : public RenderTest {
protected:
    FrameMemoryTest() : RenderTest(256, 256) {}

    // A frame of a few batches, as a page draws them: each one rewrites the vertex buffer.
    void frame() {
        renderer()->beginFrame();
        for (int i = 0; i < 8; ++i) {
            const float x = static_cast<float>(i * 30);
            renderer()->drawQuad(
                rectQuad({x, x, 40, 40}, kRedish), nullptr,
                i % 2 ? engine::BlendFunc::additive() : engine::BlendFunc::normal());
        }
        renderer()->endFrame();
    }
    static constexpr Color4B kRedish{200, 40, 40, 255};
};

TEST_F(FrameMemoryTest, UnswappedFramesKeepMemoryFlat) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: resident size says nothing";
#endif
    for (int i = 0; i < 60; ++i) frame();
    const size_t before = residentBytes();
    for (int i = 0; i < 1200; ++i) frame();
    const size_t grown = residentBytes() - std::min(before, residentBytes());
    // Queued frames cost a few hundred kilobytes each: 1200 of them would be hundreds of MB.
    EXPECT_LT(grown, 32u << 20) << "resident memory grew by " << (grown >> 20) << " MB";
}

}  // namespace
}  // namespace render_test
