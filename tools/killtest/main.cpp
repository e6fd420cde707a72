// killtest: kills the monkey's game at random moments and checks every restart.
//
//   killtest --monkey PATH [--kills N] [--chains C] [--seed S] [--work DIR]
//            [--min-ms A] [--max-ms B] [--aimed P]
//
// Runs N kills (500 by default) spread over C chains that run side by side (6), each chain a
// data folder of its own that every restart reuses; a start is killed after a random wall time
// between A and B milliseconds (300 and 6000), or, for the P percent (50) aimed at a chosen moment
// (KillTest.h), when it reaches that moment or after three times as long. DIR (a new temporary
// folder by default, removed after a run without failures) holds the chains. Prints the counts and
// every failure; exit status 0 when there was none. KillTest.h lists the checks.
//
//   killtest --rounds DIR
//
// Checks a chain of kills played elsewhere, the browser game's (tests/web/kill.mjs): DIR holds
// a folder for each round, in the order of their names, with the data folder as storage held
// it when the round began ("stored") and as the game held it once loaded ("loaded"). Prints
// every fault; exit status 0 when there was none.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KillTest.h"

namespace {

bool parseInt(const char* text, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1'000'000) return false;
    *out = static_cast<int>(value);
    return true;
}

int checkRounds(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> rounds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_directory()) rounds.push_back(entry.path());
    }
    if (ec || rounds.empty()) {
        std::fprintf(stderr, "killtest: no rounds in %s\n", dir.c_str());
        return 2;
    }
    std::sort(rounds.begin(), rounds.end());
    const std::vector<std::string> faults = killtest::checkRounds(rounds);
    std::printf("%zu rounds checked, faults %zu\n", rounds.size(), faults.size());
    for (const std::string& fault : faults) std::printf("FAILED: %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--rounds") return checkRounds(argv[2]);
    killtest::Options options;
    int seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        bool ok = true;
        if (arg == "--monkey") {
            options.monkey = value;
        } else if (arg == "--work") {
            options.workDir = value;
        } else if (arg == "--kills") {
            ok = parseInt(value, &options.kills);
        } else if (arg == "--chains") {
            ok = parseInt(value, &options.chains) && options.chains > 0;
        } else if (arg == "--seed") {
            ok = parseInt(value, &seed);
        } else if (arg == "--min-ms") {
            ok = parseInt(value, &options.minMillis);
        } else if (arg == "--max-ms") {
            ok = parseInt(value, &options.maxMillis);
        } else if (arg == "--aimed") {
            ok = parseInt(value, &options.aimedPercent) && options.aimedPercent <= 100;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "killtest: bad argument \"%s %s\"\n", arg.c_str(), value);
            return 2;
        }
    }
    if (argc % 2 == 0 || options.monkey.empty() || options.minMillis > options.maxMillis) {
        std::fprintf(stderr,
                     "usage: killtest --monkey PATH [--kills N] [--chains C] [--seed S] "
                     "[--work DIR] [--min-ms A] [--max-ms B] [--aimed P]\n"
                     "       killtest --rounds DIR\n");
        return 2;
    }
    if (access(options.monkey.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "killtest: no monkey program at %s\n", options.monkey.c_str());
        return 2;
    }
    options.seed = static_cast<uint32_t>(seed);
    const bool ownDir = options.workDir.empty();
    if (ownDir) {
        std::string dir = std::filesystem::temp_directory_path() / "tarvolo-killtest-XXXXXX";
        if (!mkdtemp(dir.data())) {
            std::fprintf(stderr, "killtest: cannot create a work folder\n");
            return 1;
        }
        options.workDir = dir;
    }

    const auto start = std::chrono::steady_clock::now();
    const killtest::Counts c = killtest::KillTest(options).run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    std::printf("%d starts, %d kills in %.0f s (%d chains)\n", c.starts, c.kills, took.count(),
                options.chains);
    std::printf("kills by page/phase:");
    for (const auto& [phase, n] : c.killsByPhase) std::printf(" %s %d,", phase.c_str(), n);
    std::printf(" in a flush %d\n", c.killsInFlush);
    std::printf("starts that showed their load %d: record whole %d, coins matched %d\n",
                c.loadsReported, c.loadedWhole, c.coinsMatched);
    std::printf("spin wins left pending %d, paid once at the next load %d\n", c.winsPending,
                c.winsSettled);
    std::printf("jackpots left pending %d, paid once at the next load %d\n", c.jackpotsPending,
                c.jackpotsResumed);
    std::printf("aimed starts (killed themselves there / aimed):");
    for (const auto& [aim, n] : c.aims) {
        const auto hit = c.hits.find(aim);
        std::printf(" %s %d/%d,", aim.c_str(), hit == c.hits.end() ? 0 : hit->second, n);
    }
    std::printf(" purchases in flight at a kill %d\n", c.purchasesInFlight);
    std::printf(
        "ledger checked at %d starts, payouts settled in the ledger %d; kills between a save "
        "and its ledger append %d: reconciled by the next start that reached the ledger %d, "
        "taken into a later kill's gap before that %d, still open at a chain's end %d, "
        "passed without a reconcile %d\n",
        c.ledgerChecked, c.ledgerSettled, c.ledgerGaps, c.reconciles, c.ledgerGapsJoined,
        c.ledgerGapsLeft, c.ledgerGapsMissed);
    std::printf("failures %zu\n", c.failures.size());
    for (const std::string& failure : c.failures) std::printf("FAILED: %s\n", failure.c_str());
    if (!c.failures.empty()) {
        std::printf("the chains are in %s\n", options.workDir.c_str());
        return 1;
    }
    if (ownDir) std::filesystem::remove_all(options.workDir);
    return 0;
}
