// The game state record: defaults, loading, saving and the coin-pack prices.
#include "PageData.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "ZqHookClass.h"
#include "engine/services/Clock.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_iap.h"

namespace {

PageData* g_pageData = nullptr;

constexpr const char* kKey = "data";
constexpr const char* kDefaultPrices[GameStateRecord::kCoinPacks] = {"$0.99",  "$4.99",  "$9.99",
                                                                     "$19.99", "$39.99", "$79.99"};

void releasePageData(void*) {
    PageData* data = g_pageData;
    g_pageData = nullptr;
    if (data) data->release();
}

}  // namespace

const char* const PageData::kProductIds[GameStateRecord::kCoinPacks] = {
    "5318_01", "5318_02", "5318_03", "5318_04", "5318_05", "5318_06"};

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

void PageData::save() {
    zq_data_save(kKey, shareData(), sizeof(GameStateRecord));
    engine::SettingsStore::instance().flush();
}

int PageData::now_time() {
    return static_cast<int>(engine::Clock::now().seconds);
}

void PageData::load() {
    if (zq_data_load(kKey, &data_, sizeof data_) != static_cast<int>(sizeof data_)) reset();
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
