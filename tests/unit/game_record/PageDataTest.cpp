// The game state record: defaults, persistence under "data", prices from the purchase service.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/PageData.h"
#include "morvane_data.h"
#include "support/HeadlessDriver.h"
#include "support/TestPaths.h"

namespace {

// Each test starts a fresh "process": a settings file of its own and no singleton. restart()
// ends the run as the engine does at exit (the exit hooks release the singleton) and opens the
// same settings file again.
class PageDataTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Clock::setTime({1700000000, 250000});
        openSettings();
    }
    void TearDown() override {
        shutDown();
        engine::Clock::useSystemTime();
    }
    void openSettings() {
        ASSERT_TRUE(engine::SettingsStore::instance().open(dir_.path() / "settings.txt"));
    }
    static void shutDown() { engine::Director::getInstance()->getTouchDispatcher().teardown(); }
    void restart() {
        shutDown();
        openSettings();
    }
    // The bytes of a fresh game's record.
    static std::vector<unsigned char> defaultBlock() {
        PageData::shareInstance()->reset();
        const auto* bytes = reinterpret_cast<const unsigned char*>(PageData::shareData());
        return {bytes, bytes + sizeof(GameStateRecord)};
    }
    // Stores a block of n bytes under "data" as an older or other build would have.
    static void storeBlock(const std::vector<unsigned char>& block) {
        zq_data_save("data", block.data(), static_cast<int>(block.size()));
        engine::SettingsStore::instance().flush();
    }

    testing_support::TempDir dir_;
};

void expectDefaults(const GameStateRecord& d, int startTime) {
    EXPECT_EQ(std::bit_cast<uint32_t>(d.mapOffsetX), 0x80000000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(d.mapOffsetY), 0xc395bb88u);
    EXPECT_EQ(d.jackpotPool, 1000.0f);
    EXPECT_EQ(d.coins, 1000);
    EXPECT_EQ(d.currentCity, 1);
    EXPECT_EQ(d.bonusStartTime, startTime);
    EXPECT_EQ(d.soundOn, 1);
    EXPECT_EQ(d.carMovePending, 1);
    for (int c = 1; c <= GameStateRecord::kCities; ++c) {
        EXPECT_EQ(d.cityOpen[c], c == 1 ? 1 : 0) << c;
        EXPECT_EQ(d.cityBet[c], 1) << c;
        EXPECT_EQ(d.cityLines[c], 1) << c;
        EXPECT_EQ(d.cityLevel[c], 0) << c;
    }
    EXPECT_EQ(d.returnPage, 0);
    EXPECT_EQ(d.storeOverDialog, 0);
}

TEST_F(PageDataTest, FirstStartResetsAndSavesTheRecord) {
    PageData::save();
    const GameStateRecord& d = *PageData::shareData();
    expectDefaults(d, 1700000000);
    // With this purchase service every pack is priced "FREE".
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j)
        EXPECT_STREQ(d.productPrice[j], "FREE") << j;

    const std::string stored = engine::SettingsStore::instance().getString("data");
    EXPECT_EQ(stored.size(), 2008u);
    std::vector<char> back(1504);
    EXPECT_EQ(zq_data_load("data", back.data(), 1504), 1504);
    EXPECT_EQ(std::memcmp(back.data(), &d, 1504), 0);
}

TEST_F(PageDataTest, ResetWritesTheDefaultPrices) {
    PageData::shareInstance()->reset();
    const char* prices[] = {"$0.99", "$4.99", "$9.99", "$19.99", "$39.99", "$79.99"};
    const auto* bytes = reinterpret_cast<const unsigned char*>(PageData::shareData());
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j) {
        EXPECT_STREQ(PageData::shareData()->productPrice[j], prices[j]);
        const size_t len = std::strlen(prices[j]);
        for (size_t i = len; i < GameStateRecord::kPriceSize; ++i)
            EXPECT_EQ(bytes[1189 + 50 * j + i], 0);
    }
}

TEST_F(PageDataTest, RestartRestoresEveryFieldBitForBit) {
    GameStateRecord* d = PageData::shareData();
    d->mapOffsetX = -123.456f;
    d->mapOffsetY = std::bit_cast<float>(0x7fc00001u);  // a NaN payload must survive too
    d->jackpotPool = 4321.5f;
    d->coins = 987654;
    d->cityLevel[35] = 5;
    d->cityPoints[12] = 77;
    d->itemCount[10] = 3;
    d->miniGamePlays[6] = 2;
    d->miniGameFlags[4] = 1;
    d->groupMaxLines[6] = 20;
    d->cityCleared[35] = 1;
    d->coinShown = 1.25f;
    d->coinTarget = 2.5f;
    d->coinStart = -0.0f;
    d->keepCurrentCity = 1;
    d->gameListOffsetY = -640.75f;
    d->shopListOffsetY = 12.125f;
    d->storeOverDialog = 1;
    PageData::save();
    GameStateRecord saved;
    std::memcpy(&saved, d, sizeof saved);

    restart();
    GameStateRecord* again = PageData::shareData();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(std::memcmp(again, &saved, sizeof saved), 0);
    EXPECT_EQ(again->cityLevel[35], 5);
    EXPECT_EQ(std::bit_cast<uint32_t>(again->mapOffsetY), 0x7fc00001u);
}

TEST_F(PageDataTest, RestartPaysASpinLeftHalfPaidOnce) {
    // What a kill between a spin's win and its payout leaves: the win not yet in the coins, or
    // a jackpot hit whose dialog never came (its pool replaces the line wins, as the dialog's
    // payout does). The next start pays it, once: a second start finds nothing pending.
    struct Case {
        const char* left;
        int spinWin;
        bool jackpotPending;
        int coins, lastWin;
        float pool;
    };
    for (const Case c : {Case{"nothing pending", 0, false, 500, 40, 1234.f},
                         Case{"line wins", 180, false, 680, 180, 1234.f},
                         Case{"a jackpot", 0, true, 1734, 1234, 0.f},
                         Case{"line wins and a jackpot", 180, true, 1734, 1234, 0.f}}) {
        SCOPED_TRACE(c.left);
        GameStateRecord* d = PageData::shareData();
        PageData::shareInstance()->reset();
        d->coins = 500;
        d->lastWin = 40;
        d->jackpotPool = 1234.f;
        d->spinWin = c.spinWin;
        d->jackpotPending = c.jackpotPending ? 1 : 0;
        PageData::save();
        for (int start = 1; start <= 2; ++start) {
            restart();
            d = PageData::shareData();
            PageData::save();  // the launch's first save
            EXPECT_EQ(d->coins, c.coins) << "start " << start;
            EXPECT_EQ(d->spinWin, 0);
            EXPECT_EQ(d->jackpotPending, 0);
            EXPECT_EQ(d->jackpotPool, c.pool);
            EXPECT_EQ(d->lastWin, c.lastWin);
        }
    }
}

TEST_F(PageDataTest, FieldsLandAtTheirFileOffsets) {
    GameStateRecord* d = PageData::shareData();
    d->cityOpen[35] = 0x11111111;
    d->cityLevel[1] = 0x22222222;
    d->miniGameUnlocked[1] = 0x33333333;
    d->itemRewarded[10] = 0x44444444;
    d->groupMaxLines[0] = 0x55555555;
    const auto* bytes = reinterpret_cast<const unsigned char*>(d);
    auto intAt = [bytes](size_t offset) {
        uint32_t v;
        std::memcpy(&v, bytes + offset, 4);
        return v;
    };
    EXPECT_EQ(intAt(148), 0x11111111u);
    EXPECT_EQ(intAt(152), 0x22222222u);
    EXPECT_EQ(intAt(832), 0x33333333u);
    EXPECT_EQ(intAt(960), 0x44444444u);
    EXPECT_EQ(intAt(1000), 0x55555555u);
}

// Whatever is stored under "data" that is not exactly what a save writes is not used, but it
// is kept aside and the reason logged, like a record out of range: a block of another size, a
// character outside base64 anywhere in it, or anything after the record's text.
TEST_F(PageDataTest, StoredTextsThatAreNotARecordAreKeptAsideAndStartAfresh) {
    std::vector<unsigned char> block = defaultBlock();
    std::memcpy(block.data() + 444, "\x07\x00\x00\x00", 4);  // coins = 7
    zq_data_save("data", block.data(), static_cast<int>(block.size()));
    const std::string record = engine::SettingsStore::instance().getString("data");
    const auto sized = [&](size_t n) {
        std::vector<unsigned char> b = block;
        b.resize(n);
        zq_data_save("data", b.data(), static_cast<int>(b.size()));
        return engine::SettingsStore::instance().getString("data");
    };
    std::string badCharacter = record;
    badCharacter[1000] = '*';
    struct Case {
        const char* name;
        std::string stored;
        bool used;
    };
    const Case cases[] = {
        {"the record", record, true},
        {"one byte short", sized(1503), false},
        {"one byte long", sized(1505), false},
        {"a character outside base64", badCharacter, false},
        {"text after the record", record + "AAAA", false},
        {"not base64 at all", "%%%%", false},
        {"too short", "AAAA", false},
    };
    int second = 1700000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SettingsStore::instance().setString("data", c.stored);
        engine::SettingsStore::instance().flush();
        restart();
        engine::Clock::setTime({++second, 0});
        engine::LogCapture log;
        const GameStateRecord& d = *PageData::shareData();
        const std::string rejectedKey = "data.rejected-" + std::to_string(second);
        if (c.used) {
            EXPECT_EQ(d.coins, 7);
            EXPECT_FALSE(engine::SettingsStore::instance().contains(rejectedKey));
            continue;
        }
        expectDefaults(d, second);
        EXPECT_EQ(engine::SettingsStore::instance().getString(rejectedKey), c.stored);
        EXPECT_TRUE(log.contains(rejectedKey));
    }
}

// A record whose numbers the pages index with or loop to are out of their ranges is not one
// the game wrote: the game starts afresh, but the stored text is kept aside and the reason
// logged. The ends of every range are still a record.
TEST_F(PageDataTest, RecordsWithNumbersOutOfRangeAreKeptAsideAndStartAfresh) {
    struct Case {
        const char* field;
        void (*change)(GameStateRecord&);
        bool kept;
    };
    const Case cases[] = {
        {"coins", [](GameStateRecord& d) { d.coins = -1; }, false},
        {"coins", [](GameStateRecord& d) { d.coins = 0; }, true},
        {"currentCity", [](GameStateRecord& d) { d.currentCity = 0; }, false},
        {"currentCity", [](GameStateRecord& d) { d.currentCity = 36; }, false},
        {"currentCity", [](GameStateRecord& d) { d.currentCity = 35; }, true},
        {"cityLevel", [](GameStateRecord& d) { d.cityLevel[7] = 6; }, false},
        {"cityLevel", [](GameStateRecord& d) { d.cityLevel[7] = -1; }, false},
        {"cityBet", [](GameStateRecord& d) { d.cityBet[2] = 0; }, false},
        {"cityBet", [](GameStateRecord& d) { d.cityBet[2] = 1000; }, true},
        {"cityLines", [](GameStateRecord& d) { d.cityLines[3] = 21; }, false},
        {"groupMaxLines", [](GameStateRecord& d) { d.groupMaxLines[6] = 22; }, false},
        {"groupMaxLines", [](GameStateRecord& d) { d.groupMaxLines[6] = 20; }, true},
        {"pointsBoost", [](GameStateRecord& d) { d.pointsBoost = 7; }, false},
        {"pointsBoost", [](GameStateRecord& d) { d.pointsBoost = INT_MIN; }, false},
        {"selectedItem", [](GameStateRecord& d) { d.selectedItem = 11; }, false},
        {"selectedItem", [](GameStateRecord& d) { d.selectedItem = 10; }, true},
        {"purchasePack", [](GameStateRecord& d) { d.purchasePack = 7; }, false},
        {"returnPage", [](GameStateRecord& d) { d.returnPage = 5; }, false},
        {"shopReturnPage", [](GameStateRecord& d) { d.shopReturnPage = -1; }, false},
        {"miniGameIndex", [](GameStateRecord& d) { d.miniGameIndex = 6; }, false},
        {"miniGameIndex", [](GameStateRecord& d) { d.miniGameIndex = 5; }, true},
        {"productPrice",
         [](GameStateRecord& d) {
             std::memset(d.productPrice[5], 'x', GameStateRecord::kPriceSize);
         },
         false},
    };
    int second = 1700000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<unsigned char> block = defaultBlock();
        GameStateRecord record;
        std::memcpy(&record, block.data(), sizeof record);
        record.coins = 4242;
        c.change(record);
        const int coins = record.coins;
        std::memcpy(block.data(), &record, sizeof record);
        storeBlock(block);
        const std::string stored = engine::SettingsStore::instance().getString("data");
        restart();
        engine::Clock::setTime({++second, 0});
        engine::LogCapture log;
        const GameStateRecord& d = *PageData::shareData();
        const std::string rejectedKey = "data.rejected-" + std::to_string(second);
        if (c.kept) {
            EXPECT_EQ(d.coins, coins);
            EXPECT_FALSE(engine::SettingsStore::instance().contains(rejectedKey));
            EXPECT_TRUE(log.entries().empty());
            continue;
        }
        expectDefaults(d, second);
        EXPECT_EQ(engine::SettingsStore::instance().getString(rejectedKey), stored);
        EXPECT_TRUE(log.contains(c.field));
        EXPECT_TRUE(log.contains(rejectedKey));
        // Kept in the file too, before anything else is saved.
        openSettings();
        EXPECT_EQ(engine::SettingsStore::instance().getString(rejectedKey), stored);
    }
}

// Indexes outside the record's arrays stop the program in every build, rather than reading
// or writing beside them.
TEST_F(PageDataTest, ArrayIndexesAreCheckedInEveryBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameStateRecord& d = *PageData::shareData();
    EXPECT_DEATH(d.cityLevel[0] = 1, "index 0 outside 1..35");
    EXPECT_DEATH(d.cityLevel[36] = 1, "index 36 outside 1..35");
    EXPECT_DEATH(d.groupMaxLines[7] = 1, "index 7 outside 0..6");
    EXPECT_DEATH((void)d.productPrice[-1][0], "index -1 outside 0..5");
    EXPECT_DEATH(d.miniGameFlags[5] = 1, "index 5 outside 0..4");
}

TEST_F(PageDataTest, EmptyDataStartsAfreshWithNothingKept) {
    engine::SettingsStore::instance().setString("data", "");
    engine::SettingsStore::instance().flush();
    restart();
    engine::LogCapture log;
    expectDefaults(*PageData::shareData(), 1700000000);
    EXPECT_TRUE(log.entries().empty());
}

// A page that changes the record on its way out, as the coin store does with returnPage.
class SavingOnExit : public engine::Scene {
public:
    static SavingOnExit* create() {
        auto* s = new SavingOnExit;
        return engine::autoreleasedIf(s, s->init());
    }
    void onExit() override {
        PageData::shareData()->returnPage = 4;
        PageData::save();
        engine::Scene::onExit();
    }
};

// At exit the running page's exit work still reaches the one record, which is then released
// with the other singletons; none is made anew that would outlive the run with stale data.
TEST_F(PageDataTest, ExitWorkOfTheRunningPageFindsTheRecordBeforeItsRelease) {
    PageData::save();
    {
        testing_support::HeadlessDriver driver;
        driver.run(SavingOnExit::create());
        PageData::shareData()->coins = 55;
        engine::Director::getInstance()->end();
        driver.step();
        ASSERT_TRUE(engine::Director::getInstance()->isEnded());
    }
    std::vector<unsigned char> stored(1504);
    ASSERT_EQ(zq_data_load("data", stored.data(), 1504), 1504);
    int returnPage = 0, coins = 0;
    std::memcpy(&returnPage, stored.data() + 828, 4);
    std::memcpy(&coins, stored.data() + 444, 4);
    EXPECT_EQ(returnPage, 4);
    EXPECT_EQ(coins, 55) << "the exit work saved the record the run had";

    // What is stored now is what the next run reads: no singleton survived the teardown.
    std::memcpy(stored.data() + 444, "\x09\x00\x00\x00", 4);
    storeBlock(stored);
    EXPECT_EQ(PageData::shareData()->coins, 9);
}

TEST_F(PageDataTest, PricesComeByProductIdentifier) {
    PageData* data = PageData::shareInstance();
    const std::set<std::string> ids;
    data->iapcb_product_info("5318_06", "t", "$6", ids);
    data->iapcb_product_info("5318_01", "t", "$1", ids);
    data->iapcb_product_info("5318_07", "t", "$7", ids);
    data->iapcb_product_info("other", "t", "$0", ids);
    const char* expected[] = {"$1", "FREE", "FREE", "FREE", "FREE", "$6"};
    for (int j = 0; j < GameStateRecord::kCoinPacks; ++j) {
        EXPECT_STREQ(data->shareData()->productPrice[j], expected[j]) << j;
    }

    // A price of 50 characters or more is cut to 49; no byte of it spills into the next pack.
    data->iapcb_product_info("5318_02", "t", std::string(80, 'x'), ids);
    EXPECT_EQ(std::string(data->shareData()->productPrice[1]), std::string(49, 'x'));
    EXPECT_STREQ(data->shareData()->productPrice[2], "FREE");
    // A shorter price after a longer one leaves no stale bytes behind.
    data->iapcb_product_info("5318_02", "t", "$2", ids);
    const auto* field = reinterpret_cast<const unsigned char*>(data->shareData()->productPrice[1]);
    for (int i = 2; i < GameStateRecord::kPriceSize; ++i) EXPECT_EQ(field[i], 0) << i;
}

}  // namespace
