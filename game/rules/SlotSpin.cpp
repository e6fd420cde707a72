// The stake and progress rules of a spin (SlotSpin.h).
#include "SlotSpin.h"

#include <algorithm>
#include <limits>

namespace slot {

int boostFactor(int pointsBoost) {
    return pointsBoost >= 0 && pointsBoost < BOOST_LEVELS ? BOOST_FACTORS[pointsBoost] : 1;
}

// Widening one factor first makes the product 64-bit, so a large bet cannot wrap before addClamped
// sees it.
int64_t spinCost(int lines, int bet) {
    return static_cast<int64_t>(lines) * bet;
}

int64_t boostedPoints(int64_t cost, int pointsBoost) {
    return cost * boostFactor(pointsBoost);
}

int64_t spinPoints(int64_t cost, int pointsBoost) {
    return boostedPoints(cost, pointsBoost) + cost;
}

// Clamping the amount first to the full width of the int range cannot change the result, because
// that width already carries any int from one end to the other.
int addClamped(int value, int64_t amount) {
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    // Both terms are far inside the 64-bit range, so the sum itself cannot wrap.
    const int64_t sum = static_cast<int64_t>(value) + std::clamp(amount, lo - hi, hi - lo);
    return static_cast<int>(std::clamp(sum, lo, hi));
}

// The division rounds down, so the stake never exceeds the balance: 47 coins give 10 lines at bet
// 4, a cost of 40, and 7 coins give 7 lines at bet 1.
std::optional<Controls> controlsForBalance(int coins) {
    if (coins >= 10) return Controls{10, coins / 10};
    if (coins >= 1) return Controls{coins, 1};
    return std::nullopt;
}

bool spinUsesItem(int selectedItem, int count) {
    return selectedItem >= 1 && selectedItem <= ITEM_COUNT && count > 0;
}

bool itemRetires(int count) {
    return count < 1;
}

int64_t winBonus(int64_t lineWins, bool havePurchases) {
    if (lineWins <= 0) return 0;
    return havePurchases ? 50 : 150;
}

int nextBet(int bet) {
    return bet >= MAX_BET ? 1 : bet + 1;
}

int nextLines(int lines, int maxLines) {
    return lines < maxLines ? lines + 1 : 1;
}

}  // namespace slot
