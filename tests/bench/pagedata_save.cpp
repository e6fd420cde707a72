// PageData::save(): base64 of the 1504-byte record, stored under "data", and the flush of the
// settings file, as on nearly every player action. Reported as the median of repetitions;
// the second case turns the flush's fsync off to show how much of the cost it is.
#include <benchmark/benchmark.h>

#include "engine/services/SettingsStore.h"
#include "game/PageData.h"
#include "support/TestPaths.h"

namespace {

void BM_PageDataSave(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.open(dir.path() / "settings.txt");
    store.setSyncEnabled(state.range(0) != 0);
    // Some other settings beside the record, as the ad logic keeps them.
    for (const char* key : {"server_ad", "after_count", "sec_between_ad", "rate_count",
                            "admob_percent", "admob_enable", "inmobi_enable"}) {
        store.setString(key, "1");
    }
    GameStateRecord* data = PageData::shareData();
    for (auto _ : state) {
        ++data->coins;
        PageData::save();
    }
    store.setSyncEnabled(true);
    state.SetLabel(state.range(0) ? "fsync on" : "fsync off");
}

BENCHMARK(BM_PageDataSave)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
