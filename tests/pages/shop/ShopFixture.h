// The item shop, the coin store and the help pages opened as a player reaches them: from the
// main page's buttons, over its frozen picture. Helpers find the pages' nodes by their tags and
// tap them where they stand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PageBuy.h"
#include "PageHelp.h"
#include "PageMain.h"
#include "PageShop.h"
#include "engine/scene/Label.h"
#include "engine/services/MessageBox.h"
#include "morvane_iap.h"
#include "morvane_layout.h"
#include "support/GameFixture.h"

namespace game_test {

class ShopFixture : public GameTest {
public:
    using GameTest::GameTest;

    void SetUp() override {
        GameTest::SetUp();
        zq_iap_debug_purchase(5);
        zq_iap_use_delayed_store(false);
    }
    void TearDown() override {
        GameTest::TearDown();
        zq_iap_debug_purchase(5);
        zq_iap_use_delayed_store(false);
    }

    // The main page's button whose picture is frame, found by its design position.
    static ZqMenu* mainButton(PageMain* page, const char* frame) {
        const engine::Vec2 at = zq_pos(zq_point_of(frame));
        for (engine::Node* child : page->getChildren()) {
            auto* b = dynamic_cast<ZqMenu*>(child);
            if (b && child->getPosition() == at) return b;
        }
        return nullptr;
    }

    // The main page, then a tap on its button `frame`, run until page P has come in.
    template <class P>
    P* openFromMain(const char* frame) {
        PageMain* main = open<PageMain>();
        step(5);
        ZqMenu* b = mainButton(main, frame);
        if (!b) throw std::runtime_error(std::string("no main-page button ") + frame);
        tap(b);
        for (int i = 0; i < 60 && !page<P>(); ++i) step();
        advance(0.5);  // past the pop-in (or the slide) of the page
        return running<P>();
    }
    PageShop* openShop() { return openFromMain<PageShop>("p5-06.png1"); }
    PageBuy* openStore() { return openFromMain<PageBuy>("p5-05.png1"); }
    PageHelp* openHelp() { return openFromMain<PageHelp>("p5-01.png1"); }

    // A node of the item list by its tag.
    static engine::Node* listNode(PageShop* shop, int tag) {
        return shop->getListView()->getContainer()->getChildByTag(tag);
    }
    // Scrolls the list so that item k's row is in view, taps its buy (or use) button and lets the
    // list settle.
    void tapItem(PageShop* shop, int k, bool use) {
        ZqScrollView* list = shop->getListView();
        engine::Node* button = listNode(shop, use ? k + PageShop::kUseTag : k);
        ASSERT_NE(button, nullptr);
        const float rowTop = button->getPositionY() + 150;
        const float offset = list->getViewSize().height - rowTop;
        list->setContentOffset({0, std::min(0.f, std::max(list->minContainerOffset().y, offset))});
        step();
        tap(button);
        // The list takes the tap too and settles after it; a list still settling would undo
        // the next scroll.
        advance(0.4);
    }
    static std::string labelText(engine::Node* node) {
        auto* l = dynamic_cast<engine::Label*>(node);
        return l ? l->getString() : "";
    }
    static std::string lastMessage() {
        const auto& shown = engine::MessageBox::shown();
        return shown.empty() ? std::string() : shown.back().text;
    }

    // A fresh game for the next case of a table: the engine booted anew, the record reset.
    void nextCase() {
        TearDown();
        SetUp();
        PageData::shareInstance()->reset();
        PageData::save();
    }

    // Ends the game as a closed window does and boots it again on the same settings file; the
    // record is read afresh from it.
    void restart() {
        host_.reset();
        host_ = std::make_unique<engine::EglHeadlessHost>();
        ASSERT_TRUE(host_->open(options_));
        ASSERT_TRUE(engine::SettingsStore::instance().open(settingsFile()));
    }
};

}  // namespace game_test
