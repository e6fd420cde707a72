// PageData: the game state record and its persistence.
//
// All progress of the game is one 1504-byte record, read and written in place by every page
// through PageData::shareData() and saved with PageData::save() after each change that
// matters. It is stored as one base64 text under the settings key "data". The record is a raw
// memory image and is stored as such, so its layout is a file format: little-endian, 32-bit
// ints, IEEE-754 floats, bytes, NUL-terminated texts in fixed fields. Every offset is pinned
// below; a stored block of another size (a build with another layout) starts the game afresh,
// and is kept aside. A save that fails tells the player once per cause, and each later save
// tries again.
//
// Per-city, per-item and per-mini-game arrays are indexed by the number the game uses for
// them: cityLevel[c] with c = currentCity 1..35, itemCount[k] with k 1..10, miniGamePlays[m]
// with m 1..6 (a 0-based mini-game index i is m = i + 1). groupMaxLines[g] (g = (c-1)/5),
// miniGameFlags[0..4] and productPrice[j] (pack j+1) are 0-based. Every array checks its
// index, in release builds too; the numbers the pages index with are checked when loaded.
//
// Every change of coins goes through changeCoins(): it holds the balance to what the record and
// the ledger can hold, queues an entry for the coin ledger (LedgerFile) and saves; save()
// appends the queued entries once the record that carries them is saved.
//
// The singleton also receives the coin packs' prices from the purchase service, which stores
// them in productPrice. Main thread only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "CoinLedger.h"
#include "SpinSettlement.h"
#include "ZqIAPDelegate.h"
#include "engine/base/Ref.h"

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");
static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the record holds 32-bit ints and floats");

// Reports an index outside an array of the record and ends the program. Indexes come from
// the record itself, which load() checks, or from the pages' own constants: one out of range
// is a fault of the program, and stopping beats reading or writing beside the array.
[[noreturn]] void recordIndexOutOfRange(int index, int first, int last);

// N values indexed First..First+N-1, stored as a plain array (no gap before the first). The
// index is checked in every build.
template <class T, int N, int First>
struct RecordArray {
    T value[N];

    T& operator[](int index) { return value[checked(index)]; }
    const T& operator[](int index) const { return value[checked(index)]; }
    T* begin() { return value; }
    T* end() { return value + N; }
    const T* begin() const { return value; }
    const T* end() const { return value + N; }

private:
    static int checked(int index) {
        if (index < First || index >= First + N) recordIndexOutOfRange(index, First, First + N - 1);
        return index - First;
    }
};

// Values numbered 1..N (cities, items, mini-games) and values indexed 0..N-1.
template <class T, int N>
using Numbered = RecordArray<T, N, 1>;
template <class T, int N>
using Indexed = RecordArray<T, N, 0>;

struct GameStateRecord {
    static constexpr int kCities = 35;
    static constexpr int kItems = 10;
    static constexpr int kMiniGames = 6;
    static constexpr int kCityGroups = 7;
    static constexpr int kCoinPacks = 6;
    static constexpr int kPriceSize = 50;

    float mapOffsetX;  // city-map scroll offset, restored on the main page
    float mapOffsetY;
    float jackpotPool;                   // shown as an integer
    Numbered<int, kCities> cityOpen;     // 1 = open on the map
    Numbered<int, kCities> cityLevel;    // slot machine level 0..5
    Numbered<int, kCities> cityPoints;   // progress towards the next level
    int pointsBoost;                     // 0..6: points x 1, 2, 4, ... 64
    int bonusStartTime;                  // whole seconds the time bonus counts from
    int bonusCoins;                      // time-bonus coins ready to collect
    int coins;                           // the balance
    int spinWin;                         // won by the last spin, not yet in coins
    int totalWon;                        // running total of line wins
    Numbered<int, kCities> cityBet;      // bet per line 1..3
    Numbered<int, kCities> cityLines;    // active pay lines
    int selectedItem;                    // item in use, 0 = none
    int currentCity;                     // 1..35
    int purchasePack;                    // coin pack 1..6 being bought
    Numbered<int, kItems> itemCount;     // uses owned
    Numbered<int, kItems> itemUnlocked;  // 1 = can be bought and used
    // Where "back" leads. Item shop and coin store: 1 main page, 2 item shop, 3 slot machine,
    // 4 mini-game select page. Mini-game page: 1 select page, 2 slot machine. The pages read
    // and write it through PageRoutes.h.
    int returnPage;
    Numbered<int, kMiniGames> miniGameUnlocked;
    int reserved856[2];
    Numbered<int, kMiniGames> miniGamePlays;  // bought plays not yet used
    int reserved888[2];
    int miniGameIndex;                           // 0-based game the mini-game page runs
    int miniGameWin;                             // coins won in the current mini-game
    Indexed<int, 5> miniGameFlags;               // big-wheel prizes of the run; [0] is never set
    Numbered<int, kItems> itemRewarded;          // 1 = unlocked once
    Numbered<int, kMiniGames> miniGameRewarded;  // 1 = unlocked once
    int reserved988[2];
    int shopReturnPage;                       // the shop's returnPage while the store is over it
    Indexed<int, kCityGroups> groupMaxLines;  // pay lines unlocked per city group, up to 20
    Numbered<int, kCities> cityCleared;       // 1 = the upgrade was celebrated
    int lastWin;                              // last non-zero spinWin
    float coinShown;                          // coin count-up animation: shown, target, start
    float coinTarget;
    float coinStart;
    uint8_t reserved1184;
    uint8_t jackpotPending;  // the last spin hit the jackpot
    uint8_t rewardPending;   // the last spin won a bonus
    uint8_t soundOn;
    uint8_t carMovePending;                              // the next main page drives the car
    Indexed<char[kPriceSize], kCoinPacks> productPrice;  // display price of pack j+1
    uint8_t keepCurrentCity;                             // the next main page shows the car unmoved
    uint8_t padding1490[2];
    float gameListOffsetY;    // mini-game select list offset; 0 = start
    float shopListOffsetY;    // item shop list offset; 0 = start
    uint8_t storeOverDialog;  // the store was opened because coins ran short
    uint8_t padding1501[3];
};

// The layout is a file format: every field stays where the stored records have it.
static_assert(sizeof(GameStateRecord) == 1504);
static_assert(offsetof(GameStateRecord, mapOffsetX) == 0);
static_assert(offsetof(GameStateRecord, mapOffsetY) == 4);
static_assert(offsetof(GameStateRecord, jackpotPool) == 8);
static_assert(offsetof(GameStateRecord, cityOpen) == 12);
static_assert(offsetof(GameStateRecord, cityLevel) == 152);
static_assert(offsetof(GameStateRecord, cityPoints) == 292);
static_assert(offsetof(GameStateRecord, pointsBoost) == 432);
static_assert(offsetof(GameStateRecord, bonusStartTime) == 436);
static_assert(offsetof(GameStateRecord, bonusCoins) == 440);
static_assert(offsetof(GameStateRecord, coins) == 444);
static_assert(offsetof(GameStateRecord, spinWin) == 448);
static_assert(offsetof(GameStateRecord, totalWon) == 452);
static_assert(offsetof(GameStateRecord, cityBet) == 456);
static_assert(offsetof(GameStateRecord, cityLines) == 596);
static_assert(offsetof(GameStateRecord, selectedItem) == 736);
static_assert(offsetof(GameStateRecord, currentCity) == 740);
static_assert(offsetof(GameStateRecord, purchasePack) == 744);
static_assert(offsetof(GameStateRecord, itemCount) == 748);
static_assert(offsetof(GameStateRecord, itemUnlocked) == 788);
static_assert(offsetof(GameStateRecord, returnPage) == 828);
static_assert(offsetof(GameStateRecord, miniGameUnlocked) == 832);
static_assert(offsetof(GameStateRecord, reserved856) == 856);
static_assert(offsetof(GameStateRecord, miniGamePlays) == 864);
static_assert(offsetof(GameStateRecord, reserved888) == 888);
static_assert(offsetof(GameStateRecord, miniGameIndex) == 896);
static_assert(offsetof(GameStateRecord, miniGameWin) == 900);
static_assert(offsetof(GameStateRecord, miniGameFlags) == 904);
static_assert(offsetof(GameStateRecord, itemRewarded) == 924);
static_assert(offsetof(GameStateRecord, miniGameRewarded) == 964);
static_assert(offsetof(GameStateRecord, reserved988) == 988);
static_assert(offsetof(GameStateRecord, shopReturnPage) == 996);
static_assert(offsetof(GameStateRecord, groupMaxLines) == 1000);
static_assert(offsetof(GameStateRecord, cityCleared) == 1028);
static_assert(offsetof(GameStateRecord, lastWin) == 1168);
static_assert(offsetof(GameStateRecord, coinShown) == 1172);
static_assert(offsetof(GameStateRecord, coinTarget) == 1176);
static_assert(offsetof(GameStateRecord, coinStart) == 1180);
static_assert(offsetof(GameStateRecord, reserved1184) == 1184);
static_assert(offsetof(GameStateRecord, jackpotPending) == 1185);
static_assert(offsetof(GameStateRecord, rewardPending) == 1186);
static_assert(offsetof(GameStateRecord, soundOn) == 1187);
static_assert(offsetof(GameStateRecord, carMovePending) == 1188);
static_assert(offsetof(GameStateRecord, productPrice) == 1189);
static_assert(offsetof(GameStateRecord, keepCurrentCity) == 1489);
static_assert(offsetof(GameStateRecord, padding1490) == 1490);
static_assert(offsetof(GameStateRecord, gameListOffsetY) == 1492);
static_assert(offsetof(GameStateRecord, shopListOffsetY) == 1496);
static_assert(offsetof(GameStateRecord, storeOverDialog) == 1500);
static_assert(offsetof(GameStateRecord, padding1501) == 1501);

class PageData : public ZqIAPDelegate, public engine::Ref {
public:
    // The singleton, created and loaded on first use. The pointer is kept before load() runs,
    // so the purchase service's call-backs during load() reach this same object. An exit hook
    // releases it at engine shutdown (without saving: pages save as they change the record).
    static PageData* shareInstance();
    static GameStateRecord* shareData();
    // The record while the singleton lives, else null: for work that must not bring it back
    // once the exit hook has released it (a page destroyed at engine shutdown, after the hooks
    // ran, would otherwise load the settings anew into a record that outlives the engine).
    static GameStateRecord* liveData();
    // Stores the record under "data" and flushes the settings store to its file at once; then
    // the ledger entries queued since the last save are appended (not when the flush failed:
    // the ledger never runs ahead of the saved record).
    static void save();
    // Runs inside each save, after the flush and before the ledger append: the moment between
    // the two writes, which a tool that kills the game on purpose cannot aim at from outside
    // (tools/monkey). None by default.
    using FlushHook = void (*)();
    static void setFlushHook(FlushHook hook);
    // One change of the balance: `amount` coins in (above 0) or out (below 0), for `reason`,
    // on `page` (the page's scene name).
    struct CoinChange {
        int64_t amount;
        CoinReason reason;
        const char* page;
    };
    // Applies the changes in order, each holding the balance to 0..INT_MAX (an int of the
    // record, and never below 0 in the ledger), queues a ledger entry for each that moves it,
    // and saves once: the changes and whatever else the caller changed in the record before
    // are stored together, or, when a kill comes first, none of them. Returns the balance.
    static int changeCoins(std::initializer_list<CoinChange> changes);
    static int changeCoins(int64_t amount, CoinReason reason, const char* page);
    // The balance `coins` + `amount` is held to: the one clamp of every change of coins.
    static int balanceAfter(int coins, int64_t amount);

    // The spin's fields of a record (the points of its current city), and their write back.
    static slot::SpinFields spinFields(const GameStateRecord& d);
    static void putSpinFields(GameStateRecord& d, const slot::SpinFields& fields);
    // Applies one step of a spin (SpinSettlement.h): its fields and its coin entries, booked on
    // `page`, in one save.
    static void applySpin(const slot::SpinChange& change, const char* page);
    // The wall-clock time in whole seconds: the clock of the time bonus.
    static int now_time();

    // Reads the record, then asks the purchase service for the six coin packs' prices. No stored
    // block starts a fresh record (reset()). So does a stored text that is not exactly what a
    // save writes (a character outside base64, another size) or a record with a number out of
    // the range the game gives it (see fieldOutOfRange); that text is first kept under
    // "data.rejected-<seconds>" and the rejection logged. Then opens the coin ledger beside the
    // settings file, reconciled to the record's balance.
    void load();
    // The first field of d that is out of the range the game gives it, or null when every
    // checked field is in range.
    static const char* fieldOutOfRange(const GameStateRecord& d);
    // What the settings text of a damaged copy of the file holds for the player: the coins of
    // the record in its "data" line, then its open cities, as one number that grows with both;
    // 0 when no record can be read from it. The text need not parse as a whole.
    static int64_t keptCopyWorth(std::string_view settingsText);
    // The values of a fresh game. Does not save.
    void reset();

    // Keeps the price of a coin pack (at most 49 characters); other products are ignored.
    void iapcb_product_info(std::string productId, std::string title, std::string price,
                            const std::set<std::string>& productIds) override;

    // The coin packs' product identifiers, pack j+1 at j.
    static const char* const kProductIds[GameStateRecord::kCoinPacks];

protected:
    ~PageData() override;

private:
    PageData();

    // changeCoins and applySpin without the save: the start's own settlement rides on the
    // launch save.
    void applyCoins(std::span<const CoinChange> changes);
    void applySpinUnsaved(const slot::SpinChange& change, const char* page);

    GameStateRecord data_{};
};
