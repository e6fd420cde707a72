// The application object: launch, background and foreground, exit.
#include "AppDelegate.h"

#include <memory>
#include <string>

#include "PageData.h"
#include "PageScene.h"
#include "engine/director/Director.h"
#include "engine/host/ApplicationFactory.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "morvane_ad.h"
#include "morvane_log.h"
#include "morvane_plist.h"
#include "pages/PageBegin.h"

namespace engine {

std::unique_ptr<Application> createApplication() {
    return std::make_unique<AppDelegate>();
}

}  // namespace engine

AppDelegate::AppDelegate() {
    engine::SettingsStore::setKeptCopyWorth(PageData::keptCopyWorth);
}

AppDelegate::~AppDelegate() {
    engine::AudioEngine::instance().end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The host has set its view on the director before it calls here.
    engine::GLView* view = director->getOpenGLView();
    if (!view) return false;
    setDesignResolution(*view);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    // A settings file that could not be read may hold all of the player's progress: the game
    // does not start over it (nothing is written), it says why and ends once the box is
    // closed. An empty scene runs meanwhile, no page: the frames go on so that the box is drawn.
    const engine::SettingsStore& settings = engine::SettingsStore::instance();
    if (!settings.readFailure().empty()) {
        const std::string text = "Your progress cannot be read: " + settings.readFailure() +
                                 ". The game ends and leaves the file as it is.";
        // On the terminal too: a headless run, or a host that draws no box, shows nothing else.
        engine::logWrite(engine::LogPriority::Error, "AppDelegate", text);
        zq_msg_utf8("", "%s", text.c_str());
        director->runWithScene(engine::Scene::create());
        __zq_end_program();
        exitStatus_ = 1;
        return true;
    }
    // The first use creates the record and loads it (or a fresh one), and this writes it back.
    PageData::save();
    zq_disable_FrameNameToPlist_check();
    director->runWithScene(buildPageScene(&PageBegin::__scene1));
    return true;
}

void AppDelegate::setDesignResolution(engine::GLView& view) {
    view.setDesignResolutionSize(1280, 768, engine::ResolutionPolicy::NoBorder);
    view.setMinVisibleSize({1024, 720});
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
    __doMyBGEvent();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::instance().resumeBackgroundMusic();
    __doMyFGEvent();
}
