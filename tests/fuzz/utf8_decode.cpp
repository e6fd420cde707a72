// Fuzzes the UTF-8 decoder and its inverse: any bytes decode to 16-bit units without
// surrogates, and their UTF-8 form decodes back to the same units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "morvane_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = zq_utf8_to_wchar(text);
    if (wide.size() > size) std::abort();
    for (wchar_t u : wide) {
        if (u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF)) std::abort();
    }
    if (zq_utf8_to_wchar(zq_wchar_to_utf8(wide)) != wide) std::abort();
    zq_wchar_to_url_utf8(wide);
    zq_utf8_to_gbk(text);
    return 0;
}
