// The seam of the library's slide transitions (ZqTransitionSlideInL/R/T/B): what the four
// share. Each scene is drawn through its own scissor clip that cuts a band of half the seam
// width from the edge it shares with the other scene; the clips are given in each scene's
// space, so the bands travel with the scenes and the seam stays between them.
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {
class Renderer;
}

// Insets of a scene's clip (the arguments of s_set_clip_rect_full).
struct ZqSeamInsets {
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
};

// Tag of an overlay a page may hold; a slide takes it off the running page first.
inline constexpr int kZqTransitionOverlayTag = 125372543;

// Removes the overlay from the running page (when it is a ZqScene).
void __zq_seam_remove_overlay();
// Finishes the set-up of a new transition: null (and the object released) when the engine's
// initialisation fails, else the transition, autoreleased.
template <typename T>
T* __zq_seam_init(T* transition, float duration, engine::Scene* scene) {
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}
// Lets an out-scene that is not on stage animate during the slide.
void __zq_seam_enter_out_scene(engine::TransitionScene* transition);
// The scissor stack must be empty around a transition's drawing.
void __zq_seam_assert_no_clip();
void __zq_seam_clip(engine::Scene* scene, bool horizontal, const ZqSeamInsets& insets);
void __zq_seam_unclip();

// Draws the scene that is not on top, then the other, each clipped by its insets (horizontal:
// the clips span the window's width, else its height); visit(scene) draws one scene.
template <typename Visit>
void __zq_seam_draw(engine::TransitionScene* transition, bool horizontal,
                    const ZqSeamInsets& inInsets, const ZqSeamInsets& outInsets, Visit&& visit) {
    __zq_seam_assert_no_clip();
    const bool inOnTop = transition->isInSceneOnTop();
    const struct {
        engine::Scene* scene;
        const ZqSeamInsets& insets;
    } order[2] = {{inOnTop ? transition->getOutScene() : transition->getInScene(),
                   inOnTop ? outInsets : inInsets},
                  {inOnTop ? transition->getInScene() : transition->getOutScene(),
                   inOnTop ? inInsets : outInsets}};
    for (const auto& layer : order) {
        if (!layer.scene) continue;
        __zq_seam_clip(layer.scene, horizontal, layer.insets);
        visit(layer.scene);
        __zq_seam_unclip();
    }
    __zq_seam_assert_no_clip();
}
