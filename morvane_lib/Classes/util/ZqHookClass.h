// ZqHookClass: functions to run when the engine shuts down, whatever its shutdown order.
//
// The single instance is a targeted touch handler of the engine's touch dispatcher at the
// lowest priority, never claiming a touch (so input is as if it did not exist), and the
// dispatcher is its only owner. When the dispatcher is torn down at exit it releases the
// instance, whose destructor runs every registered function with its data, in registration
// order; one added while they run joins the end of that pass. A hook added after the pass
// starts a new instance. Main thread only.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/TouchDispatcher.h"

using ZQ_HOOK_FUNCTION = void (*)(void* data);

class ZqHookClass : public engine::Ref, public engine::TouchDelegate {
public:
    // The single instance, created (and registered with the touch dispatcher) on first use;
    // while the hooks run, the instance running them.
    static ZqHookClass* shareZqHookClass();
    void addHook(ZQ_HOOK_FUNCTION function, void* data);

    bool ccTouchBegan(engine::Touch* touch) override;

protected:
    ~ZqHookClass() override;

private:
    ZqHookClass();

    std::vector<ZQ_HOOK_FUNCTION> functions_;
    std::vector<void*> data_;
};

// addHook on the single instance.
void zq_atexit(ZQ_HOOK_FUNCTION function, void* data);
