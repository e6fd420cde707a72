// Fuzzes reading the configuration server's reply: any body parses without fault, and every
// entry is one line the reader accepts (no line feed, shorter than the reader's line buffer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "morvane_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : zq_http_parse_reply(body)) {
        const size_t line = key.size() + value.size();
        if (line >= 1023 || key.find('\n') != std::string::npos ||
            value.find('\n') != std::string::npos || key.find('=') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
