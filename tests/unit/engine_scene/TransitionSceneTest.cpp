// The base transition: both scenes drawn in order during the change, actions of both running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "support/HeadlessDriver.h"

namespace {

using engine::AffineTransform;
using engine::Renderer;
using engine::Scene;
using Journal = std::vector<std::string>;

class Marker : public engine::Node {
public:
    static Marker* create(Journal* j, std::string name) {
        auto* m = new Marker(j, std::move(name));
        return engine::autoreleasedIf(m, m->init());
    }
    void draw(Renderer*, const AffineTransform& world) override {
        journal_->push_back(name_ + "@" + std::to_string(static_cast<int>(world.tx)));
    }

private:
    Marker(Journal* j, std::string name) : journal_(j), name_(std::move(name)) {}
    Journal* journal_;
    std::string name_;
};

// A transition that slides the in-scene in from the right and draws it underneath.
class SlideUnder : public engine::TransitionScene {
public:
    static SlideUnder* create(float duration, Scene* scene) {
        auto* t = new SlideUnder();
        if (!t->initWithDuration(duration, scene)) {
            delete t;
            return nullptr;
        }
        t->setInSceneOnTop(false);
        t->autorelease();
        return t;
    }
    void onEnter() override {
        TransitionScene::onEnter();
        getInScene()->setPosition(1280, 0);
        getInScene()->runAction(engine::MoveTo::create(getDuration(), {0, 0}));
    }
};

Scene* sceneWith(Journal* j, const char* name) {
    Scene* s = Scene::create();
    s->addChild(Marker::create(j, name));
    return s;
}

TEST(TransitionScene, DrawsTheSceneNotOnTopFirstAndAnimatesBoth) {
    Journal j;
    testing_support::HeadlessDriver driver;
    driver.run(sceneWith(&j, "out"));
    engine::Director::getInstance()->replaceScene(SlideUnder::create(1.f, sceneWith(&j, "in")));
    driver.step();    // the transition starts; the in-scene is placed off screen
    driver.step(30);  // half way
    j.clear();
    driver.step();
    // The marker sits at its scene's origin, so x is the scene's offset: 31 frames of 60 in.
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].substr(0, 3), "in@");
    EXPECT_NEAR(std::stoi(j[0].substr(3)), 1280 - 1280 * 31 / 60, 1);
    EXPECT_EQ(j[1], "out@0");
    driver.step(40);
    j.clear();
    driver.step();
    EXPECT_EQ(j, (Journal{"in@0"}));  // the change is over: only the new scene is drawn
}

}  // namespace
