// Launch: the record before the first scene, the title's timeline, background and foreground.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "PageBegin.h"
#include "PageMain.h"
#include "ZqSprite.h"
#include "engine/director/DialogLayer.h"
#include "engine/scene/TransitionScene.h"
#include "engine/services/FileUtils.h"
#include "morvane_layout.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using StartupTest = GameTest;

TEST_F(StartupTest, FreshStartSavesTheDefaultRecordBeforeTheFirstScene) {
    // The fixture must start with nothing stored, or the checks below could pass on an older
    // record.
    ASSERT_FALSE(savedOnDisk());
    ASSERT_TRUE(launch());
    // runWithScene takes effect at the next frame: nothing has been drawn yet.
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    // The record is already on disk while the frame count is still 0, so a game stopped before its
    // first picture has a valid record.
    ASSERT_TRUE(savedOnDisk());
    const GameStateRecord r = saved();
    EXPECT_EQ(r.coins, 1000);
    EXPECT_EQ(r.cityOpen[1], 1);
    EXPECT_EQ(r.cityOpen[2], 0);
    EXPECT_EQ(r.currentCity, 1);
    // A fresh record asks for a car move, which gives a new player the hop to city 1 on the first
    // visit to the main page.
    EXPECT_EQ(r.carMovePending, 1);
    EXPECT_EQ(r.bonusStartTime, kStart);
    step();
    EXPECT_EQ(runningName(), "PageBegin");
}

TEST_F(StartupTest, StoredRecordIsLoadedAndWrittenBack) {
    // This is a copy, so the changed values reach the launch only through the store and not
    // through the live record.
    GameStateRecord r = *record();
    r.coins = 4321;
    r.cityOpen[2] = 1;
    store(r);
    // Another run: the singleton of this one goes, the stored record stays.
    director()->getTouchDispatcher().teardown();
    // Opening the settings again makes the launch work from what the file holds.
    ASSERT_TRUE(engine::SettingsStore::instance().open(settingsFile()));
    ASSERT_TRUE(launch());
    EXPECT_EQ(record()->coins, 4321);
    // The launch writes the record back after loading it, and the stored values have to survive
    // that.
    EXPECT_EQ(saved().coins, 4321);
    EXPECT_EQ(saved().cityOpen[2], 1);
}

// A settings file the game cannot read may hold all of the progress: the launch tells the
// player which file and why, runs no page and ends the game with status 1, writing nothing.
TEST_F(StartupTest, ASettingsFileThatCannotBeReadEndsTheGameWithoutWriting) {
    struct Case {
        const char* name;
        bool folder;  // a folder in the file's place; else the read fails with EACCES
        const char* reason;
    };
    const Case cases[] = {{"a folder", true, "folder"},
                          {"no permission", false, std::strerror(EACCES)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SettingsStore& settings = engine::SettingsStore::instance();
        std::filesystem::remove_all(settingsFile());
        if (c.folder) {
            std::filesystem::create_directory(settingsFile());
        } else {
            std::ofstream(settingsFile()) << "progress";
            settings.setReader([](const std::filesystem::path&, std::string&, std::string& why) {
                why = std::strerror(EACCES);
                return engine::SettingsStore::ReadStatus::Failed;
            });
        }
        EXPECT_FALSE(settings.open(settingsFile()));
        settings.setReader({});
        engine::MessageBox::clearShown();
        ASSERT_TRUE(launch());
        step();
        EXPECT_TRUE(director()->isEnded());
        EXPECT_EQ(app_.exitStatus(), 1);
        EXPECT_EQ(runningName(), "");
        ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
        const std::string text = engine::MessageBox::shown()[0].text;
        EXPECT_NE(text.find("Your progress cannot be read: " + settingsFile().string()),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(std::filesystem::is_directory(settingsFile()), c.folder);
        EXPECT_FALSE(std::filesystem::exists(settingsFile().parent_path() / LedgerFile::kFileName));
        if (!c.folder) {
            std::ifstream in(settingsFile());
            std::string kept;
            std::getline(in, kept);
            EXPECT_EQ(kept, "progress");
        }
    }
}

// Where boxes are drawn in the frame, the player sees why the game cannot go on: frames run
// with the box on screen, and the game ends once the player has closed it.
class StartupWithDialogsTest : public GameTest {
public:
    StartupWithDialogsTest() { options_.dialogs = true; }
};

TEST_F(StartupWithDialogsTest, AnUnreadableSettingsFileIsShownUntilThePlayerClosesTheBox) {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    std::ofstream(settingsFile()) << "progress";
    settings.setReader([](const std::filesystem::path&, std::string&, std::string& why) {
        why = std::strerror(EIO);
        return engine::SettingsStore::ReadStatus::Failed;
    });
    EXPECT_FALSE(settings.open(settingsFile()));
    settings.setReader({});
    ASSERT_TRUE(launch());
    step(3);
    ASSERT_TRUE(host().dialogs()->isShowing());
    ASSERT_TRUE(engine::MessageBox::front());
    EXPECT_NE(engine::MessageBox::front()->text.find(std::strerror(EIO)), std::string::npos);
    EXPECT_FALSE(director()->isEnded()) << "ended before the player saw why";
    EXPECT_TRUE(host().dialogs()->keyPressed(engine::DialogLayer::Key::Return));
    step();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(app_.exitStatus(), 1);
    EXPECT_FALSE(std::filesystem::exists(settingsFile().parent_path() / LedgerFile::kFileName));
}

TEST_F(StartupTest, LaunchSetsTheScreenUp) {
    ASSERT_TRUE(launch());
    const engine::GLView& view = host().getView();
    EXPECT_EQ(view.getDesignResolutionSize(), engine::Size(1280, 768));
    EXPECT_EQ(view.getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(view.getMinVisibleSize(), engine::Size(1024, 720));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director()->isDisplayStats());
    // The title page is the stack's root record.
    ASSERT_EQ(zq_get_scene_stack_name_array().size(), 1u);
    EXPECT_EQ(zq_get_scene_stack_name_array()[0], "PageBegin");
}

TEST_F(StartupTest, MainPageMovesInAfterTheTitleRunsItsCourse) {
    ASSERT_TRUE(launch());
    step();
    // Time is counted from the first frame: 2.45 s is just short of the change at 2.5 s, and the
    // next 0.1 s goes past it.
    advance(2.45);
    EXPECT_EQ(runningName(), "PageBegin");
    advance(0.1);
    // While the pages change, the running scene is the transition, and the main page is reached
    // through it as the incoming scene.
    auto* moving = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(moving, nullptr) << "the main page moves in from 2.5 s";
    auto* incoming = dynamic_cast<ZqScene*>(moving->getInScene());
    ASSERT_NE(incoming, nullptr);
    EXPECT_STREQ(incoming->getSceneName(), "PageMain");
    // At 2.95 s the half-second transition is still running and no page name is reported. The last
    // 0.1 s brings it to 3.05 s, when the main page runs by itself.
    advance(0.4);
    EXPECT_EQ(runningName(), "");
    advance(0.1);
    EXPECT_EQ(runningName(), "PageMain");
}

// A browser has only the title's resources at first: the title stays until the rest is in,
// and moves on at the next frame.
TEST_F(StartupTest, TheTitleWaitsForTheOtherPagesResources) {
    engine::FileUtils& files = engine::FileUtils::instance();
    files.expectLateResources();
    struct Arrive {
        ~Arrive() { engine::FileUtils::instance().resourcesArrived(); }
    } arriveAtTheEnd;
    ASSERT_TRUE(launch());
    step();
    advance(4);
    EXPECT_EQ(runningName(), "PageBegin");
    files.resourcesArrived();
    step();
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(director()->getRunningScene()), nullptr);
    advance(0.6);
    EXPECT_EQ(runningName(), "PageMain");
}

TEST_F(StartupTest, ComingBackResumesOnlyMusicThatWasPlaying) {
    ASSERT_TRUE(launch());
    step();
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    struct Case {
        const char* what;
        bool music;
    };
    for (const Case c : {Case{"no music", false}, Case{"music", true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from silence, so music left from the case before cannot decide the
        // result.
        audio.stopBackgroundMusic();
        if (c.music) audio.playBackgroundMusic("music/Slots_Underwater.wav", true);
        // The count is taken before the game goes to the background, so the three steps there must
        // leave it as it is, and the step after the return must raise it.
        const uint64_t frames = director()->getTotalFrames();
        app_.applicationDidEnterBackground();
        EXPECT_FALSE(director()->isAnimating());
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        step(3);
        EXPECT_EQ(director()->getTotalFrames(), frames) << "no frames in the background";
        app_.applicationWillEnterForeground();
        EXPECT_TRUE(director()->isAnimating());
        // Music that was not playing before must not start on return, so the expected state is the
        // case's own flag.
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.music);
        step();
        EXPECT_GT(director()->getTotalFrames(), frames);
    }
}

// The logo starts half its width left of the positioning rectangle, whatever the screen.
class TitleLogoTest : public GameTest, public testing::WithParamInterface<engine::Size> {
protected:
    // The parameter is the screen size, handed to the fixture before the engine is set up.
    TitleLogoTest() : GameTest(GetParam()) {}
};

TEST_P(TitleLogoTest, LogoFliesInFromLeftOfThePositionRect) {
    PageBegin* title = open<PageBegin>();
    ASSERT_NE(title, nullptr);
    // Children in order: background, light burst, logo.
    ASSERT_GE(title->getChildren().size(), 3u);
    engine::Node* logo = title->getChildren()[2];
    const engine::Vec2 place = zq_pos(zq_point_of("p1-03.png1"));
    // The page came on in this frame: its actions start at the next one.
    EXPECT_FLOAT_EQ(logo->getPositionX(), zq_pos_origin().x - logo->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(logo->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(logo->getPositionY(), place.y);
    // The flight takes half a second and changes only x and scale. The height is the final one
    // from the start.
    advance(0.5);
    EXPECT_FLOAT_EQ(logo->getPositionX(), place.x);
    EXPECT_FLOAT_EQ(logo->getScale(), 1.0f);
}

// The design size is 1280x768 and NoBorder fills the screen by cropping. A 1024x768 screen keeps
// scale 1 and loses 128 units on each side, while 1136x640 is scaled by 0.8875 and loses height
// instead.
INSTANTIATE_TEST_SUITE_P(Screens, TitleLogoTest,
                         testing::Values(engine::Size(1280, 768), engine::Size(1024, 768),
                                         engine::Size(1136, 640)));

}  // namespace
}  // namespace game_test
