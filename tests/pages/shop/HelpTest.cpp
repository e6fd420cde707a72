// The help pages: the first page's values, stepping and swiping through the pages, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/scene/SpriteFrameCache.h"

namespace game_test {
namespace {

// Opens the help pages from the main page and checks the first page's contents against the record,
// then moves through the pages by button, by drag and back out. The page index comes from the
// pager's reports, so the tests let time run after a tap or drag before they read it. The helpers
// read the live node tree, so the pages have to be open and at rest first.
class HelpTest : public ShopFixture {
protected:
    PageHelp* openAtRest() {
        PageHelp* help = openHelp();
        advance(0.6);  // past the slide and the pager's first report
        return help;
    }
    // Keeps the child order and drops nodes that labelText gives as empty, which includes those
    // that are not labels. The caller compares the whole list, so an extra, missing or reordered
    // label fails the test.
    static std::vector<std::string> firstPageTexts(PageHelp* help) {
        std::vector<std::string> texts;
        engine::Node* page = help->getPager()->getChildByTag(PageHelp::kFirstPageTag);
        for (engine::Node* n : page->getChildren()) {
            if (std::string t = labelText(n); !t.empty()) texts.push_back(t);
        }
        return texts;
    }
    static bool enabledAndWhite(ZqMenu* b) {
        return b->isEnabled() && b->getColor() == engine::Color3B::white();
    }
};

struct ValuesCase {
    float jackpot;
    int city;
    int level;
    int lines;
    std::vector<std::string> texts;
};

TEST_F(HelpTest, TheFirstPageShowsTheCurrentCity) {
    const ValuesCase cases[] = {
        {1234.7f, 1, 0, 9, {"1234", "09"}},
        {5, 12, 3, 16, {"05", "16"}},
    };
    for (const ValuesCase& c : cases) {
        SCOPED_TRACE(c.city);
        // The fixture's SetUp already made a fresh game for the first case. Later ones need a
        // reset, and it has to come before the record is filled, or it would wipe the values.
        if (&c != cases) nextCase();
        record()->jackpotPool = c.jackpot;
        record()->currentCity = c.city;
        record()->cityLevel[c.city] = c.level;
        // Five cities in a row share one entry: city 1 gives (1-1)/5 = 0 and city 12 gives
        // (12-1)/5 = 2.
        record()->groupMaxLines[(c.city - 1) / 5] = c.lines;
        PageHelp* help = openAtRest();
        EXPECT_EQ(firstPageTexts(help), c.texts);
        // The badge picture's number is the level plus 10, so level 3 looks for p22-13.png1.
        const std::string badge = "p22-" + std::to_string(c.level + 10) + ".png1";
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::instance().spriteFrameByName(badge);
        ASSERT_NE(frame, nullptr) << badge;
        bool shown = false;
        for (engine::Node* n :
             help->getPager()->getChildByTag(PageHelp::kFirstPageTag)->getChildren()) {
            // The cast is null for children that are not sprites; they are passed over, and one
            // match is enough.
            auto* s = dynamic_cast<engine::Sprite*>(n);
            shown = shown || (s && s->isFrameDisplayed(frame));
        }
        EXPECT_TRUE(shown) << badge;
    }
}

TEST_F(HelpTest, StepsThroughThePagesWithTheButtons) {
    PageHelp* help = openAtRest();
    ZqMenu* next = help->getNextButton();
    ZqMenu* previous = help->getPreviousButton();
    EXPECT_EQ(help->getCurrentPage(), 0u);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(enabledAndWhite(next));

    tap(previous);  // nothing on the first page
    advance(0.4);
    EXPECT_EQ(help->getCurrentPage(), 0u);

    tap(next);
    tap(next);  // while the move runs: from the last page reported, so still to page 1
    advance(0.4);
    EXPECT_EQ(help->getCurrentPage(), 1u);
    EXPECT_TRUE(enabledAndWhite(next));
    EXPECT_TRUE(enabledAndWhite(previous));

    tap(next);
    advance(0.4);
    EXPECT_EQ(help->getCurrentPage(), 2u);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->getColor(), (engine::Color3B{128, 128, 128}));
    tap(next);  // nothing on the last page
    advance(0.4);
    EXPECT_EQ(help->getCurrentPage(), 2u);

    tap(previous);
    advance(0.4);
    EXPECT_EQ(help->getCurrentPage(), 1u);
}

TEST_F(HelpTest, SwipesThroughEveryPage) {
    PageHelp* help = openAtRest();
    const engine::Vec2 middle = zq_design_mm();
    // The third drag to the left starts on the last page and has to leave the index at 2, not run
    // past it.
    for (unsigned expected : {1u, 2u, 2u}) {
        drag(middle, {-300, 0});
        advance(0.5);
        EXPECT_EQ(help->getCurrentPage(), expected);
    }
    for (unsigned expected : {1u, 0u}) {
        drag(middle, {300, 0});
        advance(0.5);
        EXPECT_EQ(help->getCurrentPage(), expected);
    }
    EXPECT_FALSE(help->getPreviousButton()->isEnabled());
}

TEST_F(HelpTest, BackLeadsToTheMainPage) {
    PageHelp* help = openAtRest();
    tap(help->getBackButton());
    advance(0.7);
    EXPECT_EQ(runningName(), "PageMain");
}

}  // namespace
}  // namespace game_test
