// The big wheel's draws and its spin.
#include "Wheel.h"

int drawWheelSpinCount(ZqGenerator& gen) {
    return SPIN_COUNTS[gen.next() % 10];
}

int drawWheelSector(ZqGenerator& gen) {
    return WHEEL_SECTOR_OF[gen.next() % 36];
}

void applyWheelPrize(const WheelPrize& prize, int& miniGameWin, int& triesTotal, int& cityPoints,
                     std::span<int, 10> itemCount, std::span<int, 5> miniGameFlags) {
    miniGameWin += prize.coins;
    triesTotal += prize.extraSpins;
    cityPoints += prize.cityPoints;
    if (prize.item != 0) itemCount[prize.item - 1] += 1;
    if (prize.flag != 0) miniGameFlags[prize.flag] = 1;
}

std::array<WheelTurn, WHEEL_TURNS> wheelSpinTurns(int fromSector, int toSector) {
    std::array<WheelTurn, WHEEL_TURNS> turns{};
    turns[0] = {-10.0f, 0.15f};
    float t = 1.0f;
    for (int i = 1; i <= 10; ++i) {
        if (i <= 6) t -= 0.12f;
        if (i >= 9) t += 0.2f;
        turns[i] = {180.0f, t};
    }
    // The extra 20 degrees make up for the two 10-degree wind-backs; the 360 keeps the turn
    // forwards whichever sector the wheel comes from.
    const float a = WHEEL_ANGLES[toSector] + 20.0f + 360.0f - WHEEL_ANGLES[fromSector];
    turns[11] = {a, a / (180.0f / t)};
    turns[12] = {-10.0f, 0.5f};
    return turns;
}
