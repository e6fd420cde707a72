// ZqTransitionSlideIn: what the library's four page slides (ZqTransitionSlideInL/R/T/B) are
// made of. Each is the engine's slide-in of its direction with two changes: each scene is
// drawn through its own scissor clip, which cuts a band of half the seam width from the edge
// it shares with the other scene, and an out-scene that is not on stage is entered so that it
// keeps animating during the slide. The clips are given in each scene's space, so the bands
// travel with the scenes and the seam stays between them. Which band each scene loses is a
// table by direction (ZqTransitionSlideIn.cpp); the four classes only name their direction.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionSlideIn.h"

// Tag of an overlay a page may hold; a slide takes it off the running page first.
inline constexpr int kZqTransitionOverlayTag = 125372543;

// Removes the overlay from the running page (when it is a ZqScene).
void __zq_slide_remove_overlay();
// Lets an out-scene that is not on stage animate during the slide.
void __zq_slide_enter_out_scene(engine::TransitionScene* transition);
// Draws the scene that is not on top, then the other, each clipped by the band its direction
// takes from it; the scissor stack must be empty before and after, unless the transition is
// drawn inside another one (replaced before it ended).
void __zq_slide_draw(engine::TransitionSlideIn* transition, float halfEdge,
                     engine::Renderer* renderer, const engine::AffineTransform& world);

// EngineSlide: the engine's slide-in of the direction.
template <typename EngineSlide>
class ZqTransitionSlideIn : public EngineSlide {
public:
    void draw(engine::Renderer* renderer, const engine::AffineTransform& world) override {
        engine::Node::draw(renderer, world);
        __zq_slide_draw(this, halfEdge, renderer, world);
    }
    void onEnter() override {
        EngineSlide::onEnter();
        __zq_slide_enter_out_scene(this);
    }

    float getHalfEdge() const { return halfEdge; }

protected:
    explicit ZqTransitionSlideIn(float edge) : halfEdge(edge * 0.5f) {}

    // The create() of a direction: null when the engine's set-up fails (no scene, or the
    // running one), else the transition, autoreleased.
    template <typename T>
    static T* make(float duration, engine::Scene* scene, float edge) {
        __zq_slide_remove_overlay();
        auto* transition = new T(edge);
        return engine::autoreleasedIf(transition, transition->initWithDuration(duration, scene));
    }

private:
    float halfEdge;
};
