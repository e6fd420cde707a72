// The shared pieces of the overlay pages.
#include "PageKit.h"

#include <cstdarg>
#include <cstdio>
#include <set>

#include "PageGame.h"
#include "PageMain.h"
#include "PageScene.h"
#include "PageShop.h"
#include "PageShow.h"
#include "engine/actions/ActionInterval.h"
#include "morvane_log.h"
#include "morvane_scene.h"

std::string pageText(const char* fmt, ...) {
    char text[64];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

engine::Label* pageLabel(const std::string& text, const char* font, float scale,
                         engine::Color3B colour) {
    engine::Label* l = engine::Label::create(text, font);
    if (!l) {
        // Ends as a missing picture does: a page without its numbers cannot be played. A page
        // makes many labels in a frame, and the player hears of each font once.
        static std::set<std::string> reported;
        if (reported.insert(font).second) {
            zq_msg_utf8("", "The font %s cannot be used: the game must end.", font);
        }
        __zq_end_program();
        return nullptr;
    }
    l->setScale(scale);
    l->setColor(colour);
    return l;
}

void popIn(engine::Node* node) {
    node->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.05f, 1.2f),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::ScaleTo::create(0.1f, 1.05f),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
}

PageClone mainPageClone() {
    return &PageMain::zq_clone;
}

PageClone shopPageClone() {
    return &PageShop::zq_clone;
}

PageClone slotPageClone() {
    return &PageShow::zq_clone;
}

PageClone selectPageClone() {
    return &PageGame::zq_clone;
}

void regBackNormal(engine::Layer* layer, PageClone clone, const char* fromName) {
    if (clone) zq_reg_back_to_scene(layer, clone, SLIDE_NORMAL, fromName);
}

void replacePageNormal(PageClone clone) {
    if (clone) zq_replace_scene_from_normal(buildPageScene(clone));
}
