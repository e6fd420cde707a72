// How the game builds a page scene: the sequence every page change runs before it hands the
// scene to the scene stack, and the factory body every page's __scene1() shares. The life of a
// page from there on is told in pages/Page.h.
//
//     ZqScene* next = buildPageScene(&PageMain::__scene1);
//     zq_replace_scene_from_right(next, 0.5f, 8.0f);
#pragma once

#include "ZqScene.h"
#include "morvane_plist.h"
#include "morvane_scene.h"

// The library's one-time initialisation (nothing after the first call), the scene-request
// diagnostics cleared, the library version check, then the page's own factory.
ZqScene* buildPageScene(ZqScene* (*scene1)());

// The body of P::__scene1(): drops unused sheet pictures, wraps a new page P in a scene named
// `name` (a literal: the scene keeps the pointer), makes it the stack's root when the stack is
// empty, then builds the page. Pages never take the back key.
template <class P>
ZqScene* makePageScene(const char* name) {
    zq_plist_remove_unused_png1();
    auto* layer = new P();
    auto* scene = new ZqScene(name, layer, &P::zq_clone);
    scene->init();
    scene->autorelease();
    zq_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    layer->init();
    layer->autorelease();
    layer->setKeypadEnabled(false);
    return scene;
}
