// Exit hooks run at the touch dispatcher's teardown, in order, and never take a touch.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ZqHookClass.h"
#include "engine/director/Director.h"

namespace {

engine::TouchDispatcher& dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

void record(void* data) {
    *static_cast<std::string*>(data) += "A";
}
void recordB(void* data) {
    *static_cast<std::string*>(data) += "B";
}

TEST(ExitHooks, RunInRegistrationOrderAtTeardownOnly) {
    std::string calls;
    zq_atexit(record, &calls);
    zq_atexit(recordB, &calls);
    EXPECT_EQ(calls, "");
    dispatcher().teardown();
    EXPECT_EQ(calls, "AB");

    // A hook added after teardown belongs to a new instance and runs at the next one.
    zq_atexit(recordB, &calls);
    dispatcher().teardown();
    EXPECT_EQ(calls, "ABB");
}

std::string* g_calls = nullptr;
void registerB(void*) {
    zq_atexit(recordB, g_calls);
}

// A hook whose work registers another (a singleton made anew by exit work that an earlier
// hook ran) has it run in the same pass, and leaves no instance behind for a later one.
TEST(ExitHooks, HookRegisteredWhileTheHooksRunJoinsThePass) {
    std::string calls;
    g_calls = &calls;
    zq_atexit(record, &calls);
    zq_atexit(registerB, nullptr);
    zq_atexit(record, &calls);
    dispatcher().teardown();
    EXPECT_EQ(calls, "AAB");
    dispatcher().teardown();
    EXPECT_EQ(calls, "AAB");
}

struct Claimer : engine::TouchDelegate {
    int began = 0, ended = 0;
    bool ccTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void ccTouchEnded(engine::Touch*) override { ++ended; }
};

TEST(ExitHooks, TouchesPassAsIfTheHooksWereNotThere) {
    std::string calls;
    zq_atexit(record, &calls);
    ZqHookClass* hooks = ZqHookClass::shareZqHookClass();
    EXPECT_TRUE(dispatcher().isRegistered(hooks));
    EXPECT_EQ(dispatcher().getPriority(hooks), INT_MAX);

    // A handler behind the hooks, at the same lowest priority, still gets every touch.
    Claimer last;
    dispatcher().addTargetedDelegate(&last, INT_MAX, true);
    dispatcher().touchBegan(1, {10, 10});
    dispatcher().touchEnded(1, {10, 10});
    EXPECT_EQ(last.began, 1);
    EXPECT_EQ(last.ended, 1);
    EXPECT_TRUE(dispatcher().claimedTouches(hooks).empty());
    dispatcher().removeDelegate(&last);
    dispatcher().teardown();
    EXPECT_EQ(calls, "A");
}

}  // namespace
