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
//   - the record loaded is the saved one, byte for byte, but for a spin's end the kill left
//     unfinished (its win not yet in the coins, or a jackpot hit its dialog had not paid):
//     that is paid at the load, once, so the loaded coins are the saved coins plus what was
//     pending, and nothing is left pending (the game's own rule, slot::pendingSteps, says what
//     is due).
//   - the coin ledger (ledger.txt) only grows, each entry's balance is the one before plus its
//     amount, and after the start's own entries (at most one "reconcile", only where the kill
//     before fell between a save and its ledger append, then the settled payout's entries, each
//     under its own reason) its balance
//     is the coins the start loaded; no spin is paid twice (two line wins, win bonuses or
//     jackpots with no spin cost between); a gap the kill before left is reconciled by the
//     first start whose ledger grows (LedgerGaps counts what became of every gap).
// A share of the starts is aimed (monkey --kill-at): the monkey kills itself inside the save
// that holds a spin's payout pending, between a coin change's save and its ledger append,
// inside a mini-game's payout, or with a store purchase in flight; an aim not reached in time
// is a random kill like the others.
// Chains run side by side, each on its own folder. A failure names the chain, the start, its
// seed and kill time, and keeps the settings file that start began from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "CoinLedger.h"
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
    int aimedPercent = 50;  // starts aimed at a chosen moment
};

struct Counts {
    int starts = 0;
    int kills = 0;
    std::map<std::string, int> killsByPhase;  // "<page>/<phase>", "launch" before any frame
    int killsInFlush = 0;                     // a flush's temporary file was left behind
    int loadsReported = 0;                    // starts that showed the record they loaded
    int loadedWhole = 0;              // ... and it was the saved one (but for a settled win)
    int coinsMatched = 0;             // ... its coins were the saved coins (plus a settled win)
    int winsPending = 0;              // starts that found a spin's win not yet in the coins
    int winsSettled = 0;              // ... and credited it at the load, once
    int jackpotsPending = 0;          // starts that found a jackpot hit not yet paid
    int jackpotsResumed = 0;          // ... and paid it at the load, once
    std::map<std::string, int> aims;  // starts aimed, by moment
    std::map<std::string, int> hits;  // ... that killed themselves there
    int purchasesInFlight = 0;        // kills with a confirmed purchase not yet answered
    int ledgerGaps = 0;               // kills between a save and its ledger append
    int reconciles = 0;               // ... reconciled by the next start that reached the ledger
    int ledgerGapsJoined = 0;         // ... taken into a later kill's gap before that
    int ledgerGapsLeft = 0;           // ... still open when the chain ended
    int ledgerGapsMissed = 0;         // ... passed by a start whose ledger grew (a failure)
    int ledgerSettled = 0;            // starts whose ledger shows the pending payout paid
    int ledgerChecked = 0;            // starts whose ledger entries were checked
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

// What the ledger's entries a start appended must show, and what a chain carries from one
// start to the next: a spin's payouts are counted until the next spin cost.
struct SpinPayouts {
    int lineWins = 0, winBonuses = 0, jackpots = 0;
};
struct LedgerStart {
    int64_t savedCoins = 0;   // the record's coins the start loaded from
    int64_t loadedCoins = 0;  // ... after its settlement of a pending payout
    bool loaded = false;      // the start showed its load (its entries then follow it)
};
struct LedgerVerdict {
    std::vector<std::string> faults;
    bool reconciled = false;  // a reconcile for a gap the kill before left
    bool settled = false;     // the pending payout's own entry
};
// Checks the entries `after` holds beyond `before` (the ledger before the start).
LedgerVerdict checkLedger(const std::vector<LedgerEntry>& before,
                          const std::vector<LedgerEntry>& after, const LedgerStart& start,
                          SpinPayouts& spin);

// The kills along one chain that left the ledger behind the record, and what became of each.
// Every such gap ends one way: the next start whose ledger grows reconciles it; or a start
// killed before its ledger append whose save moved the record again (a payout settled at the
// load) leaves a new gap that takes the old one in, and the one reconcile then covers both; or
// the chain ends with it open, which a start killed before its ledger append can hand on to
// the last. A gap that ends any other way (the ledger grows past it, or the record comes back
// to the ledger's balance, with no reconcile) is missed: a fault, the ledger out of step with
// the record. So gaps = reconciled + joined + left + missed, and missed is 0 in a run without
// failures.
struct LedgerGaps {
    int64_t open = 0;  // the ledger's lag behind the record the last kill left, 0 for none
    int gaps = 0, reconciled = 0, joined = 0, missed = 0;

    // Takes one start: whether its ledger grew, whether it reconciled the gap the kill before
    // left (checkLedger), and the lag its own kill left. Returns a fault, "" for none.
    std::string afterStart(bool appended, bool reconciledGap, int64_t gap);
    int left() const { return open != 0 ? 1 : 0; }
};

// The checks of a chain of kills played elsewhere (the browser game's, tests/web/kill.mjs),
// from the data folders it kept of each round in order: ROUND/stored, the folder as storage
// held it when the round began (after the kill before it; empty for the first), and
// ROUND/loaded, as the game held it once it had loaded that and settled what was pending.
// Every stored folder is whole, its record and its ledger at one balance; every load is the
// stored record with its pending payout settled once, its ledger the stored one with the
// start's own entries; and every stored ledger keeps the entries the load before it had,
// chained on with no spin paid twice. The faults, each naming its round; none when the chain
// is sound.
std::vector<std::string> checkRounds(const std::vector<std::filesystem::path>& rounds);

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
