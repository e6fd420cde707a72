// The time-bonus amounts.
#include "TimeBonus.h"

#include <algorithm>

namespace time_bonus {

// Turns elapsed seconds into whether the bonus is due, its worth and the countdown left.
bool isDue(int elapsedSeconds, int bonusCoins) {
    return elapsedSeconds >= kCountdownSeconds || bonusCoins != 0;
}

int coinsAfter(int elapsedSeconds) {
    // Part minutes are dropped: 150 seconds count as 2, giving 18 coins.
    const int minutes = std::clamp(elapsedSeconds / 60, 0, kMaxMinutes);
    return kBaseCoins + kCoinsPerMinute * minutes;
}

int secondsLeft(int elapsedSeconds) {
    return kCountdownSeconds - elapsedSeconds;
}

}  // namespace time_bonus
