// CoinLedger: the entries of the coin ledger, their one-line form, and the totals by reason.
//
// Every change of the balance is one entry: when, why, on which page, by how much, and the
// balance after it. The game keeps them in ledger.txt beside its settings file (LedgerFile
// writes it); the record stays the truth, the ledger is its account. The file, version 1:
//
//   tarvolo-ledger 1                    first line
//   TIME REASON PAGE AMOUNT BALANCE     one entry a line, fields separated by one space
//
// TIME is whole seconds of the engine clock (so a replayed session writes the same ledger),
// REASON one of the short names below, PAGE the page that made the change (a word without
// spaces), AMOUNT the signed change (never 0) and BALANCE the coins after it (0 or more).
// Each entry's BALANCE is the previous entry's plus its AMOUNT; the first entry of a new ledger
// is a "reconcile" from 0. A reconcile of page "start" brings the ledger to the record's balance
// at a start; one of another page covers coins changed without an entry before that page's
// change (the game makes none; a test or a tool that edits the record may). Every line ends with '\n': a last line without one was cut off by a
// kill and is skipped, as are lines that do not parse (they are reported, never rewritten).
// Past a size limit ledger.txt becomes ledger.1.txt (one older file is kept) and a new
// ledger.txt starts with the header.
//
// Nothing here touches a file or the engine: the game, the desktop program and the tools share
// these functions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CoinReason {
    SpinCost,      // "spin": lines x bet taken by a spin
    LineWin,       // "line-win": a spin's line wins
    WinBonus,      // "win-bonus": the bonus on a spin's line wins
    Jackpot,       // "jackpot": the pool paid out
    FreeCoins,     // "free-coins": the time bonus collected
    MiniGameWin,   // "mini-game": a mini-game run's coins
    ShopPurchase,  // "shop": an item or a mini-game bought or unlocked with coins
    CoinPack,      // "coin-pack": a coin pack from the store
    Reconcile,     // "reconcile": the ledger brought back to the record's balance at start
};
inline constexpr int kCoinReasonCount = 9;

// The stable short name of a reason, and the reason of a name (nullopt for an unknown one).
const char* coinReasonName(CoinReason reason);
std::optional<CoinReason> coinReasonNamed(std::string_view name);

struct LedgerEntry {
    int64_t time = 0;
    CoinReason reason = CoinReason::Reconcile;
    std::string page;
    int64_t amount = 0;
    int64_t balance = 0;
    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

inline constexpr std::string_view kLedgerHeader = "tarvolo-ledger 1";

// The entry's line, without the '\n'. A page name with spaces (or none) is written as "-".
std::string formatLedgerEntry(const LedgerEntry& entry);
// Reads one line (without its '\n'); false with the reason when it is not an entry.
bool parseLedgerEntry(std::string_view line, LedgerEntry& out, std::string* error = nullptr);

struct LedgerText {
    std::vector<LedgerEntry> entries;
    std::vector<std::string> problems;  // "line N: why", one for each line skipped
    bool cutOff = false;                // the text ends inside a line (no final '\n')
};
// Reads a ledger file's text. With `fromStart` the first line must be the header (an empty
// text is an empty ledger); without, the text is a tail whose first line may be partial and is
// dropped, and problems name no line.
LedgerText readLedgerText(std::string_view text, bool fromStart = true);

struct ReasonTotal {
    int64_t count = 0;
    int64_t sum = 0;
};
using LedgerTotals = std::array<ReasonTotal, kCoinReasonCount>;
LedgerTotals ledgerTotals(const std::vector<LedgerEntry>& entries);

// What `tarvolo --ledger` prints: the last `last` entries, then the count and sum for each
// reason that occurs, the net change and the last balance.
std::string ledgerReport(const std::vector<LedgerEntry>& entries, size_t last);
