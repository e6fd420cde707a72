// The application object: launch, background and foreground, exit.
#include "AppDelegate.h"

#include <memory>

#include "PageData.h"
#include "PageScene.h"
#include "engine/director/Director.h"
#include "engine/host/ApplicationFactory.h"
#include "engine/services/AudioEngine.h"
#include "morvane_ad.h"
#include "morvane_plist.h"
#include "pages/PageBegin.h"

namespace engine {

std::unique_ptr<Application> createApplication() {
    return std::make_unique<AppDelegate>();
}

}  // namespace engine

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
