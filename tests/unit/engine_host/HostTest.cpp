// The two hosts: the same scene gives the same picture in the SDL window (SDL's offscreen
// driver) and in the EGL pbuffer; the window re-applies the design policy on a resize and
// turns mouse and finger events into touches; run() drives an application and writes the
// screenshot; the window brings real dialogs and sound, and closing either host answers
// whatever is still owed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/TaskQueue.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/host/SdlWindowHost.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "support/SceneFixture.h"

namespace render_test {
namespace {

using engine::Director;
using engine::HostOptions;
using engine::Scene;

// A window host that runs without a display server or a sound card.
class OffscreenWindowHost : public engine::SdlWindowHost {
public:
    // SDL looks at the driver hints when a subsystem is initialised, so they have to be in place
    // before that happens. Tests construct the host first and call open() afterwards, and a driver
    // named in the environment takes precedence over both hints.
    OffscreenWindowHost() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
};

// Fills in only the frame size. Callers that need mute, dialogs, a frame limit or a screenshot set
// them on the returned copy before open().
HostOptions sized(float w, float h) {
    HostOptions o;
    o.frameSize = {w, h};
    return o;
}

class HostTest : public ::testing::Test {
protected:
    // The sheet and the font go into a directory of the test's own, and registering that directory
    // lets testScene() name them without a path. This has to happen before any scene is built.
    void SetUp() override {
        writeSheet(dir_.path());
        writeFont(dir_.path());
        engine::FileUtils::instance().addSearchPath(dir_.path().string() + "/");
    }
    // FileUtils is one instance for the whole process, so a path left in it would still be
    // searched by the tests that run after this one.
    void TearDown() override { engine::FileUtils::instance().clearSearchPaths(); }

    // Sheet sprites, rotated frames, bitmap and TrueType labels and a translucent colour layer.
    static Scene* testScene() {
        // The frames must be in the cache before the first sprite asks for one by name.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
        Scene* scene = Scene::create();
        scene->addChild(engine::LayerColor::create({20, 40, 80, 255}));
        const char* frames[] = {"red.png", "turned.png", "trim.png", "white.png"};
        for (int i = 0; i < 12; ++i) {
            // Four columns of three rows, each column showing one frame at three angles. For i = 5
            // that is turned.png in column 1, row 1: position (48, 50), rotated by 75 degrees.
            auto* s = engine::Sprite::createWithSpriteFrameName(frames[i % 4]);
            s->setPosition(20.f + static_cast<float>(i % 4) * 28,
                           20.f + static_cast<float>(i / 4) * 30);
            s->setRotation(static_cast<float>(i) * 15);
            scene->addChild(s);
        }
        auto* label = engine::Label::create("ABBA", "font.fnt");
        label->setColor({255, 200, 0});
        label->setPosition(64, 110);
        scene->addChild(label);
        auto* text = engine::LabelTTF::create("Tarvolo", "DejaVu Sans", 18);
        text->setPosition(64, 92);
        text->setColor({120, 255, 160});
        scene->addChild(text);
        // Added last, so it lies over everything else in the design's lower left quarter. The
        // resize test relies on its right edge at x = 64 being visible as a step in brightness.
        scene->addChild(engine::LayerColor::create({255, 255, 255, 60}, 64, 64));
        return scene;
    }

    testing_support::TempDir dir_;
};

TEST_F(HostTest, TheSameSceneGivesTheSamePictureInBothHosts) {
    // Declared outside both blocks because each picture is compared after the host that drew it is
    // gone. The hosts live one after the other, as both drive the same Director instance.
    engine::RefPtr<engine::Image> headless, window;
    {
        engine::EglHeadlessHost host;
        ASSERT_TRUE(host.open(sized(128, 128)));
        Director::getInstance()->runWithScene(testScene());
        host.step(3);
        headless = host.captureFrame();
        host.saveScreenshot((testing_support::outputDir() / "host-headless.png").string());
    }
    {
        OffscreenWindowHost host;
        ASSERT_TRUE(host.open(sized(128, 128)));
        Director::getInstance()->runWithScene(testScene());
        host.step(3);
        // Taken after the same three steps as the headless picture and before the block ends,
        // while the host and its context still exist.
        window = host.captureFrame();
        host.saveScreenshot((testing_support::outputDir() / "host-window.png").string());
    }
    ASSERT_TRUE(headless && window);
    ASSERT_EQ(headless->width(), window->width());
    ASSERT_EQ(headless->height(), window->height());
    // The loop indexes both buffers by the length of the first, which is why equal width and
    // height are asserted before it. Counting the differing bytes makes a failure tell a stray
    // pixel from a wholly different picture.
    size_t differing = 0;
    for (size_t i = 0; i < headless->dataSize(); ++i)
        differing += headless->data()[i] != window->data()[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(HostTest, AResizedWindowReappliesTheDesignPolicy) {
    OffscreenWindowHost host;
    ASSERT_TRUE(host.open(sized(128, 128)));
    // At this point frame and design are both 128 × 128, so the scale is 1 and nothing is cut. The
    // test sets the policy only this once; after the resize the host has to apply it again by
    // itself.
    host.getView().setDesignResolutionSize(128, 128, engine::ResolutionPolicy::NoBorder);
    Director::getInstance()->runWithScene(testScene());
    host.step();
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), engine::Size(128, 128));
    // Only SDL is told of the new size. The view learns of it while the host steps, so the checks
    // below would still see the old frame without the steps in between.
    SDL_SetWindowSize(host.window(), 256, 128);
    host.step(2);
    EXPECT_EQ(host.getView().getFrameSize(), engine::Size(256, 128));
    // No border: scale 2 covers the width, the design's top and bottom quarters are cut.
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), engine::Size(128, 64));
    auto frame = host.captureFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 256);
    // The design's centre (64, 64) is the frame's centre; its colour layer corner (64, 64)
    // of the translucent overlay lands at pixel (128, 64).
    const auto inside = frame->pixelAt(120, 70);   // under the overlay
    // Both samples are in row 70 from the top, which is 57.5 pixels above the bottom. With 64
    // pixels cut below and scale 2 that is design y = (57.5 + 64) / 2 = 60.75, just under the
    // overlay's top edge. Columns 120 and 136 are design x 60 and 68, either side of its right
    // edge at 64.
    const auto outside = frame->pixelAt(136, 70);  // right of it
    // The overlay is translucent white, so it lifts red and blue alike. The byte channels are
    // promoted to int before adding, so the sums cannot wrap.
    EXPECT_GT(inside.b + inside.r, outside.b + outside.r);
}

TEST_F(HostTest, TheStatisticsSwitchShowsFrameFiguresInTheWindowTitle) {
    OffscreenWindowHost host;
    ASSERT_TRUE(host.open(sized(64, 64)));
    Director::getInstance()->runWithScene(testScene());
    host.step();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(host.window())), "Tarvolo");
    // The switch alone does not touch the title; the host brings it up to date in a step, so each
    // change is followed by one before the title is read.
    Director::getInstance()->setDisplayStats(true);
    host.step();
    // The figures vary with the scene, so only the fixed words are looked for.
    EXPECT_NE(std::string(SDL_GetWindowTitle(host.window())).find("draw calls"), std::string::npos);
    Director::getInstance()->setDisplayStats(false);
    host.step();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(host.window())), "Tarvolo");
}

TEST_F(HostTest, MouseAndFingersBecomeTouchesAtDesignPoints) {
    OffscreenWindowHost host;
    ASSERT_TRUE(host.open(sized(256, 256)));
    // A 256 pixel window over a 128 point design gives a scale of 2 on both axes. The 16 point
    // button at the centre therefore covers design points 56 to 72, or window pixels 112 to 144.
    host.getView().setDesignResolutionSize(128, 128, engine::ResolutionPolicy::ExactFit);
    Scene* scene = testScene();
    int clicks = 0;
    auto* item =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("red.png"),
                                       nullptr, nullptr, [&](engine::Ref*) { ++clicks; });
    auto* menu = engine::Menu::createWithItem(item);  // at the design centre, 16 × 16
    scene->addChild(menu, 5);
    Director::getInstance()->runWithScene(scene);
    host.step();

    // SDL copies the event into its queue, so a pointer to the lambda's own parameter is enough,
    // and the caller may go on changing its event afterwards. Nothing is handled until the next
    // host.step().
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Window rows run downwards and design points upwards, so y is (256 - 129) / 2 = 63.5 while x
    // is simply 130 / 2 = 65. Using two different values would reveal swapped axes or a missing
    // flip.
    down.button.x = 130;  // window pixels: design (65, 63.5)
    down.button.y = 129;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(down);
    push(up);
    host.step();
    EXPECT_EQ(clicks, 1);

    // Design x becomes 5, well left of the button's edge at 56, while y stays on the button. Both
    // events move, so neither the press nor the release may hit it.
    down.button.x = 10;  // far from the button
    up.button.x = 10;
    push(down);
    push(up);
    host.step();
    EXPECT_EQ(clicks, 1);

    // SDL gives finger positions as fractions of the window instead of pixels, so (0.5, 0.5) is
    // the centre whatever the window's size. The release keeps the same finger id, which ties it
    // to its press.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    push(finger);
    finger.type = SDL_FINGERUP;
    push(finger);
    host.step();
    EXPECT_EQ(clicks, 2);
}

// Counts the back key while it is on stage.
class BackKeyLayer : public engine::Layer {
public:
    // The autorelease pool takes over the reference that new created, so the layer has to be added
    // to a scene before the pool is drained. The caller's pointer does not keep it alive.
    static BackKeyLayer* create() {
        auto* layer = new BackKeyLayer();
        layer->init();
        layer->autorelease();
        layer->setKeypadEnabled(true);
        return layer;
    }
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

TEST_F(HostTest, ReturnAndEscapeAnswerTheBoxAndEscapeIsTheBackKeyWithoutOne) {
    using engine::MessageBox;
    struct Case {
        const char* name;
        bool question;  // a question is open when the key comes
        SDL_Keycode key;
        // SDL sets this on the key-down events that a held key goes on producing.
        bool repeat;
        // What the callback should have received, in order; empty means that the box was still
        // unanswered when checked.
        std::vector<bool> answers;
        int backs;
    };
    const Case cases[] = {
        {"Return takes the first button", true, SDLK_RETURN, false, {true}, 0},
        {"Escape takes the last", true, SDLK_ESCAPE, false, {false}, 0},
        {"a held Return answers nothing", true, SDLK_RETURN, true, {}, 0},
        {"Escape with no box is the back key", false, SDLK_ESCAPE, false, {}, 1},
        {"Return with no box does nothing", false, SDLK_RETURN, false, {}, 0},
    };
    // Each row has a host of its own, because the held Return leaves its box open and that box
    // must not meet the next row's key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outlives the host, whose close answers a question still open.
        std::vector<bool> answers;
        OffscreenWindowHost host;
        HostOptions options = sized(64, 64);
        options.dialogs = true;
        ASSERT_TRUE(host.open(options));
        Scene* scene = Scene::create();
        BackKeyLayer* layer = BackKeyLayer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        if (c.question)
            MessageBox::ask("", "Leave?", "Yes", "No", [&](bool yes) { answers.push_back(yes); });
        // These steps put the scene on stage and the question on screen before the key arrives.
        // The two after the key give the answer time to reach the callback.
        host.step(2);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.key;
        key.key.repeat = c.repeat ? 1 : 0;
        SDL_PushEvent(&key);
        host.step(2);
        EXPECT_EQ(answers, c.answers);
        // In the Escape row with a question open this expects 0: the box uses up the key, and the
        // layer below must not take it as the back key as well.
        EXPECT_EQ(layer->backs, c.backs);
    }
}

// The first scene is passed as a function because it can only be built once the host is open and
// launching. An empty function stands for an application that fails to launch.
class TestApp : public engine::Application {
public:
    explicit TestApp(std::function<Scene*()> firstScene) : firstScene_(std::move(firstScene)) {}
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        // The design size is set before the scene is built, so that the scene is laid out and run
        // under the final resolution.
        d->getOpenGLView()->setDesignResolutionSize(128, 128, engine::ResolutionPolicy::ShowAll);
        if (!firstScene_) return false;
        d->runWithScene(firstScene_());
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;

private:
    std::function<Scene*()> firstScene_;
};

TEST_F(HostTest, RunDrivesTheApplicationForItsFramesAndWritesTheScreenshot) {
    const std::string shot = (dir_.path() / "shot.png").string();
    HostOptions options = sized(256, 128);
    options.maxFrames = 5;
    options.screenshotPath = shot;
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<engine::Host> host;
        if (kind == 0)
            host = std::make_unique<engine::EglHeadlessHost>();
        else
            host = std::make_unique<OffscreenWindowHost>();
        SCOPED_TRACE(kind == 0 ? "headless" : "window");
        // Both passes write to the same path. Without the removal, the headless host's picture
        // could make the window's pass succeed even if that one wrote nothing.
        std::filesystem::remove(shot);
        ASSERT_TRUE(host->open(options));
        TestApp app([] { return testScene(); });
        EXPECT_EQ(host->run(app), 0);
        EXPECT_EQ(Director::getInstance()->getTotalFrames() > 0, true);
        engine::RefPtr<engine::Image> image(new engine::Image);
        // The new image already carries one reference and the RefPtr adds its own. Dropping the
        // first leaves the RefPtr as the only owner, so the image goes when the pass ends.
        image->release();
        ASSERT_TRUE(image->initWithPngFile(shot));
        EXPECT_EQ(image->width(), 256);
        EXPECT_EQ(image->height(), 128);
        // Show all: the 128 × 128 design is centred with bars left and right.
        EXPECT_EQ(image->pixelAt(10, 64).b, 0);
        // The smaller ratio wins: 256 / 128 = 2 and 128 / 128 = 1 give scale 1, so the design
        // covers columns 64 to 191 and column 10 lies in the left bar. The scene's background has
        // blue 80, which sets it apart from a black bar.
        EXPECT_GT(image->pixelAt(128, 64).b, 0);
    }
}

TEST_F(HostTest, AnApplicationThatFailsToLaunchStopsTheHost) {
    engine::EglHeadlessHost host;
    ASSERT_TRUE(host.open(sized(64, 64)));
    // The null pointer becomes an empty std::function, so applicationDidFinishLaunching() returns
    // false and run() has to report that with a non-zero result.
    TestApp app(nullptr);
    EXPECT_NE(host.run(app), 0);
}

TEST_F(HostTest, MinimisingTheWindowSendsTheAppToTheBackgroundAndRestoringBringsItBack) {
    OffscreenWindowHost host;
    ASSERT_TRUE(host.open(sized(64, 64)));
    TestApp app([] { return testScene(); });
    // run() would keep control until it ended. Attaching and launching the application by hand
    // lets the test step the host itself and look at the counters between events.
    host.setApplication(&app);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Only the event is made up; the window itself is not minimised. It carries the real window's
    // id, as an event from SDL would.
    auto windowEvent = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = SDL_GetWindowID(host.window());
        SDL_PushEvent(&e);
    };
    // Sent twice before one step: a repeated minimise must not send an application to the
    // background that is already there.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    host.step();
    EXPECT_EQ(app.backgrounds, 1);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    host.step();
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(app.backgrounds, 1);
}

TEST_F(HostTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    HostOptions options = sized(64, 64);
    options.maxFrames = 2;
    // The parent folder does not exist, so the file cannot be created. The frames themselves run
    // normally, and the failed write alone has to turn run()'s result into an error.
    options.screenshotPath = (dir_.path() / "no-such-folder" / "shot.png").string();
    engine::LogCapture log;
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "headless" : "window");
        std::unique_ptr<engine::Host> host;
        if (kind == 0)
            host = std::make_unique<engine::EglHeadlessHost>();
        else
            host = std::make_unique<OffscreenWindowHost>();
        ASSERT_TRUE(host->open(options));
        TestApp app([] { return testScene(); });
        EXPECT_NE(host->run(app), 0);
    }
}

// A loopback listener that never accepts: the kernel completes the handshake, takes the
// request, and no answer ever comes.
class SilentServer {
public:
    SilentServer() {
        // The address is zeroed, so bind() gets port 0 and the kernel picks a free one.
        // getsockname() then reads the chosen port back for the URL, which keeps tests running
        // side by side from colliding.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    }
    ~SilentServer() { ::close(fd_); }
    const std::string& url() const { return url_; }

private:
    int fd_ = -1;
    std::string url_;
};

TEST_F(HostTest, EachHostWiresDialogsAndSoundAndAnswersWhatIsOwedAtClose) {
    using engine::AudioEngine;
    using engine::MessageBox;
    struct Case {
        const char* name;
        bool window;
        bool mute;
        bool presenter;  // message boxes and questions are drawn in the frame
        bool mixer;      // sound goes to SDL2_mixer
    };
    const Case cases[] = {
        {"window", true, false, true, true},
        {"muted window", true, true, true, false},
        {"headless", false, false, false, false},
        {"headless with dialogs", false, false, true, false},
    };
    // Declared outside the loop so that it outlives each host. Were it closed earlier, the pending
    // request could fail by itself instead of being cancelled by the host.
    SilentServer silent;
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both callbacks hold references to these vectors and are called while the host is being
        // destroyed, so the vectors have to live outside the host's block.
        std::vector<engine::HttpResponse> owed;
        std::vector<bool> question;
        {
            std::unique_ptr<engine::HostBase> host;
            if (c.window)
                host = std::make_unique<OffscreenWindowHost>();
            else
                host = std::make_unique<engine::EglHeadlessHost>();
            HostOptions options = sized(64, 64);
            options.mute = c.mute;
            options.dialogs = c.presenter;
            ASSERT_TRUE(host->open(options));
            EXPECT_EQ(MessageBox::hasPresenter(), c.presenter);
            EXPECT_EQ(host->dialogs() != nullptr, c.presenter);
            EXPECT_EQ(AudioEngine::instance().isUsingSdlMixer(), c.mixer);

            engine::HttpRequest request;
            request.url = silent.url();
            engine::HttpClient::instance().post(
                request, [&](const engine::HttpResponse& r) { owed.push_back(r); });
            MessageBox::ask("", "Leave?", "Yes", "No", [&](bool yes) { question.push_back(yes); });
            Director::getInstance()->runWithScene(Scene::create());
            // Nobody answers the request and no key is sent, so both callbacks must still be
            // waiting after these frames. That includes the headless row without dialogs, where
            // nothing shows the question.
            host->step(3);
            EXPECT_TRUE(owed.empty());
            EXPECT_TRUE(question.empty());
            if (c.presenter) {
                EXPECT_TRUE(host->dialogs()->isShowing());
            }
        }
        // An assertion, because the next line reads the first element. Destroying the host has to
        // finish the request with an error and answer the question with false, the same as
        // choosing No.
        ASSERT_EQ(owed.size(), 1u);
        EXPECT_EQ(owed[0].error, "cancelled");
        EXPECT_EQ(question, std::vector<bool>{false});
        // These are shared by the whole process. A presenter, overlay or mixer left behind would
        // point into a closed host and would also upset the next row's checks.
        EXPECT_FALSE(MessageBox::hasPresenter());
        EXPECT_EQ(Director::getInstance()->getOverlay(), nullptr);
        EXPECT_FALSE(AudioEngine::instance().isUsingSdlMixer());
        // Everything was delivered by the close itself, once.
        EXPECT_EQ(engine::TaskQueue::mainThread().runPending(), 0u);
        EXPECT_EQ(owed.size(), 1u);
    }
}

TEST_F(HostTest, HostsThatCannotOpenSayNo) {
    engine::EglHeadlessHost host;
    engine::LogCapture log;
    EXPECT_FALSE(host.open(sized(0, 10)));
    EXPECT_FALSE(host.isOpen());
    // This application would launch, so the non-zero result can only come from the host not being
    // open.
    TestApp app([] { return Scene::create(); });
    EXPECT_NE(host.run(app), 0);
}

}  // namespace
}  // namespace render_test
