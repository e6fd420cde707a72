// LineSummary: what the twenty lines of one spin's grid set, all the counting needs.
//
// The grid drawn from a seed does not depend on the line count, which only selects the lines
// that are evaluated: from this summary the spin's credit at any line count follows (a flag is
// set by the evaluated lines that set it, the line wins are the winning lines' multipliers).
// The simulator makes it one spin at a time with the game's rules, or eight at a time in the
// lanes of the vector path (SpinLanes.h); both must give the same summary for every seed.
#pragma once

#include <cstdint>

namespace slotsim {

struct LineSummary {
    uint32_t jackpotLines;    // bit L - 1: line L shows three jackpot symbols side by side
    uint32_t rewardLines;     // line L shows three reward symbols
    uint32_t winningLines;    // line L pays
    uint16_t multiplier[20];  // the pay-table entry of line L's run (0 where it does not pay)
};

}  // namespace slotsim
