// The coin ledger's append after a save: one or three queued entries (a spin's cost, its line
// wins and its bonus) written with one write(2), no fsync, rotations included at their real
// rate (1 MiB). "frame_ppm" is the share of a 60 Hz frame one commit takes, in millionths.
#include <benchmark/benchmark.h>

#include <chrono>

#include "LedgerFile.h"
#include "support/TestPaths.h"

namespace {

constexpr double kFrameMicros = 1e6 / 60;

void BM_LedgerCommit(benchmark::State& state) {
    testing_support::TempDir dir;
    LedgerFile ledger;
    int coins = 1'000'000;
    ledger.open(dir.path(), coins, 1'700'000'000);
    const auto entries = static_cast<int>(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < entries; ++i) {
            const int after = coins + (i == 0 ? -60 : 25);
            ledger.change(coins, after, i == 0 ? CoinReason::SpinCost : CoinReason::LineWin,
                          "PageShow", 1'700'000'000);
            coins = after;
        }
        if (!ledger.commit()) state.SkipWithError("append failed");
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    state.counters["frame_ppm"] =
        took.count() / static_cast<double>(state.iterations()) / kFrameMicros * 1e6;
    state.SetLabel(std::to_string(entries) + " entries a commit");
}

BENCHMARK(BM_LedgerCommit)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
