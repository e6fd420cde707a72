// Wheel: the big wheel of twelve sectors. A run grants one to three spins; each spin stops
// on a sector drawn beforehand, whose prize is coins, more spins, an item or city points.
//
// The wheel keeps turning from where the last spin left it: every spin turns it by six full
// turns plus the difference of the two sectors' angles, so it always stops at the angle of
// the sector drawn (WHEEL_ANGLES, the wheel's rotation modulo 360 with that sector under the
// pointer).
#pragma once

#include <array>
#include <span>

#include "ZqGenerator.h"

inline constexpr int WHEEL_SECTORS = 12;
inline constexpr int SPIN_COUNTS[10] = {1, 1, 2, 2, 2, 1, 1, 1, 1, 3};
inline constexpr float WHEEL_ANGLES[WHEEL_SECTORS] = {
    0.0f, 337.5f, 315.0f, 290.0f, 252.5f, 217.5f, 192.5f, 160.0f, 115.0f, 80.0f, 47.5f, 17.5f};
// The sector of each value of r mod 36: sector 0 has 16 of them, sector 1 five, sector 2
// three, sector 11 four, every other sector one.
inline constexpr int WHEEL_SECTOR_OF[36] = {0,  1, 2, 3, 4, 5, 6,  7,  8, 9, 10, 11,
                                            11, 0, 0, 0, 0, 0, 11, 11, 2, 2, 0,  0,
                                            0,  1, 1, 1, 1, 0, 0,  0,  0, 0, 0,  0};

struct WheelPrize {
    int coins = 0;       // into miniGameWin
    int extraSpins = 0;  // onto triesTotal
    int cityPoints = 0;  // onto cityPoints[currentCity]
    int item = 0;        // itemCount[item] += 1 when non-zero
    int flag = 0;        // miniGameFlags[flag] = 1 when non-zero: the results panel's icon

    // Items and city points are written into the record as they are won, so it is saved
    // at once.
    bool savesRecord() const { return cityPoints != 0 || item != 0; }
    // What the flag's icon stands for: one item, or the city points.
    int flagAmount() const { return item != 0 ? 1 : cityPoints; }
};

inline constexpr WheelPrize WHEEL_PRIZES[WHEEL_SECTORS] = {
    {},                              // 0: nothing
    {.coins = 50},                   // 1
    {.extraSpins = 1},               // 2
    {.cityPoints = 200, .flag = 4},  // 3
    {.item = 1, .flag = 1},          // 4
    {.extraSpins = 3},               // 5
    {.coins = 100},                  // 6
    {.extraSpins = 2},               // 7
    {.item = 2, .flag = 2},          // 8
    {.cityPoints = 300, .flag = 4},  // 9
    {.coins = 3},                    // 10
    {.item = 4, .flag = 3},          // 11
};

// Writes a prize where it goes: coins into miniGameWin, extra spins onto triesTotal, points
// onto the current city's cityPoints, an item onto itemCount (the record's plain array, index 0
// is item 1) and the results panel's flag. The page saves after it when prize.savesRecord().
void applyWheelPrize(const WheelPrize& prize, int& miniGameWin, int& triesTotal, int& cityPoints,
                     std::span<int, 10> itemCount, std::span<int, 5> miniGameFlags);

// Spins a run starts with: 1 (6 in 10), 2 (3 in 10) or 3 (1 in 10).
int drawWheelSpinCount(ZqGenerator& gen);
// The sector the next spin stops on.
int drawWheelSector(ZqGenerator& gen);

// One spin's animation as turns of the wheel, in order: a wind-back, ten half turns that slow
// down, the turn onto the sector at the last half turn's speed, and a settle back.
struct WheelTurn {
    float degrees;
    float seconds;
};
inline constexpr int WHEEL_TURNS = 13;
std::array<WheelTurn, WHEEL_TURNS> wheelSpinTurns(int fromSector, int toSector);
