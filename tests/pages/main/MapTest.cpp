// The city map: rows, backgrounds, the car's drive and light, the scroll offset, city taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "PageMain.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using MapTest = GameTest;

// Opens cities 1..n (all at level 0 unless told) in a fresh record.
void openCities(int n) {
    // City numbers start at 1, and cities above n are closed explicitly, so a table of cases can
    // call this again with any n.
    for (int k = 1; k <= GameStateRecord::kCities; ++k) record()->cityOpen[k] = k <= n ? 1 : 0;
}

// A city counts as lit only if it takes taps and is drawn untinted, so a false result means that
// at least one of the two does not hold.
bool enabled(const ZqMenu* city) {
    return city->isEnabled() && city->getColor() == engine::Color3B::white();
}

int particles(const PageMain* page) {
    int n = 0;
    // The particle systems are children of the scrolled container, beside the cities and the car,
    // so they are told apart by type.
    for (engine::Node* child : page->getMapView()->getContainer()->getChildren())
        n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    return n;
}

// Whether the map sprite `image` shows frame p2-0N.png.
bool shows(engine::Node* image, int n) {
    char frame[16];
    std::snprintf(frame, sizeof frame, "p2-%02d.png", n);
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    // A null node or one that is no sprite fails the cast and gives false instead of a crash.
    return sprite &&
           sprite->isFrameDisplayed(engine::SpriteFrameCache::instance().spriteFrameByName(frame));
}

TEST_F(MapTest, FreshRecordShowsRowOneWithCityOneLitByTheCar) {
    PageMain* page = open<PageMain>();
    ASSERT_NE(page, nullptr);
    for (int k = 1; k <= 5; ++k) ASSERT_NE(page->cityButton(k), nullptr) << k;
    EXPECT_EQ(page->cityButton(6), nullptr) << "row 2 is hidden";
    for (int k = 2; k <= 5; ++k) EXPECT_FALSE(enabled(page->cityButton(k))) << k;
    EXPECT_FALSE(enabled(page->cityButton(1))) << "grey until the car has hopped at it";
    EXPECT_EQ(page->getLightCityTag(), 1);
    // Building the page uses up the pending move, in memory and on disk alike, before the car has
    // finished its hop.
    EXPECT_EQ(record()->carMovePending, 0);
    EXPECT_EQ(saved().carMovePending, 0);

    engine::Node* container = page->getMapView()->getContainer();
    EXPECT_TRUE(shows(container->getChildren()[0], 1));
    EXPECT_TRUE(shows(container->getChildren()[1], 9));

    // The hop takes about a second, and only at its end does city 1 light up and the single
    // particle system appear.
    advance(1.05);
    EXPECT_TRUE(enabled(page->cityButton(1)));
    EXPECT_EQ(particles(page), 1);
    for (int k = 2; k <= 5; ++k) EXPECT_FALSE(enabled(page->cityButton(k))) << k;
}

TEST_F(MapTest, BackgroundsFollowTheOpenCities) {
    struct Case {
        int open, bottom, top;
    };
    // The cases sit on both sides of the changes: 14 open cities still show bottom 3 and top 9,
    // while 15 show bottom 4 and top 5.
    for (const Case c : {Case{1, 1, 9}, Case{5, 2, 9}, Case{14, 3, 9}, Case{15, 4, 5},
                         Case{29, 4, 7}, Case{30, 4, 8}, Case{35, 4, 8}}) {
        SCOPED_TRACE(c.open);
        openCities(c.open);
        record()->carMovePending = 0;
        // The first case has no running scene yet and opens the page, and the later ones replace
        // the page of the case before.
        PageMain* page = director()->getRunningScene() ? reopen<PageMain>() : open<PageMain>();
        engine::Node* container = page->getMapView()->getContainer();
        EXPECT_TRUE(shows(container->getChildren()[0], c.bottom));
        EXPECT_TRUE(shows(container->getChildren()[1], c.top));
        // A full row brings the next one into view: 4 open cities would give 1 row, 5 give 2 and
        // 29 give 6. For 35 the formula gives 8, which is capped at the 7 rows there are.
        const int rows = std::min(7, c.open / 5 + 1);
        EXPECT_NE(page->cityButton(rows * 5), nullptr);
        // Row 7 is the last, so there is no following city to look for.
        if (rows < 7) {
            EXPECT_EQ(page->cityButton(rows * 5 + 1), nullptr);
        }
    }
}

TEST_F(MapTest, CityAtLevelThreeOpensTheNextAndTheCarDrivesThere) {
    openCities(5);
    // Level 3 in the newest open city is what opens the next one when the page is built. City 6
    // starts closed here and is open, and saved as such, right after open.
    record()->cityLevel[5] = 3;
    record()->carMovePending = 1;
    PageMain* page = open<PageMain>();
    EXPECT_EQ(record()->cityOpen[6], 1);
    EXPECT_EQ(saved().cityOpen[6], 1);
    ASSERT_NE(page->cityButton(6), nullptr) << "row 2 appears with city 6";
    EXPECT_FALSE(enabled(page->cityButton(6)));
    EXPECT_FALSE(enabled(page->cityButton(7)));
    EXPECT_EQ(page->getLightCityTag(), 6);

    // The car is the container's last child and its tag is the number of the city it belongs to,
    // so a change in the order of children breaks these lookups.
    engine::Node* car = page->getMapView()->getContainer()->getChildren().back();
    ASSERT_EQ(car->getTag(), 6);
    // The car stands 6 right and 5 up from its city's button position, at both ends of the drive.
    const engine::Vec2 from = page->cityButton(5)->getPosition() + engine::Vec2(6, 5);
    const engine::Vec2 to = page->cityButton(6)->getPosition() + engine::Vec2(6, 5);
    // The drive lasts about two seconds at an even pace, so after one second the car is near the
    // midpoint, with 4 units allowed for the frame steps.
    advance(1.0);
    const engine::Vec2 half = car->getPosition();
    EXPECT_NEAR(half.x, (from.x + to.x) / 2, 4);
    EXPECT_NEAR(half.y, (from.y + to.y) / 2, 4);
    EXPECT_FALSE(enabled(page->cityButton(6))) << "lit only when the car arrives";
    advance(1.05);
    EXPECT_EQ(car->getPosition(), to);
    EXPECT_TRUE(enabled(page->cityButton(6)));
    EXPECT_FALSE(enabled(page->cityButton(7)));
    EXPECT_EQ(particles(page), 1);
    // The car spins on.
    const float turned = car->getRotation();
    advance(0.3);
    // 50 degrees in 0.3 s is about 167 degrees a second, or one turn in a little over two seconds.
    EXPECT_NEAR(car->getRotation() - turned, 50, 3);
}

TEST_F(MapTest, LastCityIsGreyOnEveryBuildUnlessItIsTheLitOne) {
    openCities(35);
    record()->carMovePending = 0;
    PageMain* page = open<PageMain>();
    advance(0.6);
    EXPECT_FALSE(enabled(page->cityButton(35)));
    EXPECT_TRUE(enabled(page->cityButton(34)));

    // With the keep flag set, the page takes currentCity as the lit city, even the last one. The
    // flag serves one visit and is back at 0 once the page is built.
    record()->currentCity = 35;
    record()->keepCurrentCity = 1;
    page = reopen<PageMain>();
    advance(0.6);
    EXPECT_TRUE(enabled(page->cityButton(35)));
    EXPECT_EQ(record()->keepCurrentCity, 0);
}

TEST_F(MapTest, TappingAClosedCityChangesNothing) {
    PageMain* page = open<PageMain>();
    advance(1.1);
    // The copy is taken after the hop, when the page has done its own saving, so a difference
    // found later can only come from the tap.
    const GameStateRecord before = saved();
    tap(page->cityButton(3));
    step();
    EXPECT_EQ(record()->currentCity, 1);
    const GameStateRecord after = saved();
    // Comparing the bytes of the whole record covers every field, first in memory and then on
    // disk.
    EXPECT_EQ(std::memcmp(record(), &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
}

TEST_F(MapTest, ChoosingACityKeepsItAndTheScrollOffsetSurvivesANewVisit) {
    openCities(7);
    record()->carMovePending = 0;
    PageMain* page = open<PageMain>();
    advance(0.6);
    const engine::Vec2 start = page->getMapView()->getContentOffset();
    drag({640, 300}, {0, -120});
    // The offset is read only once the map has come to rest, since it has to match exactly what
    // the tap saves.
    advance(1.0);  // the fling settles
    const engine::Vec2 offset = page->getMapView()->getContentOffset();
    ASSERT_NE(offset, start);

    // City 2 is an older city (its successor is open): the next visit stays on it.
    tap(page->cityButton(2));
    EXPECT_EQ(record()->currentCity, 2);
    EXPECT_EQ(record()->keepCurrentCity, 1);
    EXPECT_EQ(saved().mapOffsetX, offset.x);
    EXPECT_EQ(saved().mapOffsetY, offset.y);
    EXPECT_EQ(saved().currentCity, 2);

    page = reopen<PageMain>();
    // Offset, lit city and car are checked without advancing time: a kept city is restored as the
    // page is built, with no drive to it.
    EXPECT_EQ(page->getMapView()->getContentOffset(), offset);
    EXPECT_EQ(page->getLightCityTag(), 2);
    engine::Node* car = page->getMapView()->getContainer()->getChildren().back();
    EXPECT_EQ(car->getTag(), 2);
    EXPECT_EQ(car->getPosition(), page->cityButton(2)->getPosition() + engine::Vec2(6, 5));
    EXPECT_EQ(record()->keepCurrentCity, 0);
}

TEST_F(MapTest, ChoosingTheNewestCityLeavesTheCarOnTheNewestOpenCity) {
    openCities(7);
    record()->carMovePending = 0;
    PageMain* page = open<PageMain>();
    advance(0.6);
    // City 7 has no open successor, so choosing it sets no keep flag, unlike city 2 above. The
    // next visit still puts the car on 7, the newest open city.
    tap(page->cityButton(7));
    EXPECT_EQ(record()->currentCity, 7);
    EXPECT_EQ(record()->keepCurrentCity, 0);
    page = reopen<PageMain>();
    EXPECT_EQ(page->getMapView()->getContainer()->getChildren().back()->getTag(), 7);
}

}  // namespace
}  // namespace game_test
