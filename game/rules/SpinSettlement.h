// SpinSettlement: a spin as a value. From the record's spin fields and the drawn grid, the
// changes the spin makes, in order, each with the coins it books and their reasons.
//
// A spin has five steps, and each is one save point: its fields and its coin entries are stored
// together, so a kill leaves the record between two steps, never inside one.
//   Stake     the tap: the cost out, points x boost, the pool grows, spinWin cleared
//   Drawn     after the draw: the cost once more as points
//   Evaluate  the reels stopped: the jackpot and reward flags, the line wins into spinWin and
//             totalWon, and the win bonus on them into spinWin
//   Payout    spinWin into the coins: the line wins and the bonus, each under its own reason
//   Jackpot   the pool into the coins
// After the evaluation, what is still due follows from the fields alone (pendingSteps): a win in
// spinWin is paid unless a jackpot without a reward replaces it, then a pending jackpot. The
// slot page applies the steps where the spin has them (a jackpot that comes with a reward waits
// for the reward dialog to close); a start that finds a spin's end half-done applies the steps
// still due at once. Both book the same entries under the same reasons.
//
// Sums reach the record's ints through addClamped. The coins are the caller's: an entry is an
// amount and a reason, and the balance is held where the coins are changed (PageData).
#pragma once

#include <cstdint>
#include <span>

#include "CoinLedger.h"
#include "PayLines.h"
#include "SlotSymbols.h"

namespace slot {

// The record's fields a spin reads and writes; the points are the current city's.
struct SpinFields {
    int lines = 1;
    int bet = 1;
    int pointsBoost = 0;
    int cityPoints = 0;
    float jackpotPool = 0;
    int spinWin = 0;
    int lastWin = 0;
    int totalWon = 0;
    bool jackpotPending = false;
    bool rewardPending = false;
    friend bool operator==(const SpinFields&, const SpinFields&) = default;
};

enum class SpinStep { Stake, Drawn, Evaluate, Payout, Jackpot };

struct SpinCoins {
    int64_t amount;
    CoinReason reason;
    friend bool operator==(const SpinCoins&, const SpinCoins&) = default;
};

// One step: the fields once it is done, and the coin entries saved with them (none of 0).
struct SpinChange {
    SpinStep step = SpinStep::Stake;
    SpinFields after;
    SpinCoins coins[2] = {};
    int coinCount = 0;

    std::span<const SpinCoins> entries() const { return {coins, static_cast<size_t>(coinCount)}; }
};

// Steps in order; no more than a whole spin has.
struct SpinChanges {
    SpinChange steps[5];
    int count = 0;

    std::span<const SpinChange> all() const { return {steps, static_cast<size_t>(count)}; }
    void add(const SpinChange& change) { steps[count++] = change; }
};

SpinChange stakeStep(const SpinFields& fields);
SpinChange drawnStep(const SpinFields& fields);
SpinChange evaluateStep(const SpinFields& fields, const GridEvaluation& grid, bool havePurchases);
SpinChange payoutStep(const SpinFields& fields, bool havePurchases);
SpinChange jackpotStep(const SpinFields& fields);

// What is due of a spin's end given its fields: the payout of spinWin unless a jackpot without
// a reward replaces it, then the jackpot when one is pending. Nothing for settled fields.
SpinChanges pendingSteps(const SpinFields& fields, bool havePurchases);

// The whole spin onto `grid`: stake, drawn, evaluate, then the steps due after it.
SpinChanges settleSpin(const SpinFields& fields, const Screen& grid, bool havePurchases);

}  // namespace slot
