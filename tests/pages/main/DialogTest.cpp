// The pages' one dialog: the page's controls while it is up, its close, and one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PageDialog.h"
#include "PageMain.h"
#include "PageNames.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

// Drives PageDialog through open, close and the time its closing animation takes, on a real main
// page. The dialog reports through one callback, which appends false when the page's controls go
// off and true when they come back, so the order of entries in the log is what the tests compare.
// The tests move time on by hand, which lets them look at the dialog both during and after its
// close.
class DialogTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        page = open<PageMain>();
    }

    // A dialog on the main page that logs what it does to the controls.
    PageDialog dialog(float closeSeconds) {
        return PageDialog(page, {140, 30, closeSeconds},
                          [this](bool on) { controls.push_back(on); });
    }
    // A button in the dialog's layer, as the pages put theirs.
    static ZqMenu* button(engine::Layer* layer) {
        ZqMenu* b = ZqMenu::create(kFlyingSheet, "p11-01.png1", nullptr, nullptr);
        layer->addChild(b);
        return b;
    }

    PageMain* page = nullptr;
    std::vector<bool> controls;
};

TEST_F(DialogTest, OneAtATimeAndTheControlsBackOnlyOnceItIsGone) {
    PageDialog d = dialog(0.5f);
    engine::Layer* layer = d.open(PageDialog::Pop::Bounce);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(controls, std::vector<bool>{false});
    EXPECT_EQ(d.dim()->getParent(), page);
    EXPECT_EQ(d.open(PageDialog::Pop::Grow), nullptr) << "a second one while one is open";
    ZqMenu* ok = button(layer);
    advance(0.4);

    int closed = 0;
    EXPECT_TRUE(d.close([&] { ++closed; }));
    EXPECT_FALSE(ok->isEnabled()) << "its own buttons go off at once";
    // The refused close also drops its callback, so the count stays at 1 below.
    EXPECT_FALSE(d.close([&] { ++closed; })) << "it closes once";
    EXPECT_EQ(d.open(PageDialog::Pop::Bounce), nullptr) << "nor a new one while it closes";
    // 0.4 s of the 0.5 s close has run, so the layer must still be there; the next 0.2 s takes it
    // past the end.
    advance(0.4);
    EXPECT_EQ(d.layer(), layer);
    EXPECT_EQ(controls, std::vector<bool>{false}) << "controls stay off while it shrinks";

    advance(0.2);
    EXPECT_EQ(d.layer(), nullptr);
    EXPECT_EQ(d.dim(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));
    EXPECT_NE(d.open(PageDialog::Pop::Bounce), nullptr) << "a new one once it is gone";
}

TEST_F(DialogTest, ADialogOpenedByTheCloseKeepsTheControls) {
    PageDialog d = dialog(0.35f);
    ASSERT_NE(d.open(PageDialog::Pop::Grow), nullptr);
    engine::Layer* next = nullptr;
    // The callback can open a dialog only if the old one is already cleared when it runs. The
    // controls then log a second false with no true between them, so the page never becomes usable
    // under the new dialog.
    d.close([&] { next = d.open(PageDialog::Pop::Grow); });
    advance(0.5);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(d.layer(), next);
    EXPECT_EQ(controls, (std::vector<bool>{false, false}));
    d.close();
    advance(0.5);
    EXPECT_EQ(controls, (std::vector<bool>{false, false, true}));
}

TEST_F(DialogTest, ANoTimeCloseRemovesAtOnce) {
    PageDialog d = dialog(0);
    ASSERT_NE(d.open(PageDialog::Pop::Grow), nullptr);
    // Kept for its address alone: the close may free the node, so it is compared with the page's
    // children and not dereferenced.
    engine::Node* dim = d.dim();
    EXPECT_TRUE(d.close());
    EXPECT_EQ(d.dim(), nullptr);
    const auto& onPage = page->getChildren();
    EXPECT_EQ(std::find(onPage.begin(), onPage.end(), dim), onPage.end());
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(d.close()) << "nothing is open";
}

}  // namespace
}  // namespace game_test
