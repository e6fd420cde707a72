// The message boxes drawn in the frame: when a box shows, which box, what answers it, that
// nothing behind it hears a touch, that the game goes on meanwhile, and that a recorded
// session with boxes replays the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/TaskQueue.h"
#include "engine/director/DialogLayer.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/render/FontRasterizer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"
#include "engine/services/SettingsStore.h"
#include "support/HeadlessDriver.h"
#include "support/ScreenRects.h"
#include "support/TestPaths.h"

namespace {

using engine::DialogLayer;
using engine::Director;
using engine::MessageBox;
using engine::RefPtr;
using engine::Vec2;

// A page's layer over the whole screen that notes every touch it hears.
class TouchLog : public engine::Layer {
public:
    static TouchLog* create() {
        auto* layer = new TouchLog;
        return engine::autoreleasedIf(layer, layer->init());
    }
    std::vector<std::string> heard;

    bool ccTouchBegan(engine::Touch*) override {
        heard.push_back("began");
        return true;
    }
    void ccTouchEnded(engine::Touch*) override { heard.push_back("ended"); }
    void ccTouchCancelled(engine::Touch*) override { heard.push_back("cancelled"); }

private:
    TouchLog() { setTouchEnabled(true); }
};

// The texts of the box on screen, title first, with where they stand in design points.
struct ShownText {
    std::string text;
    engine::Rect rect;
    std::string font;
};
void collectTexts(const engine::Node* node, std::vector<ShownText>& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* label = dynamic_cast<const engine::LabelTTF*>(child))
            out.push_back({label->getString(), game_test::screenRect(label), label->getFontName()});
        collectTexts(child, out);
    }
}
std::vector<ShownText> shownTexts(const DialogLayer& dialogs) {
    std::vector<ShownText> out;
    collectTexts(&dialogs, out);
    return out;
}
std::vector<std::string> textsOnScreen(const DialogLayer& dialogs) {
    std::vector<std::string> texts;
    for (const ShownText& t : shownTexts(dialogs)) texts.push_back(t.text);
    return texts;
}

Vec2 centre(const engine::Rect& r) {
    return {r.midX(), r.midY()};
}

// Public, so that a table's actions can use it.
class DialogLayerTest : public ::testing::Test {
public:
    void SetUp() override {
        dialogs_ = DialogLayer::create();
        dialogs_->install();
        scene_ = engine::Scene::create();
        page_ = TouchLog::create();
        scene_->addChild(page_.get());
    }
    void TearDown() override {
        dialogs_->uninstall();
        MessageBox::closePending();
        drain();
    }
    static void drain() { engine::TaskQueue::mainThread().runPending(); }
    MessageBox::Answer record() {
        return [this](bool yes) { answers_.push_back(yes); };
    }
    void tap(Vec2 p) { driver_.tap(p); }
    Vec2 button(size_t i) const { return centre(dialogs_->buttonRects().at(i)); }

    testing_support::HeadlessDriver driver_;
    RefPtr<DialogLayer> dialogs_;
    RefPtr<engine::Scene> scene_;
    RefPtr<TouchLog> page_;
    std::vector<bool> answers_;
};

// A box asked before the first frame (as the configuration's promotion can be) lets the scene
// draw a frame of its own first; then it alone hears the touches until it is answered.
TEST_F(DialogLayerTest, ABoxWaitsForTheFirstFrameThenTakesEveryTouchUntilAnswered) {
    MessageBox::ask("More games", "Try our other game?", "Yes", "No", record());
    driver_.run(scene_.get());
    EXPECT_FALSE(dialogs_->isShowing()) << "over the scene's first frame";
    driver_.step();
    ASSERT_TRUE(dialogs_->isShowing());
    EXPECT_EQ(textsOnScreen(*dialogs_),
              (std::vector<std::string>{"More games", "Try our other game?", "Yes", "No"}));

    tap({20, 20});  // beside the panel
    driver_.step();
    EXPECT_TRUE(page_->heard.empty()) << "a touch reached the page behind the box";
    EXPECT_TRUE(dialogs_->isShowing());

    tap(button(0));
    drain();
    EXPECT_EQ(answers_, std::vector<bool>{true});
    EXPECT_TRUE(page_->heard.empty());
    driver_.step();
    EXPECT_FALSE(dialogs_->isShowing());
    tap({20, 20});
    EXPECT_EQ(page_->heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DialogLayerTest, ButtonsAndKeysAnswerAsThePlayerExpects) {
    struct Case {
        const char* name;
        bool question;
        std::function<void(DialogLayerTest&)> act;
        std::optional<bool> answer;  // nullopt: the box stays open
    };
    const Case cases[] = {
        {"tap on the first button", true, [](DialogLayerTest& t) { t.tap(t.button(0)); }, true},
        {"tap on the last button", true, [](DialogLayerTest& t) { t.tap(t.button(1)); }, false},
        {"Return", true,
         [](DialogLayerTest& t) { EXPECT_TRUE(t.dialogs_->keyPressed(DialogLayer::Key::Return)); },
         true},
        {"Escape", true,
         [](DialogLayerTest& t) { EXPECT_TRUE(t.dialogs_->keyPressed(DialogLayer::Key::Escape)); },
         false},
        {"pressed on a button, let go beside it", true,
         [](DialogLayerTest& t) {
             t.driver_.touchDown(0, t.button(0));
             t.driver_.touchMove(0, {20, 20});
             t.driver_.touchUp(0, {20, 20});
         },
         std::nullopt},
        {"pressed beside, let go on a button", true,
         [](DialogLayerTest& t) {
             t.driver_.touchDown(0, {20, 20});
             t.driver_.touchUp(0, t.button(1));
         },
         std::nullopt},
        {"Escape on a message", false,
         [](DialogLayerTest& t) { EXPECT_TRUE(t.dialogs_->keyPressed(DialogLayer::Key::Escape)); },
         true},
    };
    driver_.run(scene_.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.clear();
        bool closed = false;
        if (c.question) {
            MessageBox::ask("", "Buy 5,000 coins for $4.99?", "Buy", "Cancel", record());
        } else {
            MessageBox::show("", "Thank you.");
        }
        MessageBox::whenClosed([&] { closed = true; });
        driver_.step();
        ASSERT_TRUE(dialogs_->isShowing());
        ASSERT_EQ(dialogs_->buttonRects().size(), c.question ? 2u : 1u);
        c.act(*this);
        drain();
        EXPECT_EQ(closed, c.answer.has_value());
        if (c.question) {
            EXPECT_EQ(answers_, c.answer ? std::vector<bool>{*c.answer} : std::vector<bool>{});
        }
        MessageBox::closePending();
        drain();
        driver_.step();
        EXPECT_FALSE(dialogs_->isShowing());
    }
    EXPECT_FALSE(dialogs_->keyPressed(DialogLayer::Key::Return)) << "no box: the key goes on";
    EXPECT_TRUE(page_->heard.empty());
}

// Boxes opened together show one after another in order, and the game's frames and actions
// go on under them.
TEST_F(DialogLayerTest, QueuedBoxesShowInTurnWhileTheGameRuns) {
    engine::Node* spinner = engine::Node::create();
    scene_->addChild(spinner);
    driver_.run(scene_.get());
    spinner->runAction(engine::RotateBy::create(1.f, 360));
    MessageBox::show("", "Thank you.");
    MessageBox::ask("", "Leave the game?", "Yes", "No", record());
    MessageBox::show("", "Purchase failed, Please try later.");
    const std::vector<std::vector<std::string>> expected = {
        {"Thank you.", "OK"},
        {"Leave the game?", "Yes", "No"},
        {"Purchase failed, Please try later.", "OK"},
    };
    for (const auto& texts : expected) {
        const float before = spinner->getRotation();
        driver_.step(3);
        EXPECT_EQ(textsOnScreen(*dialogs_), texts);
        EXPECT_NE(spinner->getRotation(), before) << "the actions stood still under the box";
        tap(button(0));
    }
    driver_.step();
    EXPECT_FALSE(dialogs_->isShowing());
    drain();
    EXPECT_EQ(answers_, std::vector<bool>{true});
}

// A finger that is down on the page when a box opens is taken from the page: its end must not
// press the button it started on (a tap on SHOP behind the share box opened the shop).
TEST_F(DialogLayerTest, ATouchUnderWayWhenABoxOpensIsCancelledForThePage) {
    driver_.run(scene_.get());
    driver_.touchDown(3, {100, 100});
    MessageBox::show("Share", "Your picture is saved.");
    driver_.step();
    driver_.touchUp(3, {100, 100});
    EXPECT_EQ(page_->heard, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_TRUE(dialogs_->isShowing());
}

// A long text, and one without spaces (a file name), wrap inside the panel, and the box stays
// inside the screen.
TEST_F(DialogLayerTest, LongTextsWrapInsideThePanelOnTheScreen) {
    std::string sentence;
    for (int i = 0; i < 40; ++i) sentence += "coins and prizes ";
    const std::string path = "/home/player/.local/share/tarvolo/" + std::string(120, 'x') + ".png";
    driver_.run(scene_.get());
    const engine::Rect screen = game_test::visibleRect();
    for (const std::string& text : {sentence, path}) {
        SCOPED_TRACE(text);
        MessageBox::show("Share", text);
        driver_.step();
        ASSERT_TRUE(dialogs_->isShowing());
        for (const ShownText& t : shownTexts(*dialogs_)) {
            EXPECT_LE(t.rect.size.width, 680 - 2 * 40 + 1) << t.text;
            EXPECT_TRUE(game_test::inside(t.rect, screen)) << t.text;
        }
        for (const engine::Rect& r : dialogs_->buttonRects())
            EXPECT_TRUE(game_test::inside(r, screen));
        MessageBox::closePending();
        driver_.step();
    }
}

// The library's reports of misuse are Chinese: their box is drawn in a face that has every
// character, not as empty boxes.
TEST_F(DialogLayerTest, ChineseTextsAreDrawnInAFaceThatHasThem) {
    driver_.run(scene_.get());
    // "出错" (error), "找不到图片 p1-01.png" (picture not found)
    MessageBox::show("\xe5\x87\xba\xe9\x94\x99",
                     "\xe6\x89\xbe\xe4\xb8\x8d\xe5\x88\xb0\xe5\x9b\xbe\xe7\x89\x87 p1-01.png");
    driver_.step();
    const std::vector<ShownText> texts = shownTexts(*dialogs_);
    ASSERT_EQ(texts.size(), 3u);
    for (const ShownText& t : texts) {
        EXPECT_TRUE(engine::FontRasterizer::covers(t.text, t.font)) << t.text << " in " << t.font;
    }
}

// The player's taps on a box are recorded as touches and its close as an answer; the replay
// draws the box, lets it take the same touches and closes it from the log, so the page behind
// hears exactly what it heard in the session.
TEST(DialogLayerSession, ARecordedSessionWithBoxesReplaysTheSame) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "s.log";
    engine::SessionLog& log = engine::SessionLog::instance();
    auto play = [&](bool replaying) {
        engine::SettingsStore::instance().open(dir.path() / (replaying ? "r" : "s") /
                                               "settings.txt");
        std::string error;
        if (replaying) {
            EXPECT_TRUE(log.replay(file, &error)) << error;
            EXPECT_TRUE(log.dialogsInFrame());
        } else {
            EXPECT_TRUE(log.record(file, {320, 192}, &error, true)) << error;
        }
        engine::HostOptions options;
        options.frameSize = {320, 192};
        options.dialogs = true;
        engine::EglHeadlessHost host;
        EXPECT_TRUE(host.open(options));
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            1280, 768, engine::ResolutionPolicy::NoBorder);
        engine::Scene* scene = engine::Scene::create();
        TouchLog* page = TouchLog::create();
        scene->addChild(page);
        Director::getInstance()->runWithScene(scene);
        host.step(2);
        MessageBox::show("", "Thank you.");
        host.step(2);
        engine::TouchDispatcher& touches = Director::getInstance()->getTouchDispatcher();
        const Vec2 ok = centre(host.dialogs()->buttonRects().at(0));
        if (!replaying) {
            touches.touchBegan(0, {20, 20});  // beside the box: swallowed
            touches.touchEnded(0, {20, 20});
            host.step();
            touches.touchBegan(0, ok);
            touches.touchEnded(0, ok);
            host.step();
            touches.touchBegan(0, {20, 20});  // the page's, now
            touches.touchEnded(0, {20, 20});
            host.step(2);
        } else {
            host.step(6);
            EXPECT_TRUE(log.finished());
            EXPECT_EQ(log.failure(), "");
        }
        EXPECT_FALSE(MessageBox::front());
        std::vector<std::string> heard = page->heard;
        log.stop();
        return heard;
    };
    const std::vector<std::string> recorded = play(false);
    EXPECT_EQ(recorded, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(play(true), recorded);
}

}  // namespace
