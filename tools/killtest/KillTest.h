// KillTest: kills the game at random moments of play and checks what every restart finds.
//
// A chain runs the monkey (random headless play) on one data folder, kills it with SIGKILL
// after a random wall time, reads the settings file the kill left, and starts the monkey again
// on the same folder with another seed, many times. Each start's monkey shows, through its
// status file (tools/monkey/MonkeyStatus.h), the record it loaded and, at the kill, the page
// and phase it was in. Every start is checked against the file the kill before it left:
//   - the settings file is whole (an atomic store never leaves it torn), no "data.rejected-*"
//     key and no ".corrupt-*" file appear, and temporary files of a killed flush are gone once
//     the next start has opened the store;
//   - the record loaded is the saved one, byte for byte, but for a spin's payout the kill left
//     unfinished (its win not yet in the coins, or a jackpot hit its dialog had not paid):
//     that is paid at the load, once, so the loaded coins are the saved coins plus what was
//     pending, and nothing is left pending (the game's own rule, slot::settleInterruptedSpin,
//     says what is pending).
// Chains run side by side, each on its own folder. A failure names the chain, the start, its
// seed and kill time, and keeps the settings file that start began from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PageData.h"

namespace killtest {

struct Options {
    std::filesystem::path monkey;   // the monkey program
    std::filesystem::path workDir;  // chain folders, status files, outputs
    int kills = 500;
    int chains = 6;
    uint32_t seed = 1;
    int minMillis = 300;  // kill moments, wall time after the start
    int maxMillis = 6000;
};

struct Counts {
    int starts = 0;
    int kills = 0;
    std::map<std::string, int> killsByPhase;  // "<page>/<phase>", "launch" before any frame
    int killsInFlush = 0;                     // a flush's temporary file was left behind
    int loadsReported = 0;                    // starts that showed the record they loaded
    int loadedWhole = 0;      // ... and it was the saved one (but for a settled win)
    int coinsMatched = 0;     // ... its coins were the saved coins (plus a settled win)
    int winsPending = 0;      // starts that found a spin's win not yet in the coins
    int winsSettled = 0;      // ... and credited it at the load, once
    int jackpotsPending = 0;  // starts that found a jackpot hit not yet paid
    int jackpotsResumed = 0;  // ... and paid it at the load, once
    std::vector<std::string> failures;
};

// The record and checks of a data folder as a kill left it.
struct Saved {
    bool present = false;  // the settings file holds a record
    GameStateRecord record{};
    std::vector<std::string> faults;  // what is wrong with the folder itself
    std::vector<std::filesystem::path> temporaries;
};

// Reads the folder's settings file the way the next start would.
Saved readSaved(const std::filesystem::path& dataDir);

// The record a start should load from what was saved: the saved one, with a spin's pending
// win credited.
GameStateRecord expectedLoad(const GameStateRecord& saved);

// Where two records first differ: a field name (or an offset), "" when they are equal.
std::string firstDifference(const GameStateRecord& a, const GameStateRecord& b);

class KillTest {
public:
    explicit KillTest(Options options);
    Counts run();

private:
    void runChain(int chain, int kills, Counts& counts);
    void fail(Counts& counts, const std::string& what);

    Options options_;
    std::mutex mutex_;
};

}  // namespace killtest
