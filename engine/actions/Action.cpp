// Action base: start, stop and copies.
#include "engine/actions/Action.h"

#include "engine/core/Scheduler.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

Action* Action::copy() const {
    return autoreleased(copyWithZone());
}

void FiniteTimeAction::updateAt(double seconds) {
    // A duration of 0 goes straight to 1, which also keeps it out of the division below. A time
    // just short of the end snaps to exactly 1.
    if (duration_ <= 0.f || seconds + kTimeEpsilon >= duration_) return update(1.f);
    update(seconds <= 0 ? 0.f : static_cast<float>(seconds / duration_));
}

}  // namespace engine
