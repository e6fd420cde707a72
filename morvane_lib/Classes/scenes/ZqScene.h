// ZqScene: the named scene that wraps every page layer, and the slide directions of the scene
// stack (morvane_scene.h keeps the stack itself).
//
// A page scene knows its name (a string literal of the page, stored as a pointer), its page
// layer, and how to build a brand-new copy of itself (the page's static zq_clone). The stack
// uses the copy to re-create a page when it is returned to; the back key uses the back target
// registered by zq_reg_back_to_scene when the scene is the bottom of the stack.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The side from which a new scene enters. The values are part of the stack records.
enum SLIDE_ARRAY : int32_t {
    SLIDE_NORMAL = 0,
    SLIDE_LEFT = 1,
    SLIDE_RIGHT = 2,
    SLIDE_TOP = 3,
    SLIDE_BOTTOM = 4,
};

class ZqScene : public engine::Scene {
public:
    using CloneFunction = ZqScene* (*)();

    ZqScene(const char* name, engine::Layer* layer, CloneFunction clone);
    ~ZqScene() override;

    const char* getSceneName() const { return sceneName; }
    engine::Layer* getSceneLayer() const { return sceneLayer; }
    ZqScene* cloneScene() const { return cloneFunction ? cloneFunction() : nullptr; }

    void needReCreateWhenPop(bool reCreate) { reCreateWhenPop = reCreate; }
    bool isNeedReCreateWhenPop() const { return reCreateWhenPop; }

    void setBackSceneClone(CloneFunction fn, SLIDE_ARRAY slide, bool global);
    CloneFunction getBackSceneCloneSelector() const { return backSceneClone; }
    SLIDE_ARRAY getBackSceneCloneArray() const { return backSceneSlide; }
    bool isGlobalBackTo() const { return globalBackTo; }
    bool isNeedBackToNewSceneWhenBackKey() const { return backSceneClone != nullptr; }
    // A new instance of the back target, or null when none is registered.
    ZqScene* getBackToScene() const { return backSceneClone ? backSceneClone() : nullptr; }

private:
    const char* sceneName;
    engine::Layer* sceneLayer;  // the scene's child; owned through the node tree
    CloneFunction cloneFunction;
    bool reCreateWhenPop = false;
    CloneFunction backSceneClone = nullptr;
    SLIDE_ARRAY backSceneSlide = SLIDE_NORMAL;
    bool globalBackTo = false;
};
