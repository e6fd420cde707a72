// What a spin costs and what it adds besides the line wins: the stake, the refused spin, the
// progress points and their boost, the item in use, the win bonus, and the bet and line
// controls.
//
// A spin of `lines` x `bet` coins adds that cost x BOOST_FACTORS[pointsBoost] points, and the
// cost once more after the draw, so cost x (factor + 1) in all. Amounts are 64-bit and reach
// the record's int fields through addClamped: a bet raised after a refused spin is not capped,
// and a wrapped int would turn a win or a level negative. The steps of a spin, with the coins
// they book, are in SpinSettlement.h.
#pragma once

#include <cstdint>
#include <optional>

namespace slot {

constexpr int BOOST_FACTORS[] = {1, 2, 4, 8, 16, 32, 64};
constexpr int BOOST_LEVELS = 7;
constexpr int ITEM_COUNT = 10;
constexpr int MAX_BET = 3;

// The factor of a boost level; a level outside 0..6 boosts nothing.
int boostFactor(int pointsBoost);
int64_t spinCost(int lines, int bet);
// Points the spin adds before its draw (cost x factor); the cost itself follows after it.
int64_t boostedPoints(int64_t cost, int pointsBoost);
// All points of one spin.
int64_t spinPoints(int64_t cost, int pointsBoost);

// value + amount, held to the int range.
int addClamped(int value, int64_t amount);

// The controls set when the balance does not cover the spin, so that the next press spins:
// 10 lines at coins / 10 (above 3 for 40 coins or more), or as many lines as coins at bet 1.
// No controls for an empty balance: the page then opens the store, collects the free coins or
// asks the player to wait.
struct Controls {
    int lines;
    int bet;
};
std::optional<Controls> controlsForBalance(int coins);

// Whether a spin uses up one of the selected item (1..10) with `count` left. The draw still
// sees the item on the spin that uses the last one; it retires when its count is below 1.
bool spinUsesItem(int selectedItem, int count);
bool itemRetires(int count);

// Added to a spin whose line wins are above 0: 150 without a purchase service, 50 with one.
int64_t winBonus(int64_t lineWins, bool havePurchases);

// The bet control: 1, 2, 3, then 1 again (a raised bet above 3 also returns to 1).
int nextBet(int bet);
// The line control: one more line up to the group's unlocked lines, then 1.
int nextLines(int lines, int maxLines);

}  // namespace slot
