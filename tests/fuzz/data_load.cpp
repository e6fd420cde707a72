// Fuzzes loading a data block from the settings store: any stored text, loaded into a buffer
// of any capacity, never writes past the capacity and reports a length within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"
#include "morvane_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the capacity; the rest is the stored text.
    const int capacity = data[0] * 8;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // A file that is never written: the values stay in memory (nothing flushes).
    static const bool opened =
        store.open(std::filesystem::temp_directory_path() / "tarvolo-fuzz-none" / "settings.txt");
    (void)opened;
    store.setString("fuzz", text);
    std::vector<char> dst(static_cast<size_t>(capacity));
    const int n = zq_data_load("fuzz", dst.data(), capacity);
    if (n < 0 || n > capacity) std::abort();
    return 0;
}
