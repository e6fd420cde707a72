// monkey: random play of the game, headless, with its invariants checked after every frame.
//
//   monkey [--seed S] [--minutes M] [--record FILE] [--data-dir DIR] [--status FILE]
//          [--clock SECONDS] [--store delayed|immediate] [--size WxH]
//
// Plays M game minutes (1 by default) from seed S (1). The session log goes to FILE (by default
// monkey.log in the data folder); the data folder is a new temporary one unless DIR is given,
// and a temporary one is removed after a run without a failure. The report lists the pages
// reached, the actions taken, the frame times and the coin ledger's totals by reason; a failure
// prints the seed, the frame and what broke, and how to replay it. Exit status 0 when every
// invariant held. --status maps FILE and shows the run's progress in it (MonkeyStatus.h); --clock
// sets the wall clock at the start (a restarted game sees a later time than the run before);
// --store delayed makes the coin store answer a moment after the confirmation; --size draws WxH
// pixels (1280x768), the same play at any size.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Monkey.h"

namespace {

bool parseNumber(const char* text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text && *end == '\0' && *out >= 0;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    const auto k = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
    return values[k];
}

}  // namespace

int main(int argc, char** argv) {
    monkey::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "monkey: \"%s\" wants a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--seed" && parseNumber(argv[i + 1], &value) && value <= 0xFFFFFFFFu) {
            options.seed = static_cast<uint32_t>(value);
        } else if (arg == "--minutes" && parseNumber(argv[i + 1], &value)) {
            options.minutes = value;
        } else if (arg == "--record") {
            options.record = argv[i + 1];
        } else if (arg == "--data-dir") {
            options.dataDir = argv[i + 1];
        } else if (int w = 0, h = 0; arg == "--size" &&
                                     std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 &&
                                     h > 0 && w <= 4096 && h <= 4096) {
            options.frameSize = engine::Size(static_cast<float>(w), static_cast<float>(h));
        } else if (arg == "--status") {
            options.status = argv[i + 1];
        } else if (arg == "--clock" && parseNumber(argv[i + 1], &value) && value < 2e9) {
            options.startTime = static_cast<int64_t>(value);
        } else if (arg == "--store" && (std::strcmp(argv[i + 1], "delayed") == 0 ||
                                        std::strcmp(argv[i + 1], "immediate") == 0)) {
            options.delayedStore = std::strcmp(argv[i + 1], "delayed") == 0;
        } else {
            std::fprintf(
                stderr,
                "usage: monkey [--seed S] [--minutes M] [--record FILE] [--data-dir DIR] "
                "[--status FILE] [--clock SECONDS] [--store delayed|immediate] [--size WxH]\n");
            return 2;
        }
        ++i;
    }
    const bool ownDir = options.dataDir.empty();
    if (ownDir) {
        std::string dir = std::filesystem::temp_directory_path() / "tarvolo-monkey-XXXXXX";
        if (!mkdtemp(dir.data())) {
            std::fprintf(stderr, "monkey: cannot create a data folder\n");
            return 1;
        }
        options.dataDir = dir;
    }
    if (options.record.empty()) options.record = options.dataDir / "monkey.log";
    std::error_code ec;
    std::filesystem::create_directories(options.record.parent_path(), ec);

    monkey::Monkey player(options);
    const monkey::Report report = player.run();

    std::printf("seed %u: %llu frames (%.2f game minutes)\n", options.seed,
                static_cast<unsigned long long>(report.frames),
                static_cast<double>(report.frames) / 3600);
    std::printf("actions: %d button taps, %d taps elsewhere, %d drags, %d answers\n",
                report.buttonTaps, report.randomTaps, report.drags, report.answers);
    std::printf("pages reached (arrivals):\n");
    for (const auto& [name, visits] : report.visits)
        std::printf("  %-28s %6d\n", name.c_str(), visits);
    std::printf("frame time: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
                percentile(report.frameMillis, 0.5), percentile(report.frameMillis, 0.99),
                percentile(report.frameMillis, 1));
    std::printf("coin ledger by reason:");
    for (int i = 0; i < kCoinReasonCount; ++i) {
        const ReasonTotal& t = report.ledger[static_cast<size_t>(i)];
        if (t.count)
            std::printf(" %s %lld (%+lld)", coinReasonName(static_cast<CoinReason>(i)),
                        static_cast<long long>(t.count), static_cast<long long>(t.sum));
    }
    std::printf("\n");
    if (!report.failure.empty()) {
        std::printf(
            "FAILED: seed %u, frame %llu, on %s: %s\nreplay: tarvolo --headless --replay %s\n",
            options.seed, static_cast<unsigned long long>(report.frames), report.page.c_str(),
            report.failure.c_str(), options.record.c_str());
        return 1;
    }
    if (ownDir) std::filesystem::remove_all(options.dataDir);
    return 0;
}
