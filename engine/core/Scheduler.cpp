// Timers and per-frame updates.
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::findTimer(const Ref* target, SEL_SCHEDULE selector,
                                       const std::string& name) const {
    if (!perTarget_.contains(target)) return nullptr;
    for (const auto& e : timers_) {
        if (e->removed || e->target != target) continue;
        if (selector ? e->selector == selector : (!e->selector && e->name == name)) return e.get();
    }
    return nullptr;
}

template <typename F>
void Scheduler::forEachEntry(F&& f) const {
    for (const auto* list : {&updates_, &pendingUpdates_, &timers_})
        for (const auto& e : *list)
            if (!e->removed) f(*e);
}

void Scheduler::add(std::unique_ptr<Entry> entry) {
    ++perTarget_[entry->target];
    if (!entry->isUpdate) {
        timers_.push_back(std::move(entry));
        return;
    }
    if (ticking_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    // After every update of the same priority, so equal priorities run in scheduling order.
    auto at =
        std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                         [](int p, const std::unique_ptr<Entry>& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::remove(Entry* entry) {
    if (entry->removed) return;
    entry->removed = true;
    auto it = perTarget_.find(entry->target);
    if (it != perTarget_.end() && --it->second == 0) perTarget_.erase(it);
    if (ticking_) {
        needsSweep_ = true;
        return;
    }
    for (auto* list : {&updates_, &pendingUpdates_, &timers_})
        std::erase_if(*list, [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->removed; };
    std::erase_if(updates_, dead);
    std::erase_if(timers_, dead);
    std::erase_if(pendingUpdates_, dead);
}

void Scheduler::schedule(Ref* target, SEL_SCHEDULE selector, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !selector) return;
    addTimer(
        target, selector, {}, [target, selector](float dt) { (target->*selector)(dt); }, interval,
        repeat, delay, paused);
}

void Scheduler::schedule(Ref* target, const std::string& name, std::function<void(float)> fn,
                         float interval, unsigned repeat, float delay, bool paused) {
    if (!target || !fn) return;
    addTimer(target, nullptr, name, std::move(fn), interval, repeat, delay, paused);
}

void Scheduler::addTimer(Ref* target, SEL_SCHEDULE selector, const std::string& name,
                         std::function<void(float)> fn, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (Entry* old = findTimer(target, selector, name)) remove(old);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->selector = selector;
    e->name = name;
    e->fn = std::move(fn);
    e->interval = std::max(0.f, interval);
    e->delay = std::max(0.f, delay);
    e->repeat = repeat;
    e->paused = paused;
    add(std::move(e));
}

void Scheduler::unschedule(Ref* target, SEL_SCHEDULE selector) {
    if (Entry* e = findTimer(target, selector, {})) remove(e);
}

void Scheduler::unschedule(Ref* target, const std::string& name) {
    if (Entry* e = findTimer(target, nullptr, name)) remove(e);
}

bool Scheduler::isScheduled(const Ref* target, SEL_SCHEDULE selector) const {
    return findTimer(target, selector, {}) != nullptr;
}

bool Scheduler::isScheduled(const Ref* target, const std::string& name) const {
    return findTimer(target, nullptr, name) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, std::function<void(float)> fn,
                               bool paused) {
    if (!target || !fn) return;
    bool present = false;
    if (perTarget_.contains(target))
        forEachEntry([&](const Entry& e) { present |= e.isUpdate && e.target == target; });
    if (present) return;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->fn = std::move(fn);
    e->isUpdate = true;
    e->priority = priority;
    e->paused = paused;
    add(std::move(e));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (!perTarget_.contains(target)) return;
    Entry* found = nullptr;
    forEachEntry([&](Entry& e) {
        if (e.isUpdate && e.target == target) found = &e;
    });
    if (found) remove(found);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!perTarget_.contains(target)) return;
    // remove() may erase from the lists when not ticking: collect first.
    std::vector<Entry*> doomed;
    forEachEntry([&](Entry& e) {
        if (e.target == target) doomed.push_back(&e);
    });
    for (Entry* e : doomed) remove(e);
}

void Scheduler::unscheduleAll() {
    std::vector<Entry*> doomed;
    forEachEntry([&](Entry& e) { doomed.push_back(&e); });
    for (Entry* e : doomed) remove(e);
}

void Scheduler::pauseTarget(Ref* target) {
    if (!perTarget_.contains(target)) return;
    forEachEntry([&](Entry& e) {
        if (e.target == target) e.paused = true;
    });
}

void Scheduler::resumeTarget(Ref* target) {
    if (!perTarget_.contains(target)) return;
    forEachEntry([&](Entry& e) {
        if (e.target == target) e.paused = false;
    });
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    bool paused = false;
    if (perTarget_.contains(target))
        forEachEntry([&](const Entry& e) { paused |= e.target == target && e.paused; });
    return paused;
}

void Scheduler::call(Entry& e, float dt) {
    // The call-back may remove its own node from the tree; keep the target alive until it
    // returns. The entry itself stays allocated until the sweep after this tick.
    Ref* target = e.target;
    target->retain();
    e.fn(dt);
    target->release();
}

void Scheduler::runTimer(Entry& e, float dt) {
    e.elapsed += dt;
    const double due = e.delayDone || e.delay <= 0 ? e.interval : e.delay;
    if (e.elapsed + kTimeEpsilon < due) return;
    const double ran = e.elapsed;
    // Keep the overshoot, but never more than one interval's worth: a long frame must not
    // turn into a burst of catch-up calls.
    e.elapsed = std::min(e.elapsed - due, e.interval);
    if (e.elapsed < 0) e.elapsed = 0;
    e.delayDone = true;
    const bool last = e.repeat == 0;
    if (!last && e.repeat != kRepeatForever) --e.repeat;
    if (last) remove(&e);  // before the call, so that the call-back may schedule it anew
    call(e, static_cast<float>(ran));
}

void Scheduler::tick(float dt) {
    ++ticking_;
    // Entries added by a call-back land past the counts taken here and wait for the next
    // tick, also a timer added by an update (an action's call-back): its first interval is
    // counted from the next frame, as for a timer scheduled between frames.
    const size_t timerCount = timers_.size();
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        Entry& e = *updates_[i];
        if (!e.removed && !e.paused) call(e, dt);
    }
    for (size_t i = 0; i < timerCount; ++i) {
        Entry& e = *timers_[i];
        if (!e.removed && !e.paused) runTimer(e, dt);
    }
    if (--ticking_ == 0) {
        sweep();
        for (auto& e : pendingUpdates_) {
            --perTarget_[e->target];  // add() counts it again
            add(std::move(e));
        }
        pendingUpdates_.clear();
    }
}

}  // namespace engine
