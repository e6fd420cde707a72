// Fuzzes the base64 decoder: any text decodes within the size the decoder asks for, and
// re-encoding what came out decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "morvane_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int capacity = zq_base64_decode_len(text.c_str());
    // Exactly the announced size, so that any overrun is caught by the address sanitizer.
    std::vector<char> out(static_cast<size_t>(capacity));
    const int n = zq_base64_decode(out.data(), text.c_str());
    if (n < 0 || n > capacity) std::abort();

    std::vector<char> again(static_cast<size_t>(zq_base64_encode_len(n)));
    const int written = zq_base64_encode(again.data(), out.data(), n, size % 2 == 1);
    if (written > static_cast<int>(again.size())) std::abort();
    std::vector<char> back(static_cast<size_t>(zq_base64_decode_len(again.data())));
    if (zq_base64_decode(back.data(), again.data()) != n) std::abort();
    if (n > 0 && std::memcmp(back.data(), out.data(), static_cast<size_t>(n)) != 0) std::abort();

    // The scrambled form round-trips whatever the bytes.
    const std::string scrambled = zqBase64Encode(data, static_cast<unsigned>(size));
    if (zqBase64Decode(scrambled.c_str()) != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    return 0;
}
