// Windows of a shape the art is not composed for (wider than 16:9, narrower than 4:3): every
// page keeps its buttons and labels inside the visible view, which bars frame instead of
// the view cutting into the pages. A frame of each page is written for review. A window
// resized while a page runs shows all of that page, and the next page fills the new window.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "PageBuy.h"
#include "PageGame.h"
#include "PageHelp.h"
#include "PageMain.h"
#include "PageShop.h"
#include "PageShow.h"
#include "ZqMenu.h"
#include "ZqScrollLayer.h"
#include "ZqScrollView.h"
#include "engine/scene/Label.h"
#include "support/GameFixture.h"
#include "support/ScreenRects.h"

namespace game_test {
namespace {

struct Page {
    const char* name;
    // Opens the page as the first scene, or `again` in place of the running one.
    std::function<engine::Node*(GameTest&, bool again)> open;
};

const Page kPages[] = {
    {"main",
     [](GameTest& t, bool again) -> engine::Node* {
         return again ? t.reopen<PageMain>() : t.open<PageMain>();
     }},
    {"slot",
     [](GameTest& t, bool again) -> engine::Node* {
         return again ? t.reopen<PageShow>() : t.open<PageShow>();
     }},
    {"select",
     [](GameTest& t, bool again) -> engine::Node* {
         return again ? t.reopen<PageGame>() : t.open<PageGame>();
     }},
    {"shop",
     [](GameTest& t, bool again) -> engine::Node* {
         return again ? t.reopen<PageShop>() : t.open<PageShop>();
     }},
    {"store",
     [](GameTest& t, bool again) -> engine::Node* {
         return again ? t.reopen<PageBuy>() : t.open<PageBuy>();
     }},
    {"help",
     [](GameTest& t, bool again) -> engine::Node* {
         return again ? t.reopen<PageHelp>() : t.open<PageHelp>();
     }},
};

// The shown buttons and labels under `node`, but what a scroll widget holds: its pages and
// rows move in and out of view by design (the layout tests at 4:3 and 16:9, which show the
// same part of the design as these shapes, place them).
void controls(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    if (dynamic_cast<ZqMenu*>(node) || dynamic_cast<engine::Label*>(node)) out.push_back(node);
    if (dynamic_cast<ZqScrollLayer*>(node) || dynamic_cast<ZqScrollView*>(node)) return;
    for (engine::Node* child : node->getChildren()) controls(child, out);
}

class WindowShapeTest : public GameTest,
                        public testing::WithParamInterface<std::tuple<engine::Size, int>> {
protected:
    WindowShapeTest() : GameTest(std::get<0>(GetParam())) {}
};

// Every shown control of `page` lies inside `view`.
void expectControlsInside(engine::Node* page, const engine::Rect& view) {
    std::vector<engine::Node*> found;
    controls(page, found);
    EXPECT_FALSE(found.empty());
    for (engine::Node* n : found) {
        const engine::Rect r = screenRect(n);
        if (r.size.width <= 0 || r.size.height <= 0) continue;
        const auto* label = dynamic_cast<engine::Label*>(n);
        EXPECT_TRUE(inside(r, view))
            << (label ? "label \"" + label->getString() + "\"" : "button") << " at " << r.minX()
            << ", " << r.minY() << " size " << r.size.width << " x " << r.size.height;
    }
}

std::string sizeName(engine::Size s) {
    return std::to_string(static_cast<int>(s.width)) + "x" +
           std::to_string(static_cast<int>(s.height));
}

TEST_P(WindowShapeTest, PageKeepsItsControlsInView) {
    const engine::Size s = std::get<0>(GetParam());
    const Page& p = kPages[std::get<1>(GetParam())];
    engine::Node* page = p.open(*this, false);
    advance(1.0);
    const std::string shot = std::string("shape-") + p.name + "-" + sizeName(s) + ".png";
    EXPECT_TRUE(host().saveScreenshot((testing_support::outputDir() / shot).string(), false));
    expectControlsInside(page, visibleRect());
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest,
                         testing::Combine(testing::Values(engine::Size(1500, 600),
                                                          engine::Size(900, 700),
                                                          engine::Size(2560, 1080)),
                                          testing::Range(0, static_cast<int>(std::size(kPages)))),
                         [](const testing::TestParamInfo<std::tuple<engine::Size, int>>& i) {
                             const engine::Size s = std::get<0>(i.param);
                             return std::string(kPages[std::get<1>(i.param)].name) + "_" +
                                    std::to_string(static_cast<int>(s.width)) + "x" +
                                    std::to_string(static_cast<int>(s.height));
                         });

// A page opened in a window of the first size, which then takes the second.
class ResizeTest : public GameTest,
                   public testing::WithParamInterface<std::tuple<engine::Size, engine::Size, int>> {
protected:
    ResizeTest() : GameTest(std::get<0>(GetParam())) {}
};

TEST_P(ResizeTest, RunningPageStaysWholeAndTheNextOneFillsTheWindow) {
    const engine::Size to = std::get<1>(GetParam());
    const Page& p = kPages[std::get<2>(GetParam())];
    engine::Node* page = p.open(*this, false);
    advance(0.5);
    ASSERT_TRUE(host().resize(to));
    advance(0.5);
    const std::string shot = std::string("resized-") + p.name + "-" +
                             sizeName(std::get<0>(GetParam())) + "-to-" + sizeName(to) + ".png";
    EXPECT_TRUE(host().saveScreenshot((testing_support::outputDir() / shot).string(), false));
    {
        SCOPED_TRACE("the page that ran through the resize");
        expectControlsInside(page, frameRect());
    }
    // A page made afterwards lays itself out for the new window (a shape without bars): the
    // frame then shows just the visible part of the design.
    engine::Node* next = p.open(*this, true);
    advance(0.5);
    SCOPED_TRACE("the page opened after the resize");
    expectControlsInside(next, frameRect());
    const engine::Rect shown = frameRect();
    EXPECT_NEAR(shown.size.width, visibleRect().size.width, 0.5f);
    EXPECT_NEAR(shown.size.height, visibleRect().size.height, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizeTest,
    testing::Combine(testing::Values(engine::Size(1280, 768)),
                     testing::Values(engine::Size(1024, 768), engine::Size(1136, 640)),
                     testing::Range(0, static_cast<int>(std::size(kPages)))),
    [](const testing::TestParamInfo<std::tuple<engine::Size, engine::Size, int>>& i) {
        return std::string(kPages[std::get<2>(i.param)].name) + "_" +
               sizeName(std::get<0>(i.param)) + "_to_" + sizeName(std::get<1>(i.param));
    });

}  // namespace
}  // namespace game_test
