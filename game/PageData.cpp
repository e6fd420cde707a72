// The game state record: defaults, loading, saving and the coin-pack prices.
#include "PageData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "LedgerFile.h"
#include "ZqHookClass.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_iap.h"
#include "morvane_log.h"

namespace {

PageData* g_pageData = nullptr;
PageData::FlushHook g_flushHook = nullptr;

constexpr const char* kKey = "data";
constexpr const char* kDefaultPrices[GameStateRecord::kCoinPacks] = {"$0.99",  "$4.99",  "$9.99",
                                                                     "$19.99", "$39.99", "$79.99"};

constexpr const char* kRejectedKeyPrefix = "data.rejected-";

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

template <class Array>
bool allInRange(const Array& values, int lo, int hi) {
    return std::all_of(values.begin(), values.end(), [=](int v) { return inRange(v, lo, hi); });
}

// The text a save stores for the record.
std::string base64Of(const GameStateRecord& d) {
    std::vector<char> text(static_cast<size_t>(zq_base64_encode_len(sizeof d)));
    zq_base64_encode(text.data(), reinterpret_cast<const char*>(&d), sizeof d, false);
    return text.data();
}

// The causes of failed saves the player has been told of in this run: each is told once, and
// every save tries again.
std::set<std::string>& toldSaveFailures() {
    static std::set<std::string> told;
    return told;
}

void saveFailed(const std::string& cause) {
    if (!toldSaveFailures().insert(cause).second) return;
    zq_msg_utf8("", "Your progress cannot be saved: %s. The game tries again at every change.",
                cause.c_str());
}

void releasePageData(void*) {
    PageData* data = g_pageData;
    g_pageData = nullptr;
    toldSaveFailures().clear();
    if (data) data->release();
    LedgerFile::instance().close();
}

}  // namespace

const char* const PageData::kProductIds[GameStateRecord::kCoinPacks] = {
    "5318_01", "5318_02", "5318_03", "5318_04", "5318_05", "5318_06"};

void recordIndexOutOfRange(int index, int first, int last) {
    engine::logWrite(engine::LogPriority::Fatal, "PageData",
                     "index " + std::to_string(index) + " outside " + std::to_string(first) + ".." +
                         std::to_string(last) + " of a game record array");
    std::abort();
}

PageData::PageData() = default;

PageData::~PageData() = default;

PageData* PageData::shareInstance() {
    if (!g_pageData) {
        g_pageData = new PageData();
        g_pageData->load();
        zq_atexit(releasePageData, nullptr);
    }
    return g_pageData;
}

GameStateRecord* PageData::shareData() {
    return &shareInstance()->data_;
}

GameStateRecord* PageData::liveData() {
    return g_pageData ? &g_pageData->data_ : nullptr;
}

void PageData::save() {
    zq_data_save(kKey, shareData(), sizeof(GameStateRecord));
    engine::SettingsStore& store = engine::SettingsStore::instance();
    if (!store.flush()) {
        saveFailed(store.failure());
        return;
    }
    if (g_flushHook) g_flushHook();
    if (!LedgerFile::instance().commit()) saveFailed(LedgerFile::instance().failure());
}

void PageData::setFlushHook(FlushHook hook) {
    g_flushHook = hook;
}

int PageData::balanceAfter(int coins, int64_t amount) {
    constexpr int64_t kMostCoins = std::numeric_limits<int>::max();
    // Both terms are far inside the 64-bit range once the amount is held to the span of
    // balances, so the sum cannot wrap.
    const int64_t held = std::clamp(amount, -kMostCoins, kMostCoins);
    return static_cast<int>(std::clamp(int64_t{coins} + held, int64_t{0}, kMostCoins));
}

void PageData::applyCoins(std::span<const CoinChange> changes) {
    for (const CoinChange& c : changes) {
        const int balance = balanceAfter(data_.coins, c.amount);
        LedgerFile::instance().change(data_.coins, balance, c.reason, c.page, now_time());
        data_.coins = balance;
    }
}

int PageData::changeCoins(std::initializer_list<CoinChange> changes) {
    PageData* self = shareInstance();
    self->applyCoins(changes);
    save();
    return self->data_.coins;
}

int PageData::changeCoins(int64_t amount, CoinReason reason, const char* page) {
    return changeCoins({{amount, reason, page}});
}

slot::SpinFields PageData::spinFields(const GameStateRecord& d) {
    const int c = d.currentCity;
    return {d.cityLines[c],        d.cityBet[c],        d.pointsBoost, d.cityPoints[c],
            d.jackpotPool,         d.spinWin,           d.lastWin,     d.totalWon,
            d.jackpotPending != 0, d.rewardPending != 0};
}

void PageData::putSpinFields(GameStateRecord& d, const slot::SpinFields& f) {
    const int c = d.currentCity;
    d.cityLines[c] = f.lines;
    d.cityBet[c] = f.bet;
    d.pointsBoost = f.pointsBoost;
    d.cityPoints[c] = f.cityPoints;
    d.jackpotPool = f.jackpotPool;
    d.spinWin = f.spinWin;
    d.lastWin = f.lastWin;
    d.totalWon = f.totalWon;
    d.jackpotPending = f.jackpotPending ? 1 : 0;
    d.rewardPending = f.rewardPending ? 1 : 0;
}

void PageData::applySpinUnsaved(const slot::SpinChange& change, const char* page) {
    putSpinFields(data_, change.after);
    CoinChange coins[std::extent_v<decltype(slot::SpinChange::coins)>];
    size_t n = 0;
    for (const slot::SpinCoins& entry : change.entries())
        coins[n++] = {entry.amount, entry.reason, page};
    applyCoins({coins, n});
}

void PageData::applySpin(const slot::SpinChange& change, const char* page) {
    shareInstance()->applySpinUnsaved(change, page);
    save();
}

int PageData::now_time() {
    return static_cast<int>(engine::Clock::now().seconds);
}

const char* PageData::fieldOutOfRange(const GameStateRecord& d) {
    using R = GameStateRecord;
    // Every bound is one the game itself keeps. Bets may exceed 3 (the spin with too few coins
    // for the chosen bet sets coins / 10), so they only have to be positive; prices must end
    // within their fields, since pages read them as C texts.
    const auto terminated = [](const char(&text)[R::kPriceSize]) {
        return std::memchr(text, '\0', R::kPriceSize) != nullptr;
    };
    const struct {
        const char* field;
        bool ok;
    } checks[] = {
        {"coins", d.coins >= 0},
        {"currentCity", inRange(d.currentCity, 1, R::kCities)},
        {"cityLevel", allInRange(d.cityLevel, 0, 5)},
        {"cityBet", allInRange(d.cityBet, 1, INT_MAX)},
        {"cityLines", allInRange(d.cityLines, 1, 20)},
        {"groupMaxLines", allInRange(d.groupMaxLines, 0, 20)},
        {"pointsBoost", inRange(d.pointsBoost, 0, 6)},
        {"selectedItem", inRange(d.selectedItem, 0, R::kItems)},
        {"purchasePack", inRange(d.purchasePack, 0, R::kCoinPacks)},
        {"returnPage", inRange(d.returnPage, 0, 4)},
        {"shopReturnPage", inRange(d.shopReturnPage, 0, 4)},
        {"miniGameIndex", inRange(d.miniGameIndex, 0, R::kMiniGames - 1)},
        {"productPrice", std::all_of(d.productPrice.begin(), d.productPrice.end(), terminated)},
    };
    for (const auto& check : checks) {
        if (!check.ok) return check.field;
    }
    return nullptr;
}

int64_t PageData::keptCopyWorth(std::string_view settingsText) {
    // The record's line as the store writes it: "data=" and base64, which needs no escapes.
    const std::string_view key = "\ndata=";
    const size_t at = settingsText.find(key);
    if (at == std::string_view::npos) return 0;
    std::string_view text = settingsText.substr(at + key.size());
    text = text.substr(0, text.find('\n'));
    const std::string base64(text);
    std::vector<char> bytes(static_cast<size_t>(zq_base64_decode_len(base64.c_str())) + 1);
    if (zq_base64_decode(bytes.data(), base64.c_str()) != static_cast<int>(sizeof(GameStateRecord)))
        return 0;
    GameStateRecord d;
    std::memcpy(&d, bytes.data(), sizeof d);
    if (d.coins < 0) return 0;
    const auto open =
        std::count_if(d.cityOpen.begin(), d.cityOpen.end(), [](int v) { return v != 0; });
    return int64_t{d.coins} * 64 + open;
}

void PageData::load() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    const std::string stored = store.getString(kKey);
    // Only the exact text a save writes is a record: anything else stored there (a character
    // outside base64, another length, a number out of range) is not used, but kept, so that
    // nothing the player had is lost without a trace.
    std::string rejected;
    if (stored.empty()) {
        reset();
    } else if (zq_data_load(kKey, &data_, sizeof data_) != static_cast<int>(sizeof data_) ||
               base64Of(data_) != stored) {
        rejected = "not the base64 text of " + std::to_string(sizeof data_) + " bytes";
    } else if (const char* field = fieldOutOfRange(data_)) {
        rejected = std::string(field) + " out of range";
    }
    if (!rejected.empty()) {
        const std::string kept = kRejectedKeyPrefix + std::to_string(now_time());
        store.setString(kept, stored);
        store.flush();
        engine::logWrite(engine::LogPriority::Error, "PageData",
                         "stored game record rejected (" + rejected +
                             "); starting afresh, the stored text is kept as \"" + kept + "\"");
        reset();
    }
    LedgerFile::instance().open(engine::SettingsStore::instance().path().parent_path(), data_.coins,
                                now_time());
    // A game killed between a spin's evaluation and its payout left the end of it due: the
    // steps the slot page would have taken are taken now, once, with the same ledger reasons,
    // and the launch's save writes them back at once.
    const slot::SpinChanges due = slot::pendingSteps(spinFields(data_), zq_is_have_iap());
    for (const slot::SpinChange& step : due.all()) applySpinUnsaved(step, "PageData");
    std::set<std::string> ids(std::begin(kProductIds), std::end(kProductIds));
    zq_iap_getinfo(ids, this);
}

void PageData::reset() {
    std::memset(&data_, 0, sizeof data_);
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j) {
        std::strncpy(data_.productPrice[j], kDefaultPrices[j], GameStateRecord::kPriceSize - 1);
    }
    data_.mapOffsetX = -0.0f;
    data_.mapOffsetY = -299.465087890625f;
    data_.jackpotPool = 1000.0f;
    data_.cityOpen[1] = 1;
    data_.coins = 1000;
    data_.currentCity = 1;
    data_.soundOn = 1;
    data_.carMovePending = 1;
    for (int c = 1; c <= GameStateRecord::kCities; ++c) {
        data_.cityBet[c] = 1;
        data_.cityLines[c] = 1;
    }
    data_.bonusStartTime = now_time();
}

void PageData::iapcb_product_info(std::string productId, std::string, std::string price,
                                  const std::set<std::string>&) {
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j) {
        if (productId != kProductIds[j]) continue;
        char* field = data_.productPrice[j];
        const size_t n = std::min(price.size(), size_t{GameStateRecord::kPriceSize - 1});
        std::memcpy(field, price.data(), n);
        // Clear the rest so that the stored record holds no bytes of an older, longer price.
        std::memset(field + n, 0, GameStateRecord::kPriceSize - n);
        return;
    }
}
