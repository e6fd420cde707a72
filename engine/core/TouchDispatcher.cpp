// Targeted touch delivery with priorities, swallowing, claims and cancels.
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/services/SessionLog.h"

namespace engine {

// Running teardown() a second time does no harm: if the Director has already called it and nothing
// was added since, the lists are empty and nothing is called or released.
TouchDispatcher::~TouchDispatcher() {
    teardown();
}

// Entries marked removed are passed over, so a delegate that unregisters and registers again
// within one delivery gets a fresh Handler while its old one waits to be erased.
TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const auto& h : handlers_)
        if (!h->removed && h->delegate == delegate) return h.get();
    return nullptr;
}

void TouchDispatcher::sort() {
    if (delivering_) {
        needsSort_ = true;
        return;
    }
    // Equal priorities fall back to the registration number. With A (order 0) at 0 and B (order 1)
    // at -128, B comes first; setting B to 0 puts it behind A again, however late the change.
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate || find(delegate)) return;
    auto h = std::make_unique<Handler>();
    h->delegate = delegate;
    // The cast gives null for a delegate that is not a Ref. Such a delegate is not kept alive here
    // and must unregister before it dies.
    h->owner = dynamic_cast<Ref*>(delegate);
    if (h->owner) h->owner->retain();
    h->priority = priority;
    h->swallows = swallows;
    h->order = nextOrder_++;
    handlers_.push_back(std::move(h));
    sort();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    Handler* h = find(delegate);
    if (!h) return;
    // Marking instead of erasing keeps the Handler allocated for the snapshots that running
    // deliveries still walk.
    h->removed = true;
    h->claimed.clear();
    if (delivering_) return;  // endDelivery() erases it and drops the reference
    endDelivery();
}

void TouchDispatcher::removeAllDelegates() {
    for (const auto& h : handlers_) {
        h->removed = true;
        h->claimed.clear();
    }
    if (!delivering_) endDelivery();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return find(delegate);
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    Handler* h = find(delegate);
    if (!h || h->priority == priority) return;
    h->priority = priority;
    sort();
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    const Handler* h = find(delegate);
    // An unregistered delegate also gives 0, the same as a real priority of 0; isRegistered()
    // tells them apart.
    return h ? h->priority : 0;
}

std::vector<Touch*> TouchDispatcher::claimedTouches(const TouchDelegate* delegate) const {
    const Handler* h = find(delegate);
    return h ? h->claimed : std::vector<Touch*>{};
}

void TouchDispatcher::claimTouch(TouchDelegate* delegate, Touch* touch) {
    Handler* h = find(delegate);
    // A touch being ended has already left touches_, so a claim made from its own ended call-back
    // is refused.
    if (!h || !touch || !findTouch(touch->getID())) return;
    if (std::find(h->claimed.begin(), h->claimed.end(), touch) == h->claimed.end())
        h->claimed.push_back(touch);
}

std::vector<TouchDispatcher::Handler*> TouchDispatcher::snapshot() const {
    std::vector<Handler*> list;
    list.reserve(handlers_.size());
    for (const auto& h : handlers_)
        if (!h->removed) list.push_back(h.get());
    return list;
}

void TouchDispatcher::endDelivery() {
    // Deliveries can nest when a call-back cancels a touch; only the outermost one, which brings
    // the count back to zero, may erase handlers.
    if (delivering_) return;
    std::vector<Ref*> owners;
    std::erase_if(handlers_, [&owners](const std::unique_ptr<Handler>& h) {
        if (h->removed && h->owner) owners.push_back(h->owner);
        return h->removed;
    });
    if (needsSort_) {
        needsSort_ = false;
        sort();
    }
    // Last, as a release may run destructors that unregister other delegates.
    for (Ref* owner : owners) owner->release();
}

void TouchDispatcher::deliver(Touch* touch, Phase phase, bool everyClaimant) {
    ++delivering_;
    RefPtr<Touch> keep(touch);
    for (Handler* h : snapshot()) {
        if (h->removed) continue;
        auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
        if (it == h->claimed.end()) continue;
        // The claim goes before the call-back, which may change the claimed list and leave the
        // iterator stale. It also lets a handler claim the touch again from its cancelled
        // call-back, as the erase cannot then undo that new claim.
        if (phase != Phase::Moved) h->claimed.erase(it);
        switch (phase) {
            case Phase::Moved:
                h->delegate->ccTouchMoved(touch);
                break;
            case Phase::Ended:
                h->delegate->ccTouchEnded(touch);
                break;
            case Phase::Cancelled:
                h->delegate->ccTouchCancelled(touch);
                break;
        }
        if (h->swallows && !everyClaimant) break;
    }
    --delivering_;
    endDelivery();
}

void TouchDispatcher::cancelTouch(Touch* touch) {
    if (!touch) return;
    // Every claimant, swallowing or not: the touch is being taken away from all of them.
    deliver(touch, Phase::Cancelled, true);
}

Touch* TouchDispatcher::findTouch(int id) const {
    for (const auto& t : touches_)
        if (t->getID() == id) return t.get();
    return nullptr;
}

void TouchDispatcher::cancelAllTouches() {
    while (!touches_.empty()) finish(touches_.back().get(), Phase::Cancelled);
}

void TouchDispatcher::setDispatchEvents(bool on) {
    if (dispatchEvents_ == on) return;
    // Switched off before cancelling, so that a touch begun from a cancel call-back is refused.
    dispatchEvents_ = on;
    if (!on) cancelAllTouches();
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (!SessionLog::instance().touch(SessionLog::TouchPhase::Began, id, location)) return;
    if (!dispatchEvents_) return;
    // A began for a finger that is still down means its end was lost: end it first.
    if (findTouch(id)) touchCancelled(id);
    // The list takes its own reference, then the creating one is released, leaving touches_ as the
    // owner.
    auto* touch = new Touch(id, location);
    touches_.emplace_back(touch);
    touch->release();
    ++delivering_;
    for (Handler* h : snapshot()) {
        if (h->removed) continue;
        if (!h->delegate->ccTouchBegan(touch)) continue;
        // The call-back may have unregistered its handler or already claimed the touch through
        // claimTouch(); neither case may add a claim here.
        if (!h->removed &&
            std::find(h->claimed.begin(), h->claimed.end(), touch) == h->claimed.end())
            h->claimed.push_back(touch);
        if (h->swallows) break;
    }
    --delivering_;
    endDelivery();
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    if (!SessionLog::instance().touch(SessionLog::TouchPhase::Moved, id, location)) return;
    if (Touch* touch = findTouch(id)) {
        touch->moveTo(location);
        deliver(touch, Phase::Moved);
    }
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    if (!SessionLog::instance().touch(SessionLog::TouchPhase::Ended, id, location)) return;
    if (Touch* touch = findTouch(id)) {
        // Moved first, so that the ended call-back sees the lifting point: last at (10, 20) and
        // lifted at (13, 20), getDelta() gives (3, 0).
        touch->moveTo(location);
        finish(touch, Phase::Ended);
    }
}

void TouchDispatcher::touchCancelled(int id) {
    if (!SessionLog::instance().touch(SessionLog::TouchPhase::Cancelled, id, {})) return;
    if (Touch* touch = findTouch(id)) finish(touch, Phase::Cancelled);
}

void TouchDispatcher::finish(Touch* touch, Phase phase) {
    RefPtr<Touch> keep(touch);
    // Leaving the live set before delivery means findTouch() no longer returns the touch in the
    // call-backs, and the loop in cancelAllTouches() gets shorter with each pass. The local
    // reference keeps the object alive meanwhile.
    std::erase_if(touches_, [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
    deliver(touch, phase);
    // A swallowing claimant stops the delivery early, so handlers behind it may still hold the
    // touch; their pointers must go before the last reference does.
    for (const auto& h : handlers_) std::erase(h->claimed, touch);
}

void TouchDispatcher::addTeardownListener(std::function<void()> listener) {
    if (listener) teardownListeners_.push_back(std::move(listener));
}

void TouchDispatcher::teardown() {
    // Listeners may add listeners or unregister delegates; run until none are left.
    while (!teardownListeners_.empty()) {
        // Taken out of the vector before the call, since a listener that adds another may
        // reallocate it.
        auto listener = std::move(teardownListeners_.back());
        teardownListeners_.pop_back();
        listener();
    }
    // The touches are dropped without a cancelled call-back; removeAllDelegates() then clears the
    // claims that pointed to them.
    touches_.clear();
    removeAllDelegates();
    dispatchEvents_ = true;
}

}  // namespace engine
