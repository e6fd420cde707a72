// A city's machine level, the pay lines its group unlocks, and the completion of a city.
//
// Points raise a city's level 0..5, one level per label rebuild at the most: the level step
// takes threshold T[level] off the points. Level 2 unlocks two more lines for the city's group
// of five, step by step along LINE_STEPS; level 3 completes the city once, which opens the
// next one on the map (the last city only records it).
#pragma once

#include <optional>

namespace slot {

constexpr int CITY_COUNT = 35;
constexpr int MAX_LEVEL = 5;
constexpr int LINE_STEPS[] = {12, 14, 16, 18, 20};
constexpr int CITIES_PER_GROUP = 5;

// T[level] of a city: (int)((level + 2) x base), base = 720 x 1.19^((city - 1) / 2) / 5 with
// the power and the product in single precision, as the stored levels were reached with.
// Level 5 (and above) has threshold 0. City 1: 288, 432, 576, 720, 864.
int levelThreshold(int city, int level);

// The level step: when the points reach the threshold of the level, it is taken off and the
// level goes up (to 5 at the most). Returns whether the record changed. Levels outside 0..5
// count as the nearest of them.
bool levelStep(int city, int& points, int& level);

// The lines a city's group has once the city is entered: the city's step of LINE_STEPS
// (12 for the first city of a group, 20 for the fifth) if the group had fewer.
int lineUnblock(int city, int groupMaxLines);

// Two more lines for the group when the city is at level 2 or above and its group is below
// the next step (never for the fifth city of a group, nor above 19 lines).
std::optional<int> lineUpgrade(int city, int level, int groupMaxLines);

// What the end of a spin does when the city stands above level 2.
enum class Completion {
    None,       // below level 3, or already celebrated: evaluate the spin
    LastCity,   // the last city: mark it cleared and evaluate the spin
    Celebrate,  // mark it cleared, send the car on, and leave for the map unevaluated
};
Completion cityCompletion(int city, int level, bool cleared);

}  // namespace slot
