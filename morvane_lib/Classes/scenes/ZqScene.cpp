/*
 * Stores a page scene's construction data and its back target; a null back function leaves no
 * target.
 */
#include "ZqScene.h"

ZqScene::ZqScene(const char* name, engine::Layer* layer, CloneFunction clone)
    : sceneName(name), sceneLayer(layer), cloneFunction(clone) {}

ZqScene::~ZqScene() = default;

void ZqScene::setBackSceneClone(CloneFunction fn, SLIDE_ARRAY slide, bool global) {
    backSceneClone = fn;
    backSceneSlide = slide;
    globalBackTo = global;
}
