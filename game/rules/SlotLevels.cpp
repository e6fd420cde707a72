// Levels, line unlocking and city completion (SlotLevels.h).
#include "SlotLevels.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace slot {

// Points buy levels, and the level then decides line upgrades and city completion. levelStep
// spends one threshold per call, so leftover points wait for the next call.
int levelThreshold(int city, int level) {
    if (level >= MAX_LEVEL) return 0;
    level = std::max(level, 0);
    const float power = std::pow(1.19f, static_cast<float>(city - 1) * 0.5f);
    const double base = static_cast<double>(720.0f * power) / 5.0;
    // The fraction is cut off: city 3 has base 171.36, so level 0 needs 342 points.
    return static_cast<int>((level + 2) * base);
}

bool levelStep(int city, int& points, int& level) {
    const int threshold = levelThreshold(city, level);
    if (points < threshold) return false;
    points -= threshold;
    level = std::clamp(level + 1, 1, MAX_LEVEL);
    return true;
}

int lineUnblock(int city, int groupMaxLines) {
    assert(city >= 1 && city <= CITY_COUNT);
    return std::max(groupMaxLines, LINE_STEPS[(city - 1) % CITIES_PER_GROUP]);
}

std::optional<int> lineUpgrade(int city, int level, int groupMaxLines) {
    assert(city >= 1 && city <= CITY_COUNT);
    // For a fifth city the index wraps to the step of 12, which its group already has after
    // lineUnblock, so nothing is upgraded.
    if (level <= 1 || groupMaxLines >= LINE_STEPS[city % CITIES_PER_GROUP] || groupMaxLines > 19)
        return std::nullopt;
    return groupMaxLines + 2;
}

Completion cityCompletion(int city, int level, bool cleared) {
    if (level <= 2) return Completion::None;
    // Tested before cleared, so the last city never yields Celebrate.
    if (city == CITY_COUNT) return Completion::LastCity;
    return cleared ? Completion::None : Completion::Celebrate;
}

}  // namespace slot
