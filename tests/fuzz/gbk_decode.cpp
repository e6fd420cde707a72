// Fuzzes the GBK decoder: any bytes decode, every unit other than "?" encodes back to GBK
// and decodes to itself, and the URL form of the text is built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "morvane_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = zq_gbk_to_wchar(text);
    if (wide.size() > size) std::abort();
    for (wchar_t u : wide) {
        if (u == 0 && text.find('\0') == std::string::npos) std::abort();
    }
    // NUL has no GBK code of its own and comes back as "?".
    std::wstring expected = wide;
    for (wchar_t& u : expected) {
        if (u == 0) u = L'?';
    }
    if (zq_gbk_to_wchar(zq_wchar_to_gbk(wide)) != expected) std::abort();
    zq_gbk_to_url_utf8(text);
    zq_gbk_to_utf8(text);
    return 0;
}
