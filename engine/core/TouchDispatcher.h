// TouchDispatcher: delivers touches to targeted handlers.
//
// Hosts report each finger by id (touchBegan / touchMoved / touchEnded / touchCancelled) with
// its location in design points; the dispatcher keeps one Touch object per finger down.
//
// Handlers (TouchDelegate) register with a priority and a swallow flag. Lower priorities are
// asked first; equal priorities in registration order. (Menus use -128, scroll widgets -130,
// plain layers 0.)
//   began:   each handler in turn is asked ccTouchBegan; one that returns true claims the touch,
//            and if it swallows, handlers after it are not asked.
//   moved, ended, cancelled: go, in priority order, to the handlers that claimed the touch;
//            after a swallowing claimant nobody else hears of it. Ended and cancelled end the
//            claims.
// claimTouch() adds a touch to a handler's claimed set by hand; cancelTouch() delivers a cancel
// of one touch to every handler that claimed it and drops those claims (a scroll widget takes a
// touch away from the buttons under the finger this way, then claims it for itself).
//
// Safety: handlers may register, unregister (themselves included), change priorities, cancel
// touches or remove their own node from inside any call-back. Each delivery walks a snapshot of
// the handler list; a handler removed meanwhile is not called again, and a handler added
// meanwhile first hears of the next touch. A handler that is also a Ref is retained while it is
// registered (and for the rest of a delivery in which it unregisters), so a layer that removes
// itself in its own handler stays alive until the delivery is over.
//
// Teardown: when the Director ends it calls teardown(), which first runs the teardown
// listeners (last added first) while every scene still exists, then drops all touches and
// handlers, releasing the handlers it retained (one owned by the dispatcher alone dies there).
// Code that must run its exit work at that point registers with addTeardownListener().
//
// The host input (touchBegan ... touchCancelled) is reported to the SessionLog first; while a
// session is replayed, input from anywhere but the log is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"

namespace engine {

class Ref;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // True to claim the touch.
    virtual bool ccTouchBegan(Touch* touch) = 0;
    virtual void ccTouchMoved(Touch*) {}
    virtual void ccTouchEnded(Touch*) {}
    virtual void ccTouchCancelled(Touch*) {}
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate that is already registered changes nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    // Takes effect for the next touch delivered.
    void setPriority(TouchDelegate* delegate, int priority);
    int getPriority(const TouchDelegate* delegate) const;

    // The touches the handler holds, in the order it claimed them.
    std::vector<Touch*> claimedTouches(const TouchDelegate* delegate) const;
    void claimTouch(TouchDelegate* delegate, Touch* touch);
    void cancelTouch(Touch* touch);
    // Cancels every touch under way to its claimants and forgets it: a modal dialog that opens
    // takes the screen from the fingers already down (their moves and ends are then ignored).
    void cancelAllTouches();

    // Input from the host, in design points. Unknown ids (a move without a began) are ignored.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    // The touch currently down with this id, or null.
    Touch* findTouch(int id) const;
    // Off while a scene transition runs, so that no tap changes the page in the middle of a
    // slide (either page's buttons would answer). Turning it off cancels the touches under
    // way; a touch that begins while it is off is not delivered, to its end. Teardown turns it
    // on again.
    void setDispatchEvents(bool on);
    bool isDispatchEvents() const { return dispatchEvents_; }

    void addTeardownListener(std::function<void()> listener);
    void teardown();

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* owner = nullptr;  // the delegate as a Ref, retained; null for plain delegates
        int priority = 0;
        bool swallows = true;
        bool removed = false;
        uint64_t order = 0;
        std::vector<Touch*> claimed;
    };
    enum class Phase { Moved, Ended, Cancelled };

    Handler* find(const TouchDelegate* delegate) const;
    void sort();
    // To the claimants in order, up to the first that swallows unless `everyClaimant`.
    void deliver(Touch* touch, Phase phase, bool everyClaimant = false);
    // The finger is gone: the touch leaves the live set and every claim after its delivery.
    void finish(Touch* touch, Phase phase);
    void endDelivery();
    std::vector<Handler*> snapshot() const;

    std::vector<std::unique_ptr<Handler>> handlers_;  // sorted by (priority, order)
    std::vector<RefPtr<Touch>> touches_;
    std::vector<std::function<void()>> teardownListeners_;
    uint64_t nextOrder_ = 0;
    int delivering_ = 0;
    bool needsSort_ = false;
    bool dispatchEvents_ = true;
};

}  // namespace engine
