// The exit hooks: a touch handler that the touch dispatcher owns and releases at teardown.
#include "ZqHookClass.h"

#include <climits>

#include "engine/director/Director.h"

namespace {

ZqHookClass* g_hooks = nullptr;

}  // namespace

ZqHookClass::ZqHookClass() {
    functions_.reserve(100);
    data_.reserve(100);
}

ZqHookClass::~ZqHookClass() {
    // Forget the instance first: a hook that registers another hook starts a new instance
    // instead of growing the lists being walked here.
    if (g_hooks == this) g_hooks = nullptr;
    for (size_t i = 0; i < functions_.size(); ++i) functions_[i](data_[i]);
}

ZqHookClass* ZqHookClass::shareZqHookClass() {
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
