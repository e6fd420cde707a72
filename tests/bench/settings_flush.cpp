// Cost of one settings flush holding a 2 KB value (the size of the saved game state), with
// the syncs that make it survive power loss and without them. Besides the mean per flush,
// "median_us" is the median of the individual flushes, which ignores the occasional slow sync.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/services/SettingsStore.h"
#include "support/TestPaths.h"

namespace {

void flushOf2K(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::SettingsStore store;
    store.open(dir.path() / "settings.txt");
    store.setSyncEnabled(state.range(0) != 0);
    // Ad settings beside the game state, as the game keeps them.
    store.setBool("server_ad", true);
    store.setInt("after_count", 2);
    store.setInt("sec_between_ad", 20);
    std::string value(2008, 'A');
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        value[static_cast<size_t>(n++ % 2008)] = 'B';  // each save stores a changed record
        store.setString("data", value);
        const auto start = std::chrono::steady_clock::now();
        if (!store.flush()) state.SkipWithError("flush failed");
        const auto stop = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}

BENCHMARK(flushOf2K)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
