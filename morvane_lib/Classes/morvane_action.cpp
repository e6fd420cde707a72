// Call-back action, delayed calls, the button breathing and the action reuse check.
#include "morvane_action.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "morvane_diag.h"
#include "morvane_log.h"
#include "morvane_text.h"

namespace {

// The nested parts of a combinator, or none.
struct Parts {
    engine::Action* first = nullptr;
    engine::Action* second = nullptr;
};

// The casts tell the combinators apart. The repeat kinds have a single nested action, so their
// second part is null. Every other action gives two nulls, which is where the recursion of note
// and print ends.
Parts partsOf(engine::Action* action) {
    if (auto* s = dynamic_cast<engine::Sequence*>(action)) return {s->getFirst(), s->getSecond()};
    if (auto* s = dynamic_cast<engine::Spawn*>(action)) return {s->getFirst(), s->getSecond()};
    if (auto* r = dynamic_cast<engine::Repeat*>(action)) return {r->getInnerAction(), nullptr};
    if (auto* r = dynamic_cast<engine::RepeatForever*>(action))
        return {r->getInnerAction(), nullptr};
    return {};
}

// Needs a non-null action, since typeid on a dereferenced null pointer throws; print checks this
// first. When demangling fails, the mangled name is used instead.
std::string className(const engine::Action* action) {
    const char* mangled = typeid(*action).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it must go back through free; free
    // accepts the null of a failed call.
    std::free(demangled);
    return name;
}

// The library's log texts are GBK.
void logGbk(const std::string& utf8) {
    // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
    __ZQLOG2("%s", zq_utf8_to_gbk(utf8).c_str());
}

}  // namespace

ZqCallFunc* ZqCallFunc::createZqAction(const char* file, int line, engine::Ref* target,
                                       Selector selector) {
    auto* action = new ZqCallFunc();
    action->initWithTarget(target);
    action->selector_ = selector;
    action->file_ = file;
    action->line_ = line;
    action->checkTarget_ = true;
    action->autorelease();
    return action;
}

void ZqCallFunc::startWithTarget(engine::Node* node) {
    // A mismatch returns before the base class start, so the action never takes on the wrong node.
    // The message says that both objects must be the same because the selector's object is not
    // retained and may already be released.
    if (checkTarget_ && node != target_) {
        __zq_msg_utf8_as_gbk("",
                             "runAction的对象必须与selector的对象一致，因为内部没有使用retain，"
                             "可能selector的对象已被释放");
        return;
    }
    engine::ActionInstant::startWithTarget(node);
}

void ZqCallFunc::update(float) {
    execute();
}

void ZqCallFunc::execute() {
    // With no target or no selector the action still runs its course and calls nothing.
    if (target_ && selector_) (target_->*selector_)();
}

ZqCallFunc* ZqCallFunc::copyWithZone() const {
    // Unlike createZqAction, this does not autorelease: the new object is handed to the caller to
    // own.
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
    // The lambda copies this RefPtr, so the target stays alive as long as the call action does,
    // even if its other owners let go during the delay.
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

void zq_repeat_scale_button(engine::Node* node, float delay, float t1, float t2, bool) {
    float sx = node->getScaleX();
    float sy = node->getScaleY();
    // Both extremes derive from the node's scale at the time of the call: from 1 x 1, the swell is
    // 1.05 x 0.98 and the shrink 0.95 x 1.02. A call made in mid-breath takes the scale of that
    // moment as its base.
    float swellX = sx * 1.05f, swellY = sy * 0.98f;
    float shrinkX = sx * 0.95f, shrinkY = static_cast<float>(sy * 1.02);
    auto* breath = engine::Sequence::createWithTwoActions(
        engine::ScaleTo::create(t2, shrinkX, shrinkY), engine::ScaleTo::create(t1, swellX, swellY));
    // The opening swell covers only half the distance of a full one (1 to 1.05 against 0.95 to
    // 1.05), hence half of t1. Each breath then starts swollen, so it shrinks first. The repeat is
    // finite: with t1 + t2 of one second, 100000 breaths last about 27.8 hours.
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

void MyClassForFirstUpdateEvent::note(engine::Action* action) {
    if (!action) return;
    // Actions are told apart by address. In a sequence of the same action twice, the first visit
    // inserts it and the second insert fails, which marks it as repeated. The walk continues below
    // a repeated action, so its nested parts are marked too.
    if (!seen_.insert(action).second) repeated_.insert(action);
    Parts parts = partsOf(action);
    note(parts.first);
    note(parts.second);
}

void MyClassForFirstUpdateEvent::print(engine::Action* action, int depth) const {
    // Levels 0 to 29 are printed, so the widest indent is 116 columns; the rest of the 256-byte
    // line is for the name and address, and snprintf cuts what does not fit.
    if (!action || depth >= 30) return;
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s (0x%08" PRIXPTR ")", depth * 4, "",
                  className(action).c_str(), reinterpret_cast<uintptr_t>(action));
    logGbk(std::string(line) + (repeated_.count(action) ? "(重复)\n" : "\n"));
    Parts parts = partsOf(action);
    print(parts.first, depth + 1);
    print(parts.second, depth + 1);
}

void MyClassForFirstUpdateEvent::checkAction(engine::Action* action, const char* file, int line) {
    note(action);
    // The sets are not cleared here, so an action passed in two calls between two updates counts
    // as repeated, even if neither tree repeats it alone.
    if (repeated_.empty()) return;
    logGbk("\n");
    logGbk("=================输出 Action 结构=====================\n");
    logGbk(std::string(file ? file : "") + "(" + std::to_string(line) +
           "):  同一个Action对象被使用了两次\n");
    print(action, 0);
    logGbk("=================  输出    完毕  =====================\n");
    __zq_msg_utf8_as_gbk("出错，Action重复", "出错，Action重复");
}

void MyClassForFirstUpdateEvent::update(float) {
    // Forgetting the addresses at each update limits the check to actions noted since the last
    // one; a new action may later get the address of a freed one.
    seen_.clear();
    repeated_.clear();
}
