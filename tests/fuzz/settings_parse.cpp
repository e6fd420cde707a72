// The settings file reader on arbitrary bytes: it must never crash, and whatever it accepts
// must survive writing and reading back. The same bytes, cut into keys and values, must
// round-trip through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/SettingsStore.h"

using engine::SettingsStore;

static void roundTrip(const SettingsStore::Values& values) {
    SettingsStore::Values back;
    if (!SettingsStore::parse(SettingsStore::serialize(values), back) || back != values)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SettingsStore::Values parsed;
    if (SettingsStore::parse(bytes, parsed)) roundTrip(parsed);

    // Byte 0x01 separates key, value, key, value...
    SettingsStore::Values values;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const size_t keyEnd = std::min(rest.find('\x01'), rest.size());
        const std::string_view key = rest.substr(0, keyEnd);
        rest.remove_prefix(std::min(keyEnd + 1, rest.size()));
        const size_t valueEnd = std::min(rest.find('\x01'), rest.size());
        values.insert_or_assign(std::string(key), std::string(rest.substr(0, valueEnd)));
        rest.remove_prefix(std::min(valueEnd + 1, rest.size()));
    }
    roundTrip(values);
    return 0;
}
