/*
 * Holds the non-template steps the slides share: clearing a tagged overlay, entering an idle
 * out-scene, and opening, closing and checking scissor clips. Each clip must be closed before the
 * final emptiness check.
 */
#include "ZqTransitionSeam.h"

#include "ZqScene.h"
#include "ZqScissorStack.h"
#include "engine/director/Director.h"

void __zq_seam_remove_overlay() {
    auto* page = dynamic_cast<ZqScene*>(engine::Director::getInstance()->getRunningScene());
    if (page && page->getChildByTag(kZqTransitionOverlayTag))
        page->removeChildByTag(kZqTransitionOverlayTag, true);
}

void __zq_seam_enter_out_scene(engine::TransitionScene* transition) {
    engine::Scene* out = transition->getOutScene();
    // A scene already running is skipped, so its onEnter does not run twice.
    if (out && !out->isRunning()) out->onEnter();
}

void __zq_seam_clip(engine::Scene* scene, bool horizontal, const ZqSeamInsets& insets) {
    s_set_clip_rect_full(scene, horizontal, insets.left, insets.right, insets.bottom, insets.top);
}

void __zq_seam_unclip() {
    s_close_clip_rect();
}

void __zq_seam_assert_no_clip() {
    ZqScissorStack::shareZqScissorStack()->AssertIsNull();
}
