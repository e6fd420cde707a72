// Fixture of the widget tests: the headless engine running one plain scene, buttons made from
// frames registered by hand (logic only, nothing is drawn), and a page object that counts
// the presses of its buttons. Touches go through the engine's dispatcher as a host sends them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZqMenu.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/MessageBox.h"
#include "support/HeadlessDriver.h"

namespace widgets_test {

// Receives button call-backs.
class Page : public engine::Ref {
public:
    void onPress(ZqMenu* sender) {
        ++presses;
        lastSender = sender;
    }
    int presses = 0;
    ZqMenu* lastSender = nullptr;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MessageBox::clearShown();
        scene = engine::Scene::create();
        driver.run(scene);
    }

    // A frame of w x h points under `name` (no pixels: these tests draw nothing).
    static void addFrame(const std::string& name, float w = 100, float h = 50) {
        engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D);
        texture->release();
        engine::SpriteFrameCache::instance().addSpriteFrame(
            engine::SpriteFrame::create(texture, {0, 0, w, h}), name);
    }

    // A 100 x 50 button calling page.onPress, centred at `at` in its parent.
    ZqMenu* button(engine::Vec2 at, const std::string& frame = "button.png") {
        addFrame(frame);
        ZqMenu* b = ZqMenu::create("", frame.c_str(), &page,
                                   menu_new_selector(nullptr, 0, nullptr, &Page::onPress));
        b->setPosition(at);
        return b;
    }

    // A finger from `from` moved by `by` in steps of at most 10 points, lifted at the end.
    void drag(engine::Vec2 from, engine::Vec2 by, int id = 0, bool lift = true) {
        driver.touchDown(id, from);
        const int steps = std::max(
            1, static_cast<int>(std::ceil(std::max(std::fabs(by.x), std::fabs(by.y)) / 10)));
        for (int i = 1; i <= steps; ++i)
            driver.touchMove(id, from + by * (static_cast<float>(i) / steps));
        if (lift) driver.touchUp(id, from + by);
    }

    testing_support::HeadlessDriver driver;
    engine::Scene* scene = nullptr;
    Page page;
};

}  // namespace widgets_test
