// Call-back action, delayed calls, the button breathing and the action reuse check.
#include "morvane_action.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "morvane_log.h"

namespace {

// The nested parts of a combinator, or none.
struct Parts {
    // Both stay null for an action that is not one of the known combinators, which ends the
    // recursion in note() and print().
    engine::Action* first = nullptr;
    engine::Action* second = nullptr;
};

// Repeats have one nested action and leave second null. A combinator of another type counts as a
// leaf, so a new one must be added here for its children to be checked.
Parts partsOf(engine::Action* action) {
    if (auto* s = dynamic_cast<engine::Sequence*>(action)) return {s->getFirst(), s->getSecond()};
    if (auto* s = dynamic_cast<engine::Spawn*>(action)) return {s->getFirst(), s->getSecond()};
    if (auto* r = dynamic_cast<engine::Repeat*>(action)) return {r->getInnerAction(), nullptr};
    if (auto* r = dynamic_cast<engine::RepeatForever*>(action))
        return {r->getInnerAction(), nullptr};
    return {};
}

// typeid on the dereferenced pointer gives the object's actual class, so action must not be null.
// When demangling fails, the raw type name is used.
std::string className(const engine::Action* action) {
    const char* mangled = typeid(*action).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc. It is released only after name has copied
    // it, and free accepts the null of a failed call.
    std::free(demangled);
    return name;
}

// The diagnostic and log texts, GBK bytes.
// "runAction的对象必须与selector的对象一致，因为内部没有使用retain，可能selector的对象已被释放"
// (the node running the action must be the selector's target: the call is not retained, so the
// target may be gone)
constexpr const char* kTargetMismatch =
    "runAction\xB5\xC4\xB6\xD4\xCF\xF3\xB1\xD8\xD0\xEB\xD3\xEBselector\xB5\xC4\xB6\xD4\xCF\xF3\xD2"
    "\xBB\xD6\xC2\xA3\xAC\xD2\xF2\xCE\xAA\xC4\xDA\xB2\xBF\xC3\xBB\xD3\xD0\xCA\xB9\xD3\xC3retain\xA3"
    "\xAC\xBF\xC9\xC4\xDCselector\xB5\xC4\xB6\xD4\xCF\xF3\xD2\xD1\xB1\xBB\xCA\xCD\xB7\xC5";
// "(重复)\n" (repeated)
constexpr const char* kRepeatedMark = "(\xD6\xD8\xB8\xB4)\n";
// "=================输出 Action 结构=====================\n" (the action's structure)
constexpr const char* kTreeHeader =
    "=================\xCA\xE4\xB3\xF6 Action \xBD\xE1\xB9\xB9=====================\n";
// file + "(" + line + "):  同一个Action对象被使用了两次\n" (the same action object is used twice)
constexpr const char* kUsedTwice =
    "%s(%d):  \xCD\xAC\xD2\xBB\xB8\xF6"
    "Action\xB6\xD4\xCF\xF3\xB1\xBB\xCA\xB9\xD3\xC3\xC1\xCB\xC1\xBD\xB4\xCE\n";
// "=================  输出    完毕  =====================\n" (end of the structure)
constexpr const char* kTreeFooter =
    "=================  \xCA\xE4\xB3\xF6    \xCD\xEA\xB1\xCF  =====================\n";
// "出错，Action重复" (error, action repeated)
constexpr const char* kRepeatedAction =
    "\xB3\xF6\xB4\xED\xA3\xAC"
    "Action\xD6\xD8\xB8\xB4";

}  // namespace

ZqCallFunc* ZqCallFunc::createZqAction(const char* file, int line, engine::Ref* target,
                                       Selector selector) {
    auto* action = new ZqCallFunc();
    action->initWithTarget(target);
    action->selector_ = selector;
    action->file_ = file;
    action->line_ = line;
    action->checkTarget_ = true;
    return engine::autoreleased(action);
}

void ZqCallFunc::startWithTarget(engine::Node* node) {
    // checkTarget_ is set by createZqAction only. Returning early skips the base class's start,
    // and the message is only a warning.
    if (checkTarget_ && node != target_) {
        zq_msg_gbk("", "%s", kTargetMismatch);
        return;
    }
    engine::ActionInstant::startWithTarget(node);
}

// The progress value is ignored: each update makes the call.
void ZqCallFunc::update(float) {
    execute();
}

void ZqCallFunc::execute() {
    if (target_ && selector_) (target_->*selector_)();
}

// The copy shares the target pointer without retaining it, so the target must outlive the copy
// too. Unlike createZqAction, this returns the new object without passing it through
// autoreleased().
ZqCallFunc* ZqCallFunc::copyWithZone() const {
    auto* copy = new ZqCallFunc();
    copyBaseTo(*copy);
    copy->initWithTarget(target_);
    copy->selector_ = selector_;
    copy->file_ = file_;
    copy->line_ = line_;
    return copy;
}

engine::Action* __zqRunAction(engine::Node* node, engine::Action* action, const char*, int) {
    return node->runAction(action);
}

engine::Action* zq_scheduleOnce(engine::Node* node, float delay, engine::Ref* target,
                                void (engine::Ref::*selector)(engine::Ref*),
                                engine::Ref* argument) {
    // The lambda captures this pointer by value, so the target stays alive as long as the action
    // holds the lambda, not just until this function returns.
    engine::RefPtr<engine::Ref> keep(target);
    auto* call = engine::CallFuncO::create(
        [keep, selector](engine::Ref* arg) {
            if (keep && selector) (keep.get()->*selector)(arg);
        },
        argument);
    engine::Action* once =
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(delay), call);
    return __zqRunAction(node, once, nullptr, 0);
}

// The current scale is taken as the resting size, so a call made in mid-breath would breathe
// around whatever scale the node has then. For a scale of 2 the swell is (2.1, 1.96) and the
// shrink (1.9, 2.04).
void zq_repeat_scale_button(engine::Node* node, float delay, float t1, float t2, bool) {
    float sx = node->getScaleX();
    float sy = node->getScaleY();
    float swellX = sx * 1.05f, swellY = sy * 0.98f;
    float shrinkX = sx * 0.95f, shrinkY = static_cast<float>(sy * 1.02);
    // Shrinks first because the node is already swollen when the loop begins. Each round ends
    // swollen, where the next one starts, and the absolute targets keep the scale from drifting.
    auto* breath = engine::Sequence::createWithTwoActions(
        engine::ScaleTo::create(t2, shrinkX, shrinkY), engine::ScaleTo::create(t1, swellX, swellY));
    // The first swell covers half the horizontal range, from 1 to 1.05 rather than from 0.95 to
    // 1.05, and so gets half of t1. The repeat is long but finite: with t1 and t2 of 1 second it
    // lasts 200000 seconds.
    __zqRunAction(node,
                  engine::Sequence::create({engine::DelayTime::create(delay),
                                            engine::ScaleTo::create(t1 * 0.5f, swellX, swellY),
                                            engine::Repeat::create(breath, 100000)}),
                  nullptr, 0);
}

MyClassForFirstUpdateEvent* MyClassForFirstUpdateEvent::shareInstance() {
    static MyClassForFirstUpdateEvent instance;
    return &instance;
}

// Walks the tree parent first. In a sequence holding the same action twice, the first visit enters
// it in seen_ and the second puts it in repeated_. The children of a repeated action are walked
// again, so they are marked as well.
void MyClassForFirstUpdateEvent::note(engine::Action* action) {
    if (!action) return;
    if (!seen_.insert(action).second) repeated_.insert(action);
    Parts parts = partsOf(action);
    note(parts.first);
    note(parts.second);
}

// Indents by four spaces per level and stops after 30 levels, at depth 29.
void MyClassForFirstUpdateEvent::print(engine::Action* action, int depth) const {
    if (!action || depth >= 30) return;
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s (0x%08" PRIXPTR ")", depth * 4, "",
                  className(action).c_str(), reinterpret_cast<uintptr_t>(action));
    // The line end is printed from a separate string, so it survives even when a long class name
    // is cut to fit the buffer.
    __ZQLOG2("%s%s", line, repeated_.count(action) ? kRepeatedMark : "\n");
    Parts parts = partsOf(action);
    print(parts.first, depth + 1);
    print(parts.second, depth + 1);
}

// Both sets last for the whole frame, so an action shared by trees from two calls is found too.
// Once something has repeated, later calls in that frame report as well, until update() clears the
// sets.
void MyClassForFirstUpdateEvent::checkAction(engine::Action* action, const char* file, int line) {
    note(action);
    if (repeated_.empty()) return;
    __ZQLOG2("\n");
    __ZQLOG2("%s", kTreeHeader);
    __ZQLOG2(kUsedTwice, file ? file : "", line);
    print(action, 0);
    __ZQLOG2("%s", kTreeFooter);
    zq_msg_gbk(kRepeatedAction, "%s", kRepeatedAction);
}

// Actions are remembered by bare address without being retained. Clearing keeps a new action that
// lands on a freed address in a later frame from being taken for a repeat.
void MyClassForFirstUpdateEvent::update(float) {
    seen_.clear();
    repeated_.clear();
}
