// The exit hooks: a touch handler that the touch dispatcher owns and releases at teardown.
#include "ZqHookClass.h"

#include <climits>

#include "engine/director/Director.h"

namespace {

ZqHookClass* g_hooks = nullptr;
// The instance whose hooks are running, while they run.
ZqHookClass* g_running = nullptr;

}  // namespace

ZqHookClass::ZqHookClass() {
    functions_.reserve(100);
    data_.reserve(100);
}

ZqHookClass::~ZqHookClass() {
    if (g_hooks == this) g_hooks = nullptr;
    // A hook registered while the hooks run joins this pass and runs at its end: a singleton
    // that a page's exit work (run by an earlier hook) created again after its release is
    // released again, rather than kept alive past this teardown by a new instance.
    ZqHookClass* outer = g_running;
    g_running = this;
    for (size_t i = 0; i < functions_.size(); ++i) {
        // Copied: the call may append to the lists.
        const ZQ_HOOK_FUNCTION function = functions_[i];
        void* const data = data_[i];
        function(data);
    }
    g_running = outer;
}

ZqHookClass* ZqHookClass::shareZqHookClass() {
    if (g_running) return g_running;
    if (!g_hooks) {
        g_hooks = new ZqHookClass();
        engine::Director::getInstance()->getTouchDispatcher().addTargetedDelegate(g_hooks, INT_MAX,
                                                                                  false);
        // The dispatcher retains its handlers; from here on it is the only owner.
        g_hooks->release();
    }
    return g_hooks;
}

void ZqHookClass::addHook(ZQ_HOOK_FUNCTION function, void* data) {
    functions_.push_back(function);
    data_.push_back(data);
}

bool ZqHookClass::ccTouchBegan(engine::Touch*) {
    return false;
}

void zq_atexit(ZQ_HOOK_FUNCTION function, void* data) {
    ZqHookClass::shareZqHookClass()->addHook(function, data);
}
