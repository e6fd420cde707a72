// Windows of a shape the art is not composed for (wider than 16:9, narrower than 4:3): every
// page keeps its buttons and labels inside the visible view, which bars frame instead of
// the view cutting into the pages. A frame of each page is written for review.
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
    std::function<engine::Node*(GameTest&)> open;
};

const Page kPages[] = {
    {"main", [](GameTest& t) -> engine::Node* { return t.open<PageMain>(); }},
    {"slot", [](GameTest& t) -> engine::Node* { return t.open<PageShow>(); }},
    {"select", [](GameTest& t) -> engine::Node* { return t.open<PageGame>(); }},
    {"shop", [](GameTest& t) -> engine::Node* { return t.open<PageShop>(); }},
    {"store", [](GameTest& t) -> engine::Node* { return t.open<PageBuy>(); }},
    {"help", [](GameTest& t) -> engine::Node* { return t.open<PageHelp>(); }},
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

TEST_P(WindowShapeTest, PageKeepsItsControlsInView) {
    const engine::Size s = std::get<0>(GetParam());
    const Page& p = kPages[std::get<1>(GetParam())];
    engine::Node* page = p.open(*this);
    advance(1.0);
    const std::string shot = std::string("shape-") + p.name + "-" +
                             std::to_string(static_cast<int>(s.width)) + "x" +
                             std::to_string(static_cast<int>(s.height)) + ".png";
    EXPECT_TRUE(host().saveScreenshot((testing_support::outputDir() / shot).string(), false));
    std::vector<engine::Node*> found;
    controls(page, found);
    EXPECT_FALSE(found.empty());
    for (engine::Node* n : found) {
        const engine::Rect r = screenRect(n);
        if (r.size.width <= 0 || r.size.height <= 0) continue;
        const auto* label = dynamic_cast<engine::Label*>(n);
        EXPECT_TRUE(inside(r, visibleRect()))
            << (label ? "label \"" + label->getString() + "\"" : "button") << " at " << r.minX()
            << ", " << r.minY() << " size " << r.size.width << " x " << r.size.height;
    }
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

}  // namespace
}  // namespace game_test
