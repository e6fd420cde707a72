// The kill chains: starting, killing and reading the monkey, and the checks of each restart.
#include "KillTest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "LedgerFile.h"
#include "MonkeyStatus.h"
#include "SpinSettlement.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_iap.h"

// Runs a slot game under an automatic player, the monkey, kills it over and over, and checks that
// no coins are lost or paid twice across the kills. KillTest::run splits the kills over threads,
// and each chain starts the monkey again and again on one data folder, so a start must recover
// what the kill before it left. After each kill the chain compares three views: the settings
// file's record, the coin ledger, and the status the monkey reported about its load. expectedLoad
// works out what a load must give, checkLedger judges the new ledger lines, and LedgerGaps follows
// a ledger that lags the record from start to start. checkRounds applies the same rules to pairs
// of stored and loaded folders instead of live processes.
extern char** environ;

namespace killtest {

namespace fs = std::filesystem;

namespace {

// Also the stem of the names readSaved looks for: a corrupt file set aside and a flush's temporary
// both start with it.
constexpr const char* kSettings = "settings.txt";
// Game time between starts: a restarted game sees a later clock, so time bonuses build up.
constexpr int64_t kSecondsBetweenStarts = 600;
constexpr int64_t kFirstStart = 1'700'000'000;
// The monkey plays the same game at any frame size; a small one runs many frames a second, so
// a kill within seconds of a start lands anywhere in play, not only on the title page.
constexpr const char* kFrameSize = "320x192";

// A file that is missing or cannot be opened reads as an empty string, so callers that must tell
// it from an empty file check for existence first.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The monkey's status as the kill left it; magic unset when it never got so far.
monkey::Status readStatus(const fs::path& path) {
    // The bytes are copied only when the size matches exactly, so a half-written status stays all
    // zero. The magic test then clears a full-sized file of other content, and callers see the
    // same zeroed status in both cases.
    monkey::Status status{};
    const std::string bytes = readFile(path);
    if (bytes.size() == sizeof status) std::memcpy(&status, bytes.data(), sizeof status);
    if (std::memcmp(status.magic, monkey::Status::kMagic, sizeof status.magic) != 0) status = {};
    // The two texts come raw from a file, so the last byte of each is forced to zero before
    // anything reads them as C strings.
    status.page[sizeof status.page - 1] = '\0';
    status.phase[sizeof status.phase - 1] = '\0';
    return status;
}

// Gives the key under which a kill is counted: "launch" before any page or frame was reported,
// "transition" when frames ran but no page is named, else the page, with "/" and the phase added
// when there is one.
std::string phaseOf(const monkey::Status& status) {
    if (status.magic[0] == '\0' || (status.frame == 0 && status.page[0] == '\0')) return "launch";
    std::string phase = status.page[0] ? status.page : "transition";
    if (status.phase[0]) phase += std::string("/") + status.phase;
    return phase;
}

// The last lines of a monkey's output, for a failure's report.
std::string tail(const fs::path& output) {
    const std::string text = readFile(output);
    size_t at = text.size();
    for (int lines = 0; lines < 4 && at > 0; ++lines) at = text.rfind('\n', at - 2);
    return text.substr(at == std::string::npos ? 0 : at + 1);
}

// pid stays -1 when the start failed, and then error holds the system's reason.
struct Spawned {
    pid_t pid = -1;
    std::string error;
};

// The output file takes both stdout and stderr and is emptied at each start, so it holds the
// latest monkey's lines only. args[0] must be a usable path, since posix_spawn does not search
// PATH.
Spawned spawn(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    // argv borrows the strings' own buffers, so args must stay unchanged until posix_spawn has
    // returned. The closing null pointer marks the end of the list.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must be added after the open: file actions run in order, and stderr has to copy the stdout
    // that already points at the file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    Spawned spawned;
    const int error = posix_spawn(&spawned.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, and pid is unspecified after
    // a failure, so it is put back to -1 for the caller's test.
    if (error != 0) spawned = {-1, std::strerror(error)};
    return spawned;
}

// The moments a start can be aimed at, with the range of the monkey's N for each and their
// share of the aimed starts.
struct Aim {
    const char* event;
    int low, high;
    int weight;
};
constexpr int kAimedWait = 3;  // an aimed start is given this many times a random kill's time
constexpr Aim kAims[] = {
    {"spin-end", 1, 2, 35},   // the first saves of a spin's win, before it is paid
    {"save", 1, 8, 25},       // a coin change saved, its ledger line not yet appended
    {"purchase", 0, 55, 25},  // frames after a confirmation; the answer comes at 60
    {"mini-game", 1, 1, 15},  // the run's payout, saved, its ledger line not yet appended
};

// What a first start, with no settings file, begins from.
GameStateRecord freshRecord() {
    // Zeroed but for the coins. runChain expects the same 1000 from a monkey that starts without a
    // record, so the two numbers must change together.
    GameStateRecord r{};
    r.coins = 1000;
    return r;
}

std::string quoted(const LedgerEntry& e) {
    return "\"" + formatLedgerEntry(e) + "\"";
}

}  // namespace

// Judges the entries a start added after those in before. Say the ledger stood at 500, the record
// at 520 and the load made it 620: the new entries must open with a Reconcile of +20, then payouts
// that sum to 100, such as a line win of 80 and a bonus of 20, and the balance must then be 620.
// Without start.loaded the opening entries are not looked for and only the general rules apply.
// spin is read and updated, so the caller must pass the same one for consecutive stretches of a
// ledger.
LedgerVerdict checkLedger(const std::vector<LedgerEntry>& before,
                          const std::vector<LedgerEntry>& after, const LedgerStart& start,
                          SpinPayouts& spin) {
    LedgerVerdict v;
    // The size test comes first because std::equal reads as many entries from after as before has.
    // A changed prefix ends the check, as the new entries could no longer be told from the old.
    if (after.size() < before.size() || !std::equal(before.begin(), before.end(), after.begin())) {
        v.faults.push_back("the ledger lost or changed entries it had before the start");
        return v;
    }
    // An empty ledger stands at 0, so a first start with 1000 coins must write a Reconcile of
    // +1000 as its first entry.
    int64_t balance = before.empty() ? 0 : before.back().balance;
    // The start's own entries lead, from its launch save: the reconcile of a gap the kill
    // before left, then the payout it settled.
    size_t k = before.size();
    // One past the last entry means that no reconcile belongs to the launch; the loop below then
    // accepts one only at index 0.
    size_t reconcileAt = after.size();
    if (start.loaded && k < after.size()) {
        if (balance != start.savedCoins) {
            const LedgerEntry& e = after[k];
            if (e.reason == CoinReason::Reconcile && e.amount == start.savedCoins - balance) {
                v.reconciled = !before.empty();  // a new ledger's first entry is its birth
                reconcileAt = k++;
            } else {
                v.faults.push_back("the ledger's balance " + std::to_string(balance) +
                                   " is not reconciled to the record's " +
                                   std::to_string(start.savedCoins) + " coins first: " + quoted(e));
            }
        }
        // Equal amounts mean the load had nothing to pay, and a payout entry found next belongs to
        // play after the launch.
        if (start.loadedCoins != start.savedCoins && k < after.size()) {
            // The settlement's entries: the line wins, their bonus, the jackpot, each under its
            // own reason, together the coins the load added.
            const auto payout = [](CoinReason r) {
                return r == CoinReason::LineWin || r == CoinReason::WinBonus ||
                       r == CoinReason::Jackpot;
            };
            size_t end = k;
            int64_t sum = 0;
            // Stops as soon as the sum reaches the amount due, so a win from later play that
            // follows directly is not counted into the settlement.
            while (end < after.size() && payout(after[end].reason) &&
                   sum != start.loadedCoins - start.savedCoins)
                sum += after[end++].amount;
            if (end > k && sum == start.loadedCoins - start.savedCoins) {
                v.settled = true;
                k = end;
            } else {
                v.faults.push_back("the payout settled at the load (" +
                                   std::to_string(start.loadedCoins - start.savedCoins) +
                                   " coins) is not the ledger's next entries: " + quoted(after[k]));
            }
        }
    }
    const size_t launchEnd = k;
    // Goes back to the first new entry: the pass above only found where the launch's entries end,
    // and these need the balance and payout checks as well.
    for (k = before.size(); k < after.size(); ++k) {
        const LedgerEntry& e = after[k];
        if (k == 0 && e.reason != CoinReason::Reconcile)
            v.faults.push_back("the ledger starts with " + quoted(e) + ", not a reconcile");
        if (e.balance != balance + e.amount)
            v.faults.push_back("the balance of " + quoted(e) + " is not " +
                               std::to_string(balance) + " plus its amount");
        // Continues from the balance the entry states, not the one computed, so a single wrong
        // entry gives one fault instead of one for each entry after it.
        balance = e.balance;
        // Holds only at the last of the launch's own entries. When the launch wrote none,
        // launchEnd equals before.size() and no k in this loop matches.
        if (k + 1 == launchEnd && start.loaded && balance != start.loadedCoins)
            v.faults.push_back("after the start's own entries the ledger's balance is " +
                               std::to_string(balance) + "; the start loaded " +
                               std::to_string(start.loadedCoins) + " coins");
        // The counters live in the caller's spin, so a win paid just before a kill and again by
        // the next load is counted as two, although the entries come from different starts.
        const auto once = [&](int& seen, const char* what) {
            if (++seen > 1)
                v.faults.push_back(std::string("one spin's ") + what + " paid twice: " + quoted(e));
        };
        switch (e.reason) {
            case CoinReason::SpinCost:
                // A new spin's cost opens a fresh set of payouts. Without the reset, the second
                // winning spin of a game would look like a double payment.
                spin = {};
                break;
            case CoinReason::LineWin:
                once(spin.lineWins, "line wins");
                break;
            case CoinReason::WinBonus:
                once(spin.winBonuses, "win bonus");
                break;
            case CoinReason::Jackpot:
                once(spin.jackpots, "jackpot");
                break;
            case CoinReason::Reconcile:
                // A Reconcile makes up for coins that changed unrecorded. It is accepted as the
                // launch's first entry or as the ledger's birth; elsewhere it shows that running
                // play changed coins without an entry.
                if (k != reconcileAt && k != 0)
                    v.faults.push_back("coins changed without an entry of their own: " + quoted(e));
                break;
            default:
                break;
        }
    }
    return v;
}

// Takes one start's result and must be called once for each start, in order, because open carries
// the gap the last one left. Say open is 50: a start killed before it appends reports 50 again and
// nothing is counted; the next one reconciles, reports 0, and reconciled goes up by one. Had the
// second kill left 80 with nothing appended, that would count as a new gap joined to the old.
std::string LedgerGaps::afterStart(bool appended, bool reconciledGap, int64_t gap) {
    std::string fault;
    if (reconciledGap && open == 0) {
        fault = "the ledger was reconciled with no gap the kill before left";
    } else if (reconciledGap) {
        ++reconciled;
    } else if (open != 0 && (appended || gap == 0)) {
        // Not handed on either: the ledger went on, or the record came back to it, without
        // the reconcile that makes up the coins it lacked.
        ++missed;
        fault = "the ledger's lag of " + std::to_string(open) +
                " coins behind the record ended without a reconcile";
    }
    // A start killed before its ledger append hands the same gap on, which is no new one.
    if (gap != 0 && (gap != open || appended)) {
        // A gap of the same size still counts as new when the ledger was appended to, since the
        // append should have ended the old one.
        ++gaps;
        if (open != 0 && !appended) ++joined;
    }
    // Set last, as the tests above compare the new gap with the old.
    open = gap;
    return fault;
}

// Reads a data folder without changing it. present is set only once a full record has been
// decoded; a missing file or a missing "data" value is no fault and just leaves it unset, while a
// file that does not parse or a record of the wrong size adds a fault.
Saved readSaved(const fs::path& dataDir) {
    Saved saved;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (startsWith(name, std::string(kSettings) + ".corrupt-"))
            saved.faults.push_back("the settings file was set aside as corrupt: " + name);
        if (startsWith(name, std::string(kSettings) + ".tmp-"))
            saved.temporaries.push_back(entry.path());
    }
    const fs::path file = dataDir / kSettings;
    if (!fs::exists(file, ec)) return saved;
    engine::SettingsStore::Values values;
    std::string why;
    if (!engine::SettingsStore::parse(readFile(file), values, &why)) {
        saved.faults.push_back("the settings file does not parse (" + why + ")");
        return saved;
    }
    for (const auto& [key, value] : values) {
        if (startsWith(key, "data.rejected-"))
            saved.faults.push_back("a record was rejected: " + key);
    }
    const auto data = values.find("data");
    if (data == values.end()) return saved;
    std::vector<char> bytes(static_cast<size_t>(zq_base64_decode_len(data->second.c_str())) + 1);
    // The decoded length must equal the struct's size exactly, because the bytes are then copied
    // over the record as they are.
    if (zq_base64_decode(bytes.data(), data->second.c_str()) != sizeof(GameStateRecord)) {
        saved.faults.push_back("the saved record is not 1504 bytes");
        return saved;
    }
    std::memcpy(&saved.record, bytes.data(), sizeof saved.record);
    saved.present = true;
    return saved;
}

// Works out the record a correct load must produce, using the game's own list of pending spin
// steps. A record with nothing pending comes back unchanged, so its loaded coins equal its saved
// coins.
GameStateRecord expectedLoad(const GameStateRecord& saved) {
    GameStateRecord expected = saved;
    // A record the load rejects starts afresh: nothing of it is settled.
    if (PageData::fieldOutOfRange(saved)) return expected;
    const slot::SpinChanges due = slot::pendingSteps(PageData::spinFields(saved), zq_is_have_iap());
    for (const slot::SpinChange& step : due.all()) {
        // Each step replaces the spin fields with its state afterwards, while the coins are added
        // entry by entry, through the same balanceAfter the page data offers, so that any rule it
        // applies to a balance holds here too.
        PageData::putSpinFields(expected, step.after);
        for (const slot::SpinCoins& coins : step.entries())
            expected.coins = PageData::balanceAfter(expected.coins, coins.amount);
    }
    return expected;
}

// Each round folder holds "stored", what the kill left, and "loaded", what the next load made of
// it. The rounds must be in play order: the ledger is followed from stored to loaded within a
// round, then from there to the next round's stored, with one spin count throughout.
std::vector<std::string> checkRounds(const std::vector<fs::path>& rounds) {
    std::vector<std::string> faults;
    SpinPayouts spin;
    std::vector<LedgerEntry> loadedBefore;  // the ledger of the round before, once loaded
    for (size_t r = 0; r < rounds.size(); ++r) {
        const auto fault = [&](const std::string& what) {
            faults.push_back(rounds[r].filename().string() + ": " + what);
        };
        const auto readLedger = [&](const fs::path& dir, const char* which) {
            std::vector<std::string> problems;
            std::vector<LedgerEntry> entries = LedgerFile::readAll(dir, &problems);
            for (const std::string& problem : problems)
                fault(std::string(which) + " ledger: " + problem);
            return entries;
        };
        const fs::path storedDir = rounds[r] / "stored";
        const Saved stored = readSaved(storedDir);
        for (const std::string& f : stored.faults) fault("stored: " + f);
        const std::vector<LedgerEntry> storedLedger = readLedger(storedDir, "the stored");
        // Storage takes a save's record and ledger lines together: no kill leaves them apart.
        if (stored.present && !storedLedger.empty() &&
            storedLedger.back().balance != stored.record.coins) {
            fault("storage holds " + std::to_string(stored.record.coins) +
                  " coins in the record and " + std::to_string(storedLedger.back().balance) +
                  " in the ledger");
        }
        // What was played between the last load and the kill.
        if (r > 0) {
            // The first round has no load before it to compare with. The empty start stands for a
            // stretch of play, where no launch entries are looked for.
            for (const std::string& f : checkLedger(loadedBefore, storedLedger, {}, spin).faults)
                fault("what the kill left: " + f);
        }

        const fs::path loadedDir = rounds[r] / "loaded";
        const Saved loaded = readSaved(loadedDir);
        for (const std::string& f : loaded.faults) fault("loaded: " + f);
        // Kept before the test for a missing record, so the next round compares with this round's
        // ledger even when this one is cut short.
        loadedBefore = readLedger(loadedDir, "the loaded");
        if (!loaded.present) {
            fault("the game held no record after its load");
            continue;
        }
        const GameStateRecord from = stored.present ? stored.record : freshRecord();
        const GameStateRecord expected = expectedLoad(from);
        if (loaded.record.coins != expected.coins) {
            fault("loaded " + std::to_string(loaded.record.coins) + " coins; " +
                  std::to_string(from.coins) + " were stored, and " +
                  std::to_string(expected.coins - from.coins) + " pending from the spin");
        }
        // Checked apart from the coins: a load could pay the right amount yet leave the win marked
        // as pending, and a later load would then pay it again.
        if (loaded.record.spinWin != expected.spinWin ||
            loaded.record.jackpotPending != expected.jackpotPending) {
            fault("the load did not settle the spin the stored record left pending");
        }
        for (const std::string& f :
             checkLedger(storedLedger, loadedBefore, {from.coins, expected.coins, true}, spin)
                 .faults)
            fault("the load: " + f);
    }
    return faults;
}

// Gives an empty string when the records are the same byte for byte, else a name for the first
// differing place. Padding bytes would count too, so both records must come from whole copies.
std::string firstDifference(const GameStateRecord& a, const GameStateRecord& b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    size_t at = 0;
    while (at < sizeof a && pa[at] == pb[at]) ++at;
    if (at == sizeof a) return "";
    // The fields a kill can leave half-way; others are named by their offset.
    static const std::pair<size_t, const char*> kFields[] = {
        {offsetof(GameStateRecord, jackpotPool), "jackpotPool"},
        {offsetof(GameStateRecord, coins), "coins"},
        {offsetof(GameStateRecord, spinWin), "spinWin"},
        {offsetof(GameStateRecord, totalWon), "totalWon"},
        {offsetof(GameStateRecord, lastWin), "lastWin"},
        {offsetof(GameStateRecord, jackpotPending), "jackpotPending"},
        {offsetof(GameStateRecord, rewardPending), "rewardPending"},
    };
    for (const auto& [offset, name] : kFields) {
        // Each listed field is matched over four bytes from its offset, so a difference in its
        // third byte still gives its name.
        if (at >= offset && at < offset + 4) return name;
    }
    return "byte " + std::to_string(at);
}

KillTest::KillTest(Options options) : options_(std::move(options)) {}

// The chains share counts, so a failure is added under the lock at once, while their numbers wait
// until the chain ends.
void KillTest::fail(Counts& counts, const std::string& what) {
    const std::lock_guard lock(mutex_);
    counts.failures.push_back(what);
}

Counts KillTest::run() {
    Counts counts;
    std::vector<std::thread> chains;
    // No more chains than kills, so none is idle, but at least one, which keeps the division below
    // from dividing by zero.
    const int n = std::max(1, std::min(options_.chains, options_.kills));
    for (int c = 0; c < n; ++c) {
        // The remainder goes to the first chains: 10 kills over 4 chains give 3, 3, 2 and 2.
        const int kills = options_.kills / n + (c < options_.kills % n ? 1 : 0);
        chains.emplace_back([this, c, kills, &counts] { runChain(c, kills, counts); });
    }
    // All threads hold a reference to the local counts, so they must be joined before it is
    // returned.
    for (std::thread& chain : chains) chain.join();
    return counts;
}

// Plays one chain on its own folder. Each pass reads the folder, starts the monkey, waits for its
// end or kills it, reads the folder again and compares; what one pass leaves is the next one's
// starting point. spin, gaps and leftTemporaries therefore live outside the loop.
void KillTest::runChain(int chain, int kills, Counts& counts) {
    const fs::path dir = options_.workDir / ("chain-" + std::to_string(chain));
    const fs::path data = dir / "data";
    const fs::path statusFile = dir / "status";
    const fs::path output = dir / "monkey.out";
    std::error_code ec;
    // Clears what an earlier run left, so that the chain's first start really is one without a
    // settings file.
    fs::remove_all(dir, ec);
    fs::create_directories(data, ec);
    // Each chain has its own generator, so its choices repeat for the same options whatever the
    // other threads do. The moment at which a timed kill lands still depends on the machine.
    std::mt19937 random(options_.seed * 7919u + static_cast<uint32_t>(chain));
    std::uniform_int_distribution<int> millis(options_.minMillis, options_.maxMillis);
    int aimWeights = 0;
    for (const Aim& aim : kAims) aimWeights += aim.weight;
    SpinPayouts spin;
    LedgerGaps gaps;

    // Counted here, added to the totals under the lock at the end.
    Counts mine;
    std::vector<fs::path> leftTemporaries;
    for (int k = 0; k < kills; ++k) {
        // Chains lie 100000 seeds apart, so no two starts of a run share a seed while a chain
        // stays below that many starts.
        const uint32_t seed =
            options_.seed + static_cast<uint32_t>(chain) * 100'000u + static_cast<uint32_t>(k);
        // The third start, k = 2, gets 1700001200, which is 1200 seconds after the first.
        const int64_t clock = kFirstStart + k * kSecondsBetweenStarts;
        int killAfter = millis(random);
        std::string aimed;  // the monkey's --kill-at, "" for a random kill
        if (static_cast<int>(random() % 100) < options_.aimedPercent) {
            // Picks by weight, taking each weight off until the rest fits. The weights sum to 100,
            // so a pick of 40 passes "spin-end" with 5 left, and 5 is below 25, which chooses
            // "save".
            int pick = static_cast<int>(random() % static_cast<unsigned>(aimWeights));
            const Aim* aim = kAims;
            while (pick >= aim->weight) pick -= aim++->weight;
            // Both ends are included: "purchase" has 56 values, 0 to 55.
            const int n = aim->low + static_cast<int>(random() % (aim->high - aim->low + 1));
            aimed = std::string(aim->event) + ":" + std::to_string(n);
            ++mine.aims[aim->event];
            // A winning spin or a store's confirmation takes a while to come by.
            killAfter *= kAimedWait;
        }
        // Only the delayed store has a purchase in flight.
        const bool delayed = aimed.starts_with("purchase") || random() % 2 == 0;
        const std::string where =
            "chain " + std::to_string(chain) + " start " + std::to_string(k) + " (monkey --seed " +
            std::to_string(seed) + " --clock " + std::to_string(clock) + " --store " +
            (delayed ? "delayed" : "immediate") + (aimed.empty() ? "" : " --kill-at " + aimed) +
            ", killed after " + std::to_string(killAfter) + " ms, its settings file in " +
            (dir / ("failure-" + std::to_string(k) + ".txt")).string() + "): ";
        // Keeps the settings file this start began from, under the name that where gives. Several
        // failures of one start write the same copy again.
        auto failure = [&](const std::string& what) {
            fs::copy_file(dir / "before.txt", dir / ("failure-" + std::to_string(k) + ".txt"),
                          fs::copy_options::overwrite_existing, ec);
            fail(counts, where + what);
        };

        const Saved before = readSaved(data);
        std::vector<std::string> problemsBefore;
        const std::vector<LedgerEntry> ledgerBefore = LedgerFile::readAll(data, &problemsBefore);
        // Removed first, because a start without a settings file makes the copy fail, and an older
        // before.txt would then pass for this start's.
        fs::remove(dir / "before.txt", ec);
        fs::copy_file(data / kSettings, dir / "before.txt", ec);
        // Without this, a monkey killed before it writes a status would be judged by the one its
        // predecessor left.
        fs::remove(statusFile, ec);
        // The play time is far longer than the wait for a kill, so a monkey that ends without one
        // is reported as a failure.
        std::vector<std::string> args = {options_.monkey.string(),
                                         "--seed",
                                         std::to_string(seed),
                                         "--minutes",
                                         "100000",
                                         "--data-dir",
                                         data.string(),
                                         "--record",
                                         (dir / "monkey.log").string(),
                                         "--status",
                                         statusFile.string(),
                                         "--clock",
                                         std::to_string(clock),
                                         "--store",
                                         delayed ? "delayed" : "immediate",
                                         "--size",
                                         kFrameSize};
        if (!aimed.empty()) args.insert(args.end(), {"--kill-at", aimed});
        const Spawned monkey = spawn(args, output);
        if (monkey.pid < 0) {
            failure("cannot start the monkey: " + monkey.error);
            // Ends this chain only; what it has counted so far is still added to the totals below.
            break;
        }
        ++mine.starts;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfter);
        int status = 0;
        bool exited = false;
        // Polls instead of sleeping through the whole wait, since an aimed monkey can end at its
        // moment long before the deadline.
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(monkey.pid, &status, WNOHANG) == monkey.pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!exited) {
            // SIGKILL cannot be caught, so the monkey gets no chance to save or tidy up. The wait
            // after it reaps the process, so its files no longer change when they are read below.
            kill(monkey.pid, SIGKILL);
            waitpid(monkey.pid, &status, 0);
            ++mine.kills;
        }
        const monkey::Status shown = readStatus(statusFile);
        const Saved after = readSaved(data);
        // An aimed monkey that reached its moment killed itself there.
        const bool hit = exited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL &&
                         !aimed.empty() && shown.killedAt[0] != '\0';
        if (hit) {
            ++mine.kills;
            ++mine.hits[aimed.substr(0, aimed.find(':'))];
        }
        // The chain goes on from the folder as the monkey left it: later starts still count.
        if (exited && !hit) failure("the monkey stopped by itself: " + tail(output));
        if (!exited || hit) ++mine.killsByPhase[phaseOf(shown)];
        // A temporary in the folder shows that the settings file was being replaced when the
        // monkey ended, or that an older one is still there.
        if (!after.temporaries.empty()) ++mine.killsInFlush;
        if (shown.purchasesConfirmed > shown.coinPacksCredited) ++mine.purchasesInFlight;

        std::vector<std::string> problems;
        const std::vector<LedgerEntry> ledgerAfter = LedgerFile::readAll(data, &problems);
        // A line is damaged once; the starts after it would read it again.
        for (const std::string& problem : problems) {
            if (std::find(problemsBefore.begin(), problemsBefore.end(), problem) ==
                problemsBefore.end())
                failure("the ledger: " + problem);
        }
        const GameStateRecord from = before.present ? before.record : freshRecord();
        // The ledger is judged against the record as it was before the start. If the monkey never
        // reported a load, the launch's own entries are not demanded, as the kill may have come
        // before them.
        const LedgerVerdict ledger =
            checkLedger(ledgerBefore, ledgerAfter,
                        {from.coins, expectedLoad(from).coins, shown.loaded != 0}, spin);
        for (const std::string& fault : ledger.faults) failure(fault);
        mine.ledgerChecked += shown.loaded != 0 && ledgerAfter.size() > ledgerBefore.size();
        mine.ledgerSettled += ledger.settled;
        // A record of 1040 coins over a ledger that ends at 1000 gives a gap of 40, which the next
        // start has to reconcile. If either is absent there is nothing to compare, and the gap is
        // 0.
        const int64_t gap = after.present && !ledgerAfter.empty()
                                ? after.record.coins - ledgerAfter.back().balance
                                : 0;
        if (const std::string fault =
                gaps.afterStart(ledgerAfter.size() != ledgerBefore.size(), ledger.reconciled, gap);
            !fault.empty())
            failure(fault);

        for (const std::string& fault : after.faults) failure(fault);
        if (shown.loaded) {
            // The store was opened: temporaries of the flush killed before are gone.
            for (const fs::path& temp : leftTemporaries) {
                if (fs::exists(temp, ec))
                    failure("a killed flush's temporary file stayed: " + temp.string());
            }
            ++mine.loadsReported;
            const GameStateRecord expected =
                before.present ? expectedLoad(before.record) : GameStateRecord{};
            // With no record to compare, the starting coins are the whole test, and the start
            // counts as whole and matched so that these totals can be set against loadsReported.
            if (!before.present) {
                if (shown.record.coins != 1000) failure("a first start without 1000 coins");
                ++mine.loadedWhole;
                ++mine.coinsMatched;
            } else {
                if (const std::string diff = firstDifference(shown.record, expected);
                    diff.empty()) {
                    ++mine.loadedWhole;
                } else {
                    failure("the record loaded is not the one saved (first at " + diff + ")");
                }
                // The balance across the kill: coins loaded = coins saved + the payout pending.
                const bool paidOnce = shown.record.coins == expected.coins &&
                                      shown.record.spinWin == 0 && !shown.record.jackpotPending;
                if (shown.record.coins == expected.coins) {
                    ++mine.coinsMatched;
                } else {
                    failure("loaded " + std::to_string(shown.record.coins) + " coins; " +
                            std::to_string(before.record.coins) + " were saved, and " +
                            std::to_string(expected.coins - before.record.coins) +
                            " pending from the spin");
                }
                // A record with a jackpot pending is left to the next test, so one spin is not
                // counted under both headings.
                if (before.record.spinWin != 0 && !before.record.jackpotPending) {
                    ++mine.winsPending;
                    mine.winsSettled += paidOnce;
                }
                if (before.record.jackpotPending) {
                    ++mine.jackpotsPending;
                    mine.jackpotsResumed += paidOnce;
                }
            }
        }
        // Takes the folder's present list, so a temporary that outlived a start killed before its
        // load is still in it and gets checked at the next load.
        leftTemporaries = after.temporaries;
    }

    // Read after the last start, because a gap still open here has no later start to reconcile it.
    mine.ledgerGaps = gaps.gaps;
    mine.reconciles = gaps.reconciled;
    mine.ledgerGapsJoined = gaps.joined;
    mine.ledgerGapsLeft = gaps.left();
    mine.ledgerGapsMissed = gaps.missed;

    // The chain's numbers are added in one go under the same mutex that fail takes for each
    // failure. The failures themselves are already in counts and are not merged here.
    const std::lock_guard lock(mutex_);
    counts.starts += mine.starts;
    counts.kills += mine.kills;
    for (const auto& [phase, n] : mine.killsByPhase) counts.killsByPhase[phase] += n;
    counts.killsInFlush += mine.killsInFlush;
    counts.loadsReported += mine.loadsReported;
    counts.loadedWhole += mine.loadedWhole;
    counts.coinsMatched += mine.coinsMatched;
    counts.winsPending += mine.winsPending;
    counts.winsSettled += mine.winsSettled;
    counts.jackpotsPending += mine.jackpotsPending;
    counts.jackpotsResumed += mine.jackpotsResumed;
    for (const auto& [aim, n] : mine.aims) counts.aims[aim] += n;
    for (const auto& [aim, n] : mine.hits) counts.hits[aim] += n;
    counts.purchasesInFlight += mine.purchasesInFlight;
    counts.ledgerGaps += mine.ledgerGaps;
    counts.reconciles += mine.reconciles;
    counts.ledgerGapsJoined += mine.ledgerGapsJoined;
    counts.ledgerGapsLeft += mine.ledgerGapsLeft;
    counts.ledgerGapsMissed += mine.ledgerGapsMissed;
    counts.ledgerSettled += mine.ledgerSettled;
    counts.ledgerChecked += mine.ledgerChecked;
}

}  // namespace killtest
