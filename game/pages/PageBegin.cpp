// The title page's timeline.
#include "PageBegin.h"

#include <cstdio>

#include "PageMain.h"
#include "PageNames.h"
#include "PageScene.h"
#include "ZqSprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/TransitionSlideIn.h"
#include "engine/services/FileUtils.h"
#include "morvane_layout.h"

namespace {

ZqSprite* titleSprite(const char* frame) {
    return ZqSprite::ddcreate(nullptr, 0, kTitleSheet, frame);
}

}  // namespace

ZqScene* PageBegin::__scene1() {
    return makePageScene<PageBegin>("PageBegin");
}

// Only the logo's animation starts here; each later stage is started by a CallFunc at the end of
// the one before, so dropping one leaves the title standing for good.
bool PageBegin::init() {
    if (!engine::Layer::init()) return false;
    addChild(titleSprite("p1-01.png"));
    addChild(titleSprite("p1-02.png1"));
    ZqSprite* logo = titleSprite("p1-03.png1");
    addChild(logo);
    // Read before the logo is moved off, because this starting position is also where the flight
    // ends.
    const engine::Vec2 place = logo->getPosition();
    logo->setPosition(zq_pos_origin().x - logo->getContentSize().width / 2, place.y);
    logo->setScale(0.2f);
    logo->runAction(engine::ScaleTo::create(0.5f, 1.0f));
    // Runs alongside the scaling above; both take 0.5 s, so the logo reaches full size as it
    // lands.
    logo->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.5f, place), engine::CallFunc::create([this] { dodo1(); })}));
    return true;
}

// The pop takes 0.3 + 0.1 + 0.1 = 0.5 s, and dodo2() is called before the long rotation, so the
// pieces appear while the emblem turns.
void PageBegin::dodo1() {
    ZqSprite* emblem = titleSprite("p1-06.png1");
    emblem->setScale(0);
    addChild(emblem);
    // Nine whole turns from 0: the engine's RotateTo would take the short way to 3240 (none).
    emblem->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.3f, 1.1f),
        engine::ScaleTo::create(0.1f, 0.9f),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] { dodo2(); }),
        engine::RotateBy::create(5.0f, 3240.f),
    }));
}

void PageBegin::dodo2() {
    for (int i = 0; i < 4; ++i) {
        char frame[16];
        // i from 0 to 3 gives p1-07.png1 to p1-10.png1, 10 characters and the terminator, within
        // the 16 bytes.
        std::snprintf(frame, sizeof frame, "p1-%02d.png1", i + 7);
        ZqSprite* piece = titleSprite(frame);
        piece->setScale(0);
        addChild(piece);
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(0.2f * static_cast<float>(i)),
            engine::ScaleTo::create(0.3f, 1.1f),
            engine::ScaleTo::create(0.3f, 0.9f),
            engine::ScaleTo::create(0.3f, 1.0f),
        };
        // The last piece ends at 0.6 + 0.9 = 1.5 s, after the others; a call on every piece would
        // run dodo3() four times.
        if (i == 3) steps.push_back(engine::CallFunc::create([this] { dodo3(); }));
        piece->runAction(engine::Sequence::create(steps));
    }
}

void PageBegin::dodo3() {
    // In a browser the other pages' resources may still be on their way: the title stays until
    // they are in.
    engine::FileUtils::instance().whenResourcesPresent([] {
        // Built inside the callback because the factory runs the page's whole init() at once.
        ZqScene* main = buildPageScene(&PageMain::__scene1);
        engine::Director::getInstance()->replaceScene(
            engine::TransitionMoveInT::create(0.5f, main));
    });
}
