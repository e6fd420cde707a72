// The jackpot pool: one float shared by all cities, fed by every spin and paid whole.
//
// Each spin adds cost x boost factor x 0.005 x 10 to it, in double from the stored float and
// stored back as float, so a large pool grows in the float's steps (it stops growing once the
// steps are more than twice the addition). It is shown and paid truncated toward zero, and
// grows again from 0 after a payout.
#pragma once

#include <cstdint>

namespace slot {

float jackpotAfterSpin(float pool, int64_t cost, int pointsBoost);
// The coins a pool pays: its whole part, held to 0 .. the int range (a cast of a float beyond
// it has no defined result).
int jackpotPayout(float pool);

}  // namespace slot
