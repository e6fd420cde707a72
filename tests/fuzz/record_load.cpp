// Fuzzes loading the game state record: whatever 1504 bytes are stored under "data", the
// record the game then holds can be used the way the pages use it (every number they index
// with or loop to within its array, every price a terminated text). The record's arrays
// check their indexes, so a number that got through out of range stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/director/Director.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/PageData.h"
#include "morvane_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        // A file that is never written: the values stay in memory (its folder does not exist).
        engine::SettingsStore::instance().open(std::filesystem::temp_directory_path() /
                                               "tarvolo-fuzz-none" / "settings.txt");
        return true;
    }();
    (void)ready;
    // The input is the start of the record; the rest keeps the bytes of a fresh game, so that
    // short inputs already reach the later fields' checks.
    static const std::string fresh = [] {
        PageData::shareInstance()->reset();
        return std::string(reinterpret_cast<const char*>(PageData::shareData()),
                           sizeof(GameStateRecord));
    }();
    std::string block = fresh;
    std::memcpy(block.data(), data, std::min(size, block.size()));
    zq_data_save("data", block.data(), static_cast<int>(block.size()));
    // As at a start of the game: the exit hooks drop the old singleton, the next use loads.
    engine::Director::getInstance()->getTouchDispatcher().teardown();

    GameStateRecord& d = *PageData::shareData();
    static const int kBoost[] = {1, 2, 4, 8, 16, 32, 64};
    const int c = d.currentCity;
    volatile int sink = d.cityLevel[c] + d.cityBet[c] * d.cityLines[c] +
                        d.groupMaxLines[(c - 1) / 5] + kBoost[d.pointsBoost] +
                        d.miniGamePlays[d.miniGameIndex + 1];
    if (d.selectedItem > 0) sink = sink + d.itemCount[d.selectedItem];
    if (d.purchasePack > 0)
        sink = sink + static_cast<int>(std::strlen(PageData::kProductIds[d.purchasePack - 1]));
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j)
        sink = sink + static_cast<int>(std::strlen(d.productPrice[j]));
    (void)sink;
    return 0;
}
