// Fuzzes loading the game state record: whatever 1504 bytes are stored under "data", the
// record the game then holds can be used the way the pages use it (every number they index
// with or loop to within its array, every price a terminated text). The record's arrays
// check their indexes, so a number that got through out of range stops the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/director/Director.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/PageData.h"
#include "morvane_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        // A file that can never be written (its folder cannot exist): the values stay in
        // memory, and the flush of a rejected record fails at once instead of syncing a disk.
        engine::SettingsStore::instance().open("/dev/null/tarvolo-fuzz/settings.txt");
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
    static const int kLineTable[20] = {};
    const int c = d.currentCity;
    // The reads are what is checked; their values may be anything, so they add without sign.
    auto u = [](int v) { return static_cast<unsigned>(v); };
    volatile unsigned sink = u(d.cityLevel[c]) + u(d.cityBet[c]) + u(kBoost[d.pointsBoost]) +
                             u(d.miniGamePlays[d.miniGameIndex + 1]);
    // Lines are drawn from a table of twenty, up to a city's active or unlocked count.
    for (int city = 1; city <= GameStateRecord::kCities; ++city) {
        for (int i = 0; i < d.cityLines[city]; ++i) sink = sink + u(kLineTable[i]);
        for (int i = 0; i < d.groupMaxLines[(city - 1) / 5]; ++i) sink = sink + u(kLineTable[i]);
    }
    if (d.selectedItem > 0) sink = sink + u(d.itemCount[d.selectedItem]);
    if (d.purchasePack > 0) sink = sink + u(PageData::kProductIds[d.purchasePack - 1][0]);
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j) {
        if (!std::memchr(d.productPrice[j], '\0', GameStateRecord::kPriceSize)) std::abort();
    }
    (void)sink;
    return 0;
}
