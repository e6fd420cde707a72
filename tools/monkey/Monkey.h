// Monkey: plays the game headless at random and checks after every frame that nothing the
// player trusts has gone wrong.
//
// A run boots the game as the desktop program does, in a data folder of its own, with the wall
// clock fixed at a start time and moved on with the frames, so that a seed always gives the
// same run. Between frames it taps and drags at random: most taps go to the centre of an
// enabled button that the running scene shows (its menus are walked for enabled, visible
// items inside the screen; a button seen to leave its page is picked a sixth as often as one
// that stays, so a page is played on before it is left), the rest anywhere; open questions
// get a random answer. The
// session is recorded (SessionLog), so any run can be replayed with
//     tarvolo --headless --replay FILE
//
// The invariants, after every frame:
//   - coins never negative;
//   - after each save, the record in memory equals the one that loads from the settings file;
//   - after each save, the coin ledger follows the record: each new entry's balance is the one
//     before plus its amount, the first entry is a reconcile from 0, and the last balance (and
//     so the sum of all amounts) is the saved record's coins;
//   - every index field of the record in range (cities, items, pages, bets, lines, levels);
//   - at most 12 scenes on the stack;
//   - node count and texture memory outside the texture cache (the cache keeps each file once,
//     so it only grows with the pages seen) of a page, a second after it arrived, stay within
//     bounds of its first visits (a page that leaks grows with every visit);
//   - no GL error;
//   - no fatal error reported by the library (one that does not end the game).
//   - the game does not end itself (it does on a misuse of its library) nor crash.
// A run can also show its progress to a program that watches it (Options::status), and start on
// a data folder an earlier run left, as a restarted game does.
// The first violation stops the run: the seed, the frame and what broke are printed, and the
// log is closed so that it replays up to that frame. A crash prints the same from a signal
// handler; the log then holds every frame before the one that crashed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CoinLedger.h"
#include "engine/base/Geometry.h"

namespace engine {
class EglHeadlessHost;
class Node;
}  // namespace engine

struct GameStateRecord;

namespace monkey {

struct Status;

// A moment a run kills itself at with SIGKILL, as a kill test aims it (monkey --kill-at):
//   spin-end:N   inside the N-th save that holds a spin's payout still pending (its win not yet
//                in the coins, or a jackpot hit not yet paid), after the flush;
//   save:N       inside the N-th save that changes the coins, between the flush and the ledger
//                append;
//   mini-game:N  inside the N-th save of a mini-game run's payout, at the same point;
//   purchase:N   N frames after the run confirmed a purchase of the delayed store, which
//                answers 60 frames after the confirmation.
struct KillAt {
    enum class Event { None, SpinEnd, Save, MiniGame, Purchase };
    Event event = Event::None;
    int n = 1;
};
// The aim of a text such as "spin-end:2"; nullopt when it names none.
std::optional<KillAt> parseKillAt(std::string_view text);
const char* killEventName(KillAt::Event event);

struct Options {
    uint32_t seed = 1;
    double minutes = 1;                 // game minutes
    std::filesystem::path dataDir;      // the game's settings and progress
    std::filesystem::path record;       // the session log
    std::filesystem::path status;       // where to show the run's progress (MonkeyStatus.h), if set
    int64_t startTime = 1'700'000'000;  // the wall clock at the first frame, in seconds
    bool delayedStore = false;          // the coin store answers later, as a platform store does
    // The pixels drawn. Taps go to design points, so a smaller frame plays the same game, and
    // far faster: the software renderer's cost is in the pixels.
    engine::Size frameSize{1280, 768};
    KillAt killAt;  // never, by default
};

struct Report {
    uint64_t frames = 0;
    std::map<std::string, int> visits;  // page (or slot dialog) name -> arrivals
    int buttonTaps = 0;
    int randomTaps = 0;
    int drags = 0;
    int answers = 0;
    std::vector<double> frameMillis;  // wall time of each frame
    LedgerTotals ledger{};            // the coin ledger's entries by reason
    std::string failure;              // empty when every invariant held
    std::string page;                 // the page running at the end
};

// The record's fields that index tables, and their ranges: the first one out of range, or "".
std::string checkRecordRanges(const GameStateRecord& r);

class Monkey {
public:
    explicit Monkey(Options options);
    // Runs the game. A run that cannot start reports why as its failure.
    Report run();
    // Inside every save of the run, between its flush and its ledger append.
    void onSave();

private:
    struct PageSize {
        size_t nodes = 0;
        size_t textureBytes = 0;
    };
    struct Drag {
        int framesLeft = 0;
        engine::Vec2 at;
        engine::Vec2 step;
    };

    // One action between frames, perhaps none.
    void act(Report& report);
    std::vector<engine::Vec2> buttonCentres() const;
    engine::Vec2 randomPoint();
    // Empty when all holds.
    std::string checkInvariants(Report& report);
    std::string checkPage(const std::string& name, uint64_t frame);
    // Reads the ledger's lines appended since the last check; empty when they follow the
    // record's `coins`.
    std::string checkLedger(int coins, LedgerTotals& totals);

    Options options_;
    std::mt19937 random_;
    Drag drag_;
    int questionWait_ = 0;
    std::string lastData_;
    std::string page_;        // the running page's name ("" in a transition)
    uint64_t pageSince_ = 0;  // frame of its arrival
    std::string dialog_;      // the slot page's dialog on screen, or ""
    // Buttons seen to leave their page (by page, centre in whole points), tapped less often
    // than the others so that a page is played on before it is left.
    std::map<std::string, std::set<std::pair<int, int>>> leaving_;
    struct Tap {
        std::string page;
        std::pair<int, int> at;
        uint64_t frame = 0;
    } lastTap_;
    size_t messagesSeen_ = 0;
    uint64_t frame_ = 0;
    std::map<std::string, std::vector<PageSize>> sizes_;  // per page, per settled visit
    uintmax_t ledgerRead_ = 0;                            // bytes of ledger.txt checked so far
    int64_t ledgerBalance_ = 0;
    int64_t ledgerEntries_ = 0;
    Status* status_ = nullptr;
    int64_t savedCoins_ = 0;  // the coins of the last save (the ledger's, before the first)
    int aimedSaves_ = 0;      // saves seen that match options_.killAt
    uint64_t killFrame_ = 0;  // the frame a purchase aim kills at, 0 for none
    int purchasesConfirmed_ = 0;

    [[noreturn]] void killNow();
};

}  // namespace monkey
