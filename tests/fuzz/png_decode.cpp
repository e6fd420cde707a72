// Fuzzes the PNG reader: any bytes either decode to a picture within the pixel budget or are
// refused, and a header that claims a huge picture is refused before anything is allocated
// for its pixels (the run's allocation limit catches an allocation made for it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "engine/services/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    engine::Image image;
    if (image.initWithPngData(data, size)) {
        const uint64_t pixels = uint64_t(image.width()) * uint64_t(image.height());
        if (pixels == 0 || pixels > (64u << 20) || image.dataSize() != pixels * 4) std::abort();
    } else if (!image.empty()) {
        std::abort();
    }
    return 0;
}
