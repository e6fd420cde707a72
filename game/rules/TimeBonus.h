// TimeBonus: the free coins that accumulate on a timer, as the main page and the slot page
// both count them. Whole seconds of PageData::now_time() throughout; no engine include.
//
// Two minutes after the last collection the bonus becomes due; from the moment it counts from
// it is worth 6 coins plus 6 for every whole minute, up to 186 coins after 30 minutes.
#pragma once

namespace time_bonus {

// Seconds of countdown after a collection: due once more than 119 have passed.
inline constexpr int kCountdownSeconds = 120;
inline constexpr int kBaseCoins = 6;
inline constexpr int kCoinsPerMinute = 6;
inline constexpr int kMaxMinutes = 30;
inline constexpr int kMaxCoins = kBaseCoins + kCoinsPerMinute * kMaxMinutes;

// Whether the coins are due: the countdown has run out, or coins are already waiting.
bool isDue(int elapsedSeconds, int bonusCoins);

// The coins ready after elapsedSeconds since the bonus started counting. A clock set back
// (negative elapsed time) gives the base amount, never fewer coins.
int coinsAfter(int elapsedSeconds);

// Seconds left of the countdown, 1..120 while it runs.
int secondsLeft(int elapsedSeconds);

}  // namespace time_bonus
