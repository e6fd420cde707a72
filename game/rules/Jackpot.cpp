// Growth and payout of the jackpot pool (Jackpot.h).
#include "Jackpot.h"

#include <cmath>
#include <limits>

#include "SlotSpin.h"

namespace slot {

float jackpotAfterSpin(float pool, int64_t cost, int pointsBoost) {
    const double added = static_cast<double>(cost * boostFactor(pointsBoost)) * 0.005 * 10.0;
    return static_cast<float>(static_cast<double>(pool) + added);
}

int jackpotPayout(float pool) {
    // NaN and negative pools pay nothing.
    if (!(pool > 0.0f)) return 0;
    constexpr double top = std::numeric_limits<int>::max();
    return static_cast<int>(std::fmin(std::trunc(static_cast<double>(pool)), top));
}

}  // namespace slot
