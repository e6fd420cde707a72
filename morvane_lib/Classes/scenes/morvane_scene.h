// The scene stack: the library's own ordered list of the page scenes that are on screen or
// covered, and every way of changing page through it.
//
// Each record says how its scene came in (slide, duration, seam width) so that leaving it
// again by a pop plays the mirrored slide. Names are unique below the top and at most
// SCENE_STACK_MAX_PUSH records exist; a refused change shows a GBK message and leaves the
// records alone, but the screen change itself still happens. The Director does the showing;
// its own stack is not kept at the records' depth: a pop reveals its target by replacing the
// Director's top entry.
//
// A page P provides, by convention:
//     static ZqScene* __scene1();   // remove unused png1 frames, build layer and scene,
//                                   // zq_set_first_scene_stack_item, add and init the layer
//     static ZqScene* zq_clone() { return __scene1(); }
// and callers change page with
//     zq_init(); g_last_scene_created_file = nullptr; g_last_scene_created_fileline = 0;
//     zq_show_version(2, 125); zq_replace_scene_from_left(PageMain::__scene1(), 0.5f, 8.0f);
// Main thread only. Scene changes take effect at the Director's next frame, so the running
// scene these functions see is still the old one.
#pragma once

#include <string>
#include <vector>

#include "ZqScene.h"

inline constexpr int SCENE_STACK_MAX_PUSH = 12;

// One record of the stack.
struct PUSH_INFO {
    SLIDE_ARRAY type;  // how this scene came in
    float duration;    // of that slide, seconds
    float edge;        // seam width of that slide
    ZqScene* scene;    // stored when the record gets covered; null on top; not retained
    std::string name;
};

// Source of the last scene request, for diagnostics only.
extern const char* g_last_scene_created_file;
extern int g_last_scene_created_fileline;

// Records the root page when the stack is empty; does nothing otherwise.
void zq_set_first_scene_stack_item(ZqScene* scene);

// Push: the record first, then the Director pushes (the running scene stays beneath).
void zq_push_scene_from_bottom(ZqScene* scene, float duration, float edge);
void zq_push_scene_from_top(ZqScene* scene, float duration, float edge);
void zq_push_scene_from_left(ZqScene* scene, float duration, float edge);
void zq_push_scene_from_right(ZqScene* scene, float duration, float edge);
void zq_push_scene_from_normal(ZqScene* scene);

// Replace: the Director replaces the running scene, then the top record is rewritten.
void zq_replace_scene_from_bottom(ZqScene* scene, float duration, float edge);
void zq_replace_scene_from_top(ZqScene* scene, float duration, float edge);
void zq_replace_scene_from_left(ZqScene* scene, float duration, float edge);
void zq_replace_scene_from_right(ZqScene* scene, float duration, float edge);
void zq_replace_scene_from_normal(ZqScene* scene);

// The one pop engine: pops down to the record named `name` (which must lie below the top),
// optionally re-creating it or replacing it by newScene entering with `slide`.
void __zq_pop_to(const char* file, int line, const char* name, bool reCreate, ZqScene* newScene,
                 SLIDE_ARRAY slide, float duration, float edge);

void zq_pop_to_and_replace_from_bottom(const char* name, ZqScene* newScene, float duration,
                                       float edge);
void zq_pop_to_and_replace_from_top(const char* name, ZqScene* newScene, float duration,
                                    float edge);
void zq_pop_to_and_replace_from_right(const char* name, ZqScene* newScene, float duration,
                                      float edge);
void zq_pop_to_and_replace_from_left(const char* name, ZqScene* newScene, float duration,
                                     float edge);
void zq_pop_to_and_replace_from_normal(const char* name, ZqScene* newScene);

void zq_pop_to_root_and_replace_from_bottom(ZqScene* newScene, float duration, float edge);
void zq_pop_to_root_and_replace_from_top(ZqScene* newScene, float duration, float edge);
void zq_pop_to_root_and_replace_from_right(ZqScene* newScene, float duration, float edge);
void zq_pop_to_root_and_replace_from_left(ZqScene* newScene, float duration, float edge);
void zq_pop_to_root_and_replace_from_normal(ZqScene* newScene);

void __zq_pop_scene(const char* file, int line);
void __zq_pop_scene_to_root(const char* file, int line);
void __zq_pop_scene_to_root_and_recreate(const char* file, int line);

// True when a record strictly below the top has this name.
bool __zq_can_pop_to(const char* name);
// The page layer of the named scene on the stack, or null.
engine::Layer* __zq_find_scene_in_statck(const char* name);

// "●● 现有场景栈：" + names bottom first joined by " > " + " ●●", in GBK.
std::string zq_get_scene_stack_string();
std::vector<std::string> zq_get_scene_stack_name_array();

// Registers the back target of the layer's scene: `clone` entered with `slide`, when the page
// being left (the running scene) is fromName, or whatever it is when fromName is null or "".
void zq_reg_back_to_scene(engine::Layer* layer, ZqScene* (*clone)(), SLIDE_ARRAY slide,
                          const char* fromName);
// The back-key action of a page: pop one level, or open the bottom page's back target.
void zq_try_pop_scene(engine::Layer* layer);

// The records, bottom first, and a way to forget them; for the library's own tests and tools.
const std::vector<PUSH_INFO>& __zq_scene_stack();
void __zq_scene_stack_clear();
