/*
 * Turns each page change into two coupled actions: a Director scene change, wrapped in a slide by
 * entering(), and an update of the records in sceneStack. The push and replace functions share
 * __zq_note_scene_change() for the records, while the pops end in __zq_pop_to(), which edits them
 * itself. A root must be recorded through zq_set_first_scene_stack_item() before a push or replace
 * can be noted. For the back key, zq_try_pop_scene() pops while a page lies below and otherwise
 * opens the target that zq_reg_back_to_scene() stored.
 */
#include "morvane_scene.h"

#include <cstring>

#include "ZqHookClass.h"
#include "ZqTransitionSlideInB.h"
#include "ZqTransitionSlideInL.h"
#include "ZqTransitionSlideInR.h"
#include "ZqTransitionSlideInT.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "morvane_log.h"

// Holds the caller's pointer, not a copy of the text, so a file name given to a pop must outlive
// the call, as a string literal does.
const char* g_last_scene_created_file = nullptr;
int g_last_scene_created_fileline = 0;

namespace {

// The diagnostic texts, GBK bytes.
// "●● 现有场景栈：" (current scene stack) and its closing " ●●".
constexpr const char* kStackPrefix =
    "\xA1\xF1\xA1\xF1 \xCF\xD6\xD3\xD0\xB3\xA1\xBE\xB0\xD5\xBB\xA3\xBA";
// A hex escape swallows every hex digit after it, so the kStackFull text below closes its literal
// before the 12; \xEF12 would be read as one escape too large for a char.
constexpr const char* kStackSuffix = " \xA1\xF1\xA1\xF1";
// "场景已达12个，不能再压入了。" (there are already 12 scenes, no more can be pushed)
constexpr const char* kStackFull =
    "\xB3\xA1\xBE\xB0\xD2\xD1\xB4\xEF"
    "12\xB8\xF6\xA3\xAC\xB2\xBB\xC4\xDC\xD4\xD9\xD1\xB9\xC8\xEB\xC1\xCB\xA1\xA3";
// "不能压入" (cannot push) / "不能替换为" (cannot replace with), then the name, then
// ", 前面栈中已有此场景。" (this scene is already in the stack below).
constexpr const char* kCannotPush = "\xB2\xBB\xC4\xDC\xD1\xB9\xC8\xEB";
constexpr const char* kCannotReplace = "\xB2\xBB\xC4\xDC\xCC\xE6\xBB\xBB\xCE\xAA";
constexpr const char* kAlreadyBelow =
    ", \xC7\xB0\xC3\xE6\xD5\xBB\xD6\xD0\xD2\xD1\xD3\xD0\xB4\xCB\xB3\xA1\xBE\xB0\xA1\xA3";
// "致命错误" (fatal error): "当前场景不是ZqScene*类型，请检查是否是在换屏过程中用定时器换屏"
// (the current scene is not a ZqScene*; check whether a timer changes the screen during a slide).
constexpr const char* kFatal = "\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3";
constexpr const char* kNotZqScene =
    "\xB5\xB1\xC7\xB0\xB3\xA1\xBE\xB0\xB2\xBB\xCA\xC7ZqScene*"
    "\xC0\xE0\xD0\xCD\xA3\xAC\xC7\xEB\xBC\xEC"
    "\xB2\xE9\xCA\xC7\xB7\xF1\xCA\xC7\xD4\xDA\xBB\xBB\xC6\xC1\xB9\xFD\xB3\xCC\xD6\xD0\xD3\xC3\xB6"
    "\xA8"
    "\xCA\xB1\xC6\xF7\xBB\xBB\xC6\xC1";
// "zq_pop_to()失败，不存在供弹至的场景" (there is no scene to pop to)
constexpr const char* kPopFailed =
    "zq_pop_to()"
    "\xCA\xA7\xB0\xDC\xA3\xAC\xB2\xBB\xB4\xE6\xD4\xDA\xB9\xA9\xB5\xAF\xD6\xC1\xB5\xC4\xB3\xA1\xBE"
    "\xB0";
// "不能pop到" + name + "后再替换成全新场景" + new name (cannot pop to it and then replace it
// with the brand-new scene).
constexpr const char* kCannotPopTo = "\xB2\xBB\xC4\xDCpop\xB5\xBD";
constexpr const char* kThenReplace =
    "\xBA\xF3\xD4\xD9\xCC\xE6\xBB\xBB\xB3\xC9\xC8\xAB\xD0\xC2\xB3\xA1\xBE\xB0";
// Changing page with nothing recorded yet: every page factory records its scene as the root,
// so only a hand-made scene gets here.
constexpr const char* kNoRoot =
    "zq scene stack: no root page recorded; build pages with their __scene1()";

// Once a root is recorded no pop can empty this, because the pop target must lie below the top and
// its record stays.
std::vector<PUSH_INFO> sceneStack;

engine::Director* director() {
    return engine::Director::getInstance();
}

// Null when nothing is running or when the running scene is of another type, such as a slide
// transition still in progress.
ZqScene* runningZqScene() {
    return dynamic_cast<ZqScene*>(director()->getRunningScene());
}

// Applying it twice gives the first slide back, which __zq_pop_to() relies on when a new scene
// takes the target's place.
SLIDE_ARRAY mirrorOf(SLIDE_ARRAY slide) {
    switch (slide) {
        case SLIDE_LEFT:
            return SLIDE_RIGHT;
        case SLIDE_RIGHT:
            return SLIDE_LEFT;
        case SLIDE_TOP:
            return SLIDE_BOTTOM;
        case SLIDE_BOTTOM:
            return SLIDE_TOP;
        case SLIDE_NORMAL:
            break;
    }
    return SLIDE_NORMAL;
}

// What the Director shows for a scene entering with `slide`: the scene itself, or the slide
// transition built on it (the scene itself when the transition cannot be set up).
engine::Scene* entering(SLIDE_ARRAY slide, float duration, ZqScene* scene, float edge) {
    engine::Scene* shown = nullptr;
    switch (slide) {
        case SLIDE_LEFT:
            shown = ZqTransitionSlideInL::create(duration, scene, edge);
            break;
        case SLIDE_RIGHT:
            shown = ZqTransitionSlideInR::create(duration, scene, edge);
            break;
        case SLIDE_TOP:
            shown = ZqTransitionSlideInT::create(duration, scene, edge);
            break;
        case SLIDE_BOTTOM:
            shown = ZqTransitionSlideInB::create(duration, scene, edge);
            break;
        case SLIDE_NORMAL:
            break;
    }
    return shown ? shown : scene;
}

// The scene of a record that leaves the stack for good: it hears its exit and stops its
// actions and timers.
void retire(ZqScene* scene) {
    // Null is normal here: a record holds no scene until a push covers it.
    if (!scene) return;
    scene->onExit();
    scene->cleanup();
}

// Leaves out the top record, whose page is the running one. Writing i + 1 < size() also copes with
// an empty stack, where size() - 1 would wrap round.
void exitHook(void*) {
    for (size_t i = 0; i + 1 < sceneStack.size(); ++i) retire(sceneStack[i].scene);
}

// A null name counts as empty, since comparing a std::string with a null pointer is undefined.
bool sameName(const std::string& a, const char* b) {
    return a == (b ? b : "");
}

// All checks come before the first write, so a refused change leaves the records whole.
void __zq_note_scene_change(SLIDE_ARRAY type, float duration, float edge, const char* name,
                            bool isReplace) {
    const size_t n = sceneStack.size();
    // A replace is exempt because it adds no record. With 11 records a push still passes and makes
    // 12; with 12 it is refused.
    if (n >= SCENE_STACK_MAX_PUSH && !isReplace) {
        zq_msg_gbk("", "%s", kStackFull);
        return;
    }
    // The top is left out so that a page can be replaced by another of its own name: in A > B > C,
    // replacing C by a new C passes, by A it is refused.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (sameName(sceneStack[i].name, name)) {
            zq_msg_gbk("", "%s%s%s\r\n%s", isReplace ? kCannotReplace : kCannotPush, name,
                       kAlreadyBelow, zq_get_scene_stack_string().c_str());
            return;
        }
    }
    ZqScene* running = runningZqScene();
    if (!running) {
        zq_msg_gbk(kFatal, "%s", kNotZqScene);
        return;
    }
    if (n == 0) {
        zq_msg_gbk("", "%s", kNoRoot);
        return;
    }
    PUSH_INFO& top = sceneStack.back();
    if (isReplace) {
        top.name = name;
        // A replace without a slide keeps the old slide data. A page pushed with SLIDE_LEFT and
        // then replaced with SLIDE_NORMAL still reveals the page below from the right when popped.
        if (type != SLIDE_NORMAL) {
            top.type = type;
            top.duration = duration;
            top.edge = edge;
        }
    } else {
        // Must come before push_back(), which may move the vector's storage and leave top
        // dangling.
        top.scene = running;
        sceneStack.push_back({type, duration, edge, nullptr, name});
    }
}

void push(SLIDE_ARRAY slide, ZqScene* scene, float duration, float edge) {
    if (!scene) return;
    __zq_note_scene_change(slide, duration, edge, scene->getSceneName(), false);
    director()->pushScene(entering(slide, duration, scene, edge));
}

void replace(SLIDE_ARRAY slide, ZqScene* scene, float duration, float edge) {
    if (!scene) return;
    director()->replaceScene(entering(slide, duration, scene, edge));
    __zq_note_scene_change(slide, duration, edge, scene->getSceneName(), true);
}

// An empty stack gives an empty name, which __zq_can_pop_to() then refuses because there is no
// record to match.
const char* rootName() {
    return sceneStack.empty() ? "" : sceneStack.front().name.c_str();
}

void popToAndReplace(const char* name, ZqScene* newScene, SLIDE_ARRAY slide, float duration,
                     float edge) {
    __zq_pop_to(g_last_scene_created_file, g_last_scene_created_fileline, name, false, newScene,
                slide, duration, edge);
}

// The root's name is copied first: the pop rewrites the records it points into.
void popToRootAndReplace(ZqScene* newScene, SLIDE_ARRAY slide, float duration, float edge) {
    const std::string root = rootName();
    popToAndReplace(root.c_str(), newScene, slide, duration, edge);
}

}  // namespace

void zq_set_first_scene_stack_item(ZqScene* scene) {
    if (!sceneStack.empty() || !scene) return;
    // Registered together with the root record, so later calls, which find the stack filled, do
    // not add the hook again.
    zq_atexit(exitHook, nullptr);
    sceneStack.push_back({SLIDE_NORMAL, 0.f, 0.f, nullptr, scene->getSceneName()});
}

void zq_push_scene_from_bottom(ZqScene* scene, float duration, float edge) {
    push(SLIDE_BOTTOM, scene, duration, edge);
}
void zq_push_scene_from_top(ZqScene* scene, float duration, float edge) {
    push(SLIDE_TOP, scene, duration, edge);
}
void zq_push_scene_from_left(ZqScene* scene, float duration, float edge) {
    push(SLIDE_LEFT, scene, duration, edge);
}
void zq_push_scene_from_right(ZqScene* scene, float duration, float edge) {
    push(SLIDE_RIGHT, scene, duration, edge);
}
// The zeros are stored in the record too; a later pop mirrors SLIDE_NORMAL to itself, so the page
// below appears without a slide.
void zq_push_scene_from_normal(ZqScene* scene) {
    push(SLIDE_NORMAL, scene, 0.f, 0.f);
}

// The new page takes over the top record, so the depth stays the same and a pop leads to the same
// page as before.
void zq_replace_scene_from_bottom(ZqScene* scene, float duration, float edge) {
    replace(SLIDE_BOTTOM, scene, duration, edge);
}
void zq_replace_scene_from_top(ZqScene* scene, float duration, float edge) {
    replace(SLIDE_TOP, scene, duration, edge);
}
void zq_replace_scene_from_left(ZqScene* scene, float duration, float edge) {
    replace(SLIDE_LEFT, scene, duration, edge);
}
void zq_replace_scene_from_right(ZqScene* scene, float duration, float edge) {
    replace(SLIDE_RIGHT, scene, duration, edge);
}
void zq_replace_scene_from_normal(ZqScene* scene) {
    replace(SLIDE_NORMAL, scene, 0.f, 0.f);
}

// With A > B > C > D and target B, D's record goes first, then C is retired and removed with one
// Director pop. last ends as C's record, the one directly above the target, so B is revealed by
// the mirror of the slide in which C covered it: if C came from the left, B enters from the right.
void __zq_pop_to(const char* file, int line, const char* name, bool reCreate, ZqScene* newScene,
                 SLIDE_ARRAY slide, float duration, float edge) {
    g_last_scene_created_file = file;
    g_last_scene_created_fileline = line;
    // Taken before any record goes, so a message sent after the pops still shows the stack as it
    // was at the call.
    const std::string text = zq_get_scene_stack_string();
    // The name may point into a record that the pop removes.
    const std::string target = name ? name : "";
    if (!__zq_can_pop_to(target.c_str())) {
        zq_msg_gbk("", "%s%s\r\n%s", kPopFailed, target.c_str(), text.c_str());
        return;
    }

    // The top level needs no Director pop: the final replace covers it.
    PUSH_INFO last = sceneStack.back();
    // No retire() for this one: its scene pointer is null, and its page is the running scene,
    // which the Director handles.
    sceneStack.pop_back();
    // Needs no check for an empty stack, because __zq_can_pop_to() has already found the target
    // below the top.
    while (sceneStack.back().name != target) {
        retire(sceneStack.back().scene);
        // Copied by value, since pop_back() destroys the record.
        last = sceneStack.back();
        sceneStack.pop_back();
        director()->popScene();
    }
    // Holds a reference to the running scene until this function returns.
    engine::RefPtr<engine::Scene> running = director()->getRunningScene();

    if (newScene) {
        // The target is the top record by now, so only the names beneath it are compared; newScene
        // may carry the target's own name.
        if (__zq_can_pop_to(newScene->getSceneName())) {
            zq_msg_gbk("", "%s%s%s%s\r\n%s", kCannotPopTo, target.c_str(), kThenReplace,
                       newScene->getSceneName(), text.c_str());
            return;
        }
        // The target's old page will not be shown again, so it is retired before its record is
        // rewritten for newScene.
        retire(sceneStack.back().scene);
        sceneStack.back() = {slide, duration, edge, newScene, newScene->getSceneName()};
        // Revealing with the mirror of the mirror: the new scene enters from the side slide names.
        last.type = mirrorOf(slide);
        last.duration = duration;
        last.edge = edge;
    }

    ZqScene* scene = sceneStack.back().scene;
    // A page can ask to be rebuilt on return, and reCreate forces it. cloneScene() runs on the
    // scene after its cleanup, so it must not depend on running actions or timers. A newScene is
    // fresh already and skips this.
    if (!newScene && scene && (reCreate || scene->isNeedReCreateWhenPop())) {
        retire(scene);
        scene = scene->cloneScene();
    }
    // Records do not retain their scenes, so this reference keeps the scene alive while it is
    // handed to the Director.
    engine::RefPtr<ZqScene> shown = scene;
    if (scene)
        director()->replaceScene(entering(mirrorOf(last.type), last.duration, scene, last.edge));
    // The target is on top again, where the scene pointer is null; the next push fills it in from
    // the running scene.
    sceneStack.back().scene = nullptr;
}

// The new page takes the target's place, not the one above it: in A > B > C, popping to B with X
// gives A > X.
void zq_pop_to_and_replace_from_bottom(const char* name, ZqScene* newScene, float duration,
                                       float edge) {
    popToAndReplace(name, newScene, SLIDE_BOTTOM, duration, edge);
}
void zq_pop_to_and_replace_from_top(const char* name, ZqScene* newScene, float duration,
                                    float edge) {
    popToAndReplace(name, newScene, SLIDE_TOP, duration, edge);
}
void zq_pop_to_and_replace_from_right(const char* name, ZqScene* newScene, float duration,
                                      float edge) {
    popToAndReplace(name, newScene, SLIDE_RIGHT, duration, edge);
}
void zq_pop_to_and_replace_from_left(const char* name, ZqScene* newScene, float duration,
                                     float edge) {
    popToAndReplace(name, newScene, SLIDE_LEFT, duration, edge);
}
void zq_pop_to_and_replace_from_normal(const char* name, ZqScene* newScene) {
    popToAndReplace(name, newScene, SLIDE_NORMAL, 0.f, 0.f);
}

// Leaves newScene as the only record and so as the new root: A > B > C becomes X.
void zq_pop_to_root_and_replace_from_bottom(ZqScene* newScene, float duration, float edge) {
    popToRootAndReplace(newScene, SLIDE_BOTTOM, duration, edge);
}
void zq_pop_to_root_and_replace_from_top(ZqScene* newScene, float duration, float edge) {
    popToRootAndReplace(newScene, SLIDE_TOP, duration, edge);
}
void zq_pop_to_root_and_replace_from_right(ZqScene* newScene, float duration, float edge) {
    popToRootAndReplace(newScene, SLIDE_RIGHT, duration, edge);
}
void zq_pop_to_root_and_replace_from_left(ZqScene* newScene, float duration, float edge) {
    popToRootAndReplace(newScene, SLIDE_LEFT, duration, edge);
}
void zq_pop_to_root_and_replace_from_normal(ZqScene* newScene) {
    popToRootAndReplace(newScene, SLIDE_NORMAL, 0.f, 0.f);
}

void __zq_pop_scene(const char* file, int line) {
    if (sceneStack.size() < 2) return;
    const std::string below = sceneStack[sceneStack.size() - 2].name;
    // Without a newScene the slide arguments are not used; __zq_pop_to() takes the slide from the
    // record above the target.
    __zq_pop_to(file, line, below.c_str(), false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}

void __zq_pop_scene_to_root(const char* file, int line) {
    if (sceneStack.size() < 2) return;
    const std::string root = rootName();
    __zq_pop_to(file, line, root.c_str(), false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}

void __zq_pop_scene_to_root_and_recreate(const char* file, int line) {
    if (sceneStack.empty()) return;
    const std::string root = rootName();
    // Passing true rebuilds the root through cloneScene() even if the page does not ask for it.
    __zq_pop_to(file, line, root.c_str(), true, nullptr, SLIDE_NORMAL, 0.f, 0.f);
}

bool __zq_can_pop_to(const char* name) {
    // The test precedes the decrement, so i - 1 runs from size() - 2 down to 0: three records
    // check indices 1 and 0, a single record checks nothing.
    for (size_t i = sceneStack.size(); i-- > 1;) {
        if (sameName(sceneStack[i - 1].name, name)) return true;
    }
    return false;
}

engine::Layer* __zq_find_scene_in_statck(const char* name) {
    for (size_t i = sceneStack.size(); i-- > 0;) {
        if (!sameName(sceneStack[i].name, name)) continue;
        // The top record stores no scene, so the running one is asked. Its name must match,
        // because during a slide or before a requested change takes effect the running scene is
        // not yet this page.
        if (i + 1 == sceneStack.size()) {
            ZqScene* running = runningZqScene();
            return running && sameName(sceneStack[i].name, running->getSceneName())
                       ? running->getSceneLayer()
                       : nullptr;
        }
        return sceneStack[i].scene ? sceneStack[i].scene->getSceneLayer() : nullptr;
    }
    return nullptr;
}

std::string zq_get_scene_stack_string() {
    std::string text = kStackPrefix;
    for (size_t i = 0; i < sceneStack.size(); ++i) {
        if (i > 0) text += " > ";
        text += sceneStack[i].name;
    }
    return text + kStackSuffix;
}

std::vector<std::string> zq_get_scene_stack_name_array() {
    std::vector<std::string> names;
    for (const PUSH_INFO& record : sceneStack) names.push_back(record.name);
    return names;
}

void zq_reg_back_to_scene(engine::Layer* layer, ZqScene* (*clone)(), SLIDE_ARRAY slide,
                          const char* fromName) {
    // The target is stored on the layer's direct parent, so the layer must already have been added
    // to its scene.
    ZqScene* scene = layer ? dynamic_cast<ZqScene*>(layer->getParent()) : nullptr;
    if (!scene) return;
    const bool global = !fromName || !*fromName;
    engine::Scene* running = director()->getRunningScene();
    if (!global && !running) return;
    // A back target registered for a named previous page is never overwritten.
    if (scene->isNeedBackToNewSceneWhenBackKey() && !scene->isGlobalBackTo()) return;
    if (!global) {
        // Works while the new page is built but not yet shown, when the page being left is still
        // running.
        auto* leaving = dynamic_cast<ZqScene*>(running);
        if (!leaving || std::strcmp(leaving->getSceneName(), fromName) != 0) return;
    }
    scene->setBackSceneClone(clone, slide, global);
}

void zq_try_pop_scene(engine::Layer* layer) {
    // Ignores the key unless this page is the running scene, so presses during a slide do nothing.
    if (!layer || director()->getRunningScene() != layer->getParent()) return;
    if (sceneStack.size() >= 2) {
        g_last_scene_created_file = nullptr;
        g_last_scene_created_fileline = 0;
        __zq_pop_scene(nullptr, 0);
        return;
    }
    auto* scene = dynamic_cast<ZqScene*>(layer->getParent());
    if (!scene || !scene->isNeedBackToNewSceneWhenBackKey()) return;
    // If this is null, the replace function chosen below returns without doing anything.
    ZqScene* back = scene->getBackToScene();
    // The registered side is used as it is, not mirrored, because the page is entered anew rather
    // than revealed by a pop.
    switch (scene->getBackSceneCloneArray()) {
        case SLIDE_NORMAL:
            zq_replace_scene_from_normal(back);
            break;
        case SLIDE_LEFT:
            zq_replace_scene_from_left(back, 0.5f, 8.0f);
            break;
        case SLIDE_RIGHT:
            zq_replace_scene_from_right(back, 0.5f, 8.0f);
            break;
        case SLIDE_TOP:
            zq_replace_scene_from_top(back, 0.5f, 8.0f);
            break;
        case SLIDE_BOTTOM:
            zq_replace_scene_from_bottom(back, 0.5f, 8.0f);
            break;
    }
}

// Refers to the live vector, so a later push or pop shows through it and may invalidate references
// to its elements.
const std::vector<PUSH_INFO>& __zq_scene_stack() {
    return sceneStack;
}

// Drops the records without retiring their scenes; the next zq_set_first_scene_stack_item() call
// then records a new root.
void __zq_scene_stack_clear() {
    sceneStack.clear();
}
