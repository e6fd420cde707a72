// Test pages built the way every page of the game is: a layer in a named ZqScene made by the
// page's static __scene1(), cloned by zq_clone(); and a fixture that runs the headless engine
// with an empty scene stack.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZqScene.h"
#include "engine/director/Director.h"
#include "engine/services/MessageBox.h"
#include "morvane_plist.h"
#include "morvane_scene.h"
#include "support/HeadlessDriver.h"

namespace scenes_test {

template <const char* Name>
class TestPage : public engine::Layer {
public:
    static ZqScene* __scene1() {
        zq_plist_remove_unused_png1();
        auto* layer = new TestPage();
        auto* scene = new ZqScene(Name, layer, &TestPage::zq_clone);
        scene->init();
        scene->autorelease();
        zq_set_first_scene_stack_item(scene);
        scene->addChild(layer);
        layer->init();
        layer->autorelease();
        layer->setKeypadEnabled(false);
        return scene;
    }
    static ZqScene* zq_clone() { return __scene1(); }
};

inline constexpr char kMain[] = "PageMain";
inline constexpr char kShop[] = "PageShop";
inline constexpr char kBuy[] = "PageBuy";
inline constexpr char kShow[] = "PageShow";
inline constexpr char kHelp[] = "PageHelp";
using PageMain = TestPage<kMain>;
using PageShop = TestPage<kShop>;
using PageBuy = TestPage<kBuy>;
using PageShow = TestPage<kShow>;
using PageHelp = TestPage<kHelp>;

class SceneStackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        __zq_scene_stack_clear();
        engine::MessageBox::clearShown();
    }
    void TearDown() override { __zq_scene_stack_clear(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static ZqScene* running() { return dynamic_cast<ZqScene*>(director()->getRunningScene()); }
    // "" while no page runs (a slide, for instance).
    static std::string runningName() {
        const ZqScene* page = running();
        return page ? page->getSceneName() : "";
    }
    static engine::Layer* runningLayer() {
        const ZqScene* page = running();
        return page ? page->getSceneLayer() : nullptr;
    }
    static std::vector<std::string> names() { return zq_get_scene_stack_name_array(); }
    static std::string lastMessage() {
        const auto& shown = engine::MessageBox::shown();
        return shown.empty() ? std::string() : shown.back().text;
    }
    // Runs past any slide of the default 0.5 s.
    void settle() { driver.advance(0.6); }

    testing_support::HeadlessDriver driver;
};

}  // namespace scenes_test
