// Scheduler: the engine's clock-driven call-backs.
//
// Every frame the Director calls tick(dt) once (unless it is paused). A tick runs, in order:
//   1. the per-frame updates, lowest priority first (the ActionManager runs first of all, at
//      kSystemPriority), equal priorities in the order they were scheduled;
//   2. the timers, in the order they were scheduled.
// A timer belongs to a target (usually a Node) and is known by its key: a selector (a member
// function of the target) or a name. It runs
//   - first after `delay` seconds when a delay is given, otherwise after `interval` seconds
//     ("every N seconds" first runs N seconds after it was scheduled);
//   - then every `interval` seconds, with the overshoot carried over so that a step every N
//     seconds keeps its phase over fixed frames; at most once per tick;
//   - `repeat` more times after the first run (0: "once after N seconds"; kRepeatForever).
// The call-back receives the seconds elapsed since its previous run (or since it was scheduled).
// Time is accumulated in double precision and a threshold counts as reached within
// kTimeEpsilon, so that 60 steps of 1/60 s are exactly one second.
//
// Safety: scheduling and unscheduling from inside a call-back (including the running one, or
// every timer of the running target) is safe: removed entries are only marked during a tick and
// swept after it, and entries added during a tick first run on the next one. The scheduler does
// not own its targets; it retains a target for the duration of each call so that a call-back
// that makes its node leave the tree cannot free it mid-call. A target that dies must unschedule
// itself first (Node does so in its clean-up and destructor).
// Pausing a target suspends its existing updates and timers (they do not accumulate time
// meanwhile); a new entry takes the paused flag its caller gives (Node passes "not on stage").
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A scheduled member function of a Ref subclass, converted with static_cast.
using SEL_SCHEDULE = void (Ref::*)(float);

// Frame thresholds are met within this many seconds (a microsecond, far below a frame).
inline constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    static constexpr int kSystemPriority = INT_MIN;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // (Re)schedules the selector on target; an existing timer with the same key starts afresh.
    void schedule(Ref* target, SEL_SCHEDULE selector, float interval, unsigned repeat, float delay,
                  bool paused);
    // The same for a function known by name.
    void schedule(Ref* target, const std::string& name, std::function<void(float)> fn,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(Ref* target, SEL_SCHEDULE selector);
    void unschedule(Ref* target, const std::string& name);
    bool isScheduled(const Ref* target, SEL_SCHEDULE selector) const;
    bool isScheduled(const Ref* target, const std::string& name) const;

    // Runs fn(dt) every frame; one update per target (a second call changes nothing).
    void scheduleUpdate(Ref* target, int priority, std::function<void(float)> fn, bool paused);
    void unscheduleUpdate(Ref* target);

    // Every timer and the update of target.
    void unscheduleAllForTarget(Ref* target);
    // Everything (used when the Director ends).
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void tick(float dt);

private:
    struct Entry {
        Ref* target = nullptr;
        SEL_SCHEDULE selector = nullptr;
        std::string name;
        std::function<void(float)> fn;
        bool isUpdate = false;
        int priority = 0;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;  // runs left after the next one
        double elapsed = 0;
        bool delayDone = false;
        bool paused = false;
        bool removed = false;
    };

    Entry* findTimer(const Ref* target, SEL_SCHEDULE selector, const std::string& name) const;
    template <typename F>
    void forEachEntry(F&& f) const;
    void add(std::unique_ptr<Entry> entry);
    // A timer by selector or by name (the other one empty), replacing the target's timer of
    // the same selector or name.
    void addTimer(Ref* target, SEL_SCHEDULE selector, const std::string& name,
                  std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  bool paused);
    void remove(Entry* entry);
    void sweep();
    void runTimer(Entry& e, float dt);
    void call(Entry& e, float dt);

    std::vector<std::unique_ptr<Entry>> updates_;  // sorted by priority, stable
    // Updates scheduled during a tick: inserting into updates_ would shift the running loop.
    std::vector<std::unique_ptr<Entry>> pendingUpdates_;
    std::vector<std::unique_ptr<Entry>> timers_;  // in scheduling order
    // Live entries per target, so that clean-up of a target without any is a hash look-up.
    std::unordered_map<const Ref*, int> perTarget_;
    int ticking_ = 0;
    bool needsSweep_ = false;
};

}  // namespace engine
