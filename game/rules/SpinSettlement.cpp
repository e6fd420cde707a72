// The steps of a spin (SpinSettlement.h).
#include "SpinSettlement.h"

#include <algorithm>

#include "Jackpot.h"
#include "SlotSpin.h"

namespace slot {

namespace {

SpinChange begin(SpinStep step, const SpinFields& fields) {
    SpinChange change;
    change.step = step;
    change.after = fields;
    return change;
}

// Nothing checks the array bound here: coins has room for two entries, so a step may book at most
// two non-zero amounts.
void book(SpinChange& change, int64_t amount, CoinReason reason) {
    if (amount != 0) change.coins[change.coinCount++] = {amount, reason};
}

}  // namespace

// With 10 lines at bet 2 and boost level 1, the cost is 20: the points rise by 40 and one entry of
// -20 is booked. The balance is not checked here.
SpinChange stakeStep(const SpinFields& fields) {
    SpinChange change = begin(SpinStep::Stake, fields);
    const int64_t cost = spinCost(fields.lines, fields.bet);
    change.after.cityPoints =
        addClamped(fields.cityPoints, boostedPoints(cost, fields.pointsBoost));
    change.after.jackpotPool = jackpotAfterSpin(fields.jackpotPool, cost, fields.pointsBoost);
    change.after.spinWin = 0;
    book(change, -cost, CoinReason::SpinCost);
    return change;
}

// The cost is worked out again from lines and bet, so both must still hold the values the stake
// was taken with.
SpinChange drawnStep(const SpinFields& fields) {
    SpinChange change = begin(SpinStep::Drawn, fields);
    change.after.cityPoints = addClamped(fields.cityPoints, spinCost(fields.lines, fields.bet));
    return change;
}

SpinChange evaluateStep(const SpinFields& fields, const GridEvaluation& grid, bool havePurchases) {
    SpinChange change = begin(SpinStep::Evaluate, fields);
    SpinFields& f = change.after;
    // A flag that is already pending stays set even when this grid does not raise it.
    f.jackpotPending = fields.jackpotPending || grid.jackpot;
    f.rewardPending = fields.rewardPending || grid.reward;
    const int64_t lineWins = grid.multiplier * fields.bet;
    f.spinWin = addClamped(fields.spinWin, lineWins);
    // The total takes the line wins alone; the bonus added below goes only into spinWin and
    // lastWin.
    f.totalWon = addClamped(fields.totalWon, lineWins);
    if (f.spinWin > 0) f.spinWin = addClamped(f.spinWin, winBonus(f.spinWin, havePurchases));
    if (f.spinWin != 0) f.lastWin = f.spinWin;
    return change;
}

SpinChange payoutStep(const SpinFields& fields, bool havePurchases) {
    SpinChange change = begin(SpinStep::Payout, fields);
    // A win above 0 carries its bonus (the evaluation adds it to every such win), so the bonus
    // part is known from the win itself, after a kill as well as live.
    const int64_t won = fields.spinWin;
    // Splits the win back into its parts: without purchases, 190 is booked as 40 of line wins and
    // 150 of bonus. The clamp keeps the bonus within the win, so the two entries always add up to
    // spinWin.
    const int64_t bonus =
        std::clamp<int64_t>(winBonus(won, havePurchases), 0, std::max<int64_t>(won, 0));
    book(change, won - bonus, CoinReason::LineWin);
    book(change, bonus, CoinReason::WinBonus);
    if (won != 0) change.after.lastWin = fields.spinWin;
    // Clearing the win is what stops pendingSteps from finding this payout due a second time.
    change.after.spinWin = 0;
    return change;
}

SpinChange jackpotStep(const SpinFields& fields) {
    SpinChange change = begin(SpinStep::Jackpot, fields);
    const int payout = jackpotPayout(fields.jackpotPool);
    // The pool replaces the spin's win, not adds to it.
    book(change, payout, CoinReason::Jackpot);
    if (payout != 0) change.after.lastWin = payout;
    change.after.spinWin = 0;
    change.after.jackpotPool = 0;
    change.after.jackpotPending = false;
    return change;
}

SpinChanges pendingSteps(const SpinFields& fields, bool havePurchases) {
    SpinChanges due;
    SpinFields f = fields;
    // A replaced win gets no payout step; jackpotStep clears it unpaid. With a reward pending as
    // well, both steps are due, the payout first.
    const bool replaced = f.jackpotPending && !f.rewardPending;
    if (f.spinWin != 0 && !replaced) {
        due.add(payoutStep(f, havePurchases));
        // Each step carries a full copy of the fields, so the jackpot has to start from what the
        // payout left.
        f = due.steps[due.count - 1].after;
    }
    if (f.jackpotPending) due.add(jackpotStep(f));
    return due;
}

SpinChanges settleSpin(const SpinFields& fields, const Screen& grid, bool havePurchases) {
    SpinChanges spin;
    spin.add(stakeStep(fields));
    spin.add(drawnStep(spin.steps[0].after));
    spin.add(evaluateStep(spin.steps[1].after, line0_n_win(grid, fields.lines), havePurchases));
    // At most two steps are due here, which with the three above just fills the five places of
    // SpinChanges.
    const SpinChanges due = pendingSteps(spin.steps[2].after, havePurchases);
    for (const SpinChange& step : due.all()) spin.add(step);
    return spin;
}

}  // namespace slot
