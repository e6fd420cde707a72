// The game booted headless: a real GL context (EGL pbuffer), the generated resources, a
// settings file of the test's own, a fixed wall clock, an empty scene stack and the random
// generator of a new process. Tests launch the application object as a host does, or open a
// page directly; they step fixed 1/60 s frames, touch nodes where they stand on screen, and
// read the record in memory and as saved.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "LedgerFile.h"
#include "PageData.h"
#include "PageScene.h"
#include "ZqScene.h"
#include "engine/director/Director.h"
#include "engine/host/EglHeadlessHost.h"
#include "engine/scene/Node.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "morvane_plist.h"
#include "morvane_random.h"
#include "morvane_scene.h"
#include "support/TestPaths.h"

// Failures show an entry as its ledger line.
inline void PrintTo(const LedgerEntry& e, std::ostream* os) {
    *os << formatLedgerEntry(e);
}

namespace game_test {

// The wall clock every test starts at, in whole seconds.
inline constexpr int kStart = 1'700'000'000;

inline GameStateRecord* record() {
    return PageData::shareData();
}

// Public, so that the helpers of a test file can use it too.
class GameTest : public ::testing::Test {
public:
    explicit GameTest(engine::Size frame = {1280, 768}) { options_.frameSize = frame; }

    void SetUp() override {
        engine::Clock::setTime({kStart, 0});
        engine::FileUtils::instance().setWritablePath(dir_.path().string() + "/");
        ASSERT_TRUE(engine::SettingsStore::instance().open(settingsFile()));
        __zq_scene_stack_clear();
        engine::MessageBox::clearShown();
        engine::AudioEngine::instance().clearCalls();
        // The generator as a new process has it: draws made before a page reseeds it (the
        // main page's sparkles) are then those of a fresh start, which a replay reproduces.
        zq_generator() = ZqGenerator{};
        host_ = std::make_unique<engine::EglHeadlessHost>();
        ASSERT_TRUE(host_->open(options_));
    }

    void TearDown() override {
        host_.reset();  // ends the director: the exit hooks drop the record's singleton
        __zq_scene_stack_clear();
        engine::Clock::useSystemTime();
    }

    // What the host does once its view is up.
    bool launch() { return app_.applicationDidFinishLaunching(); }

    // The design resolution of the launch, then page P as the first scene, one frame drawn.
    template <class P>
    P* open() {
        AppDelegate::setDesignResolution(host_->getView());
        zq_disable_FrameNameToPlist_check();
        director()->runWithScene(buildPageScene(&P::__scene1));
        step();
        return running<P>();
    }
    // A new instance of page P replaces the running one, as a page change does.
    template <class P>
    P* reopen() {
        director()->replaceScene(buildPageScene(&P::__scene1));
        step();
        return running<P>();
    }
    // The running page, which must be a P (a test that finds another one fails there).
    template <class P>
    P* running() const {
        P* p = page<P>();
        if (!p) throw std::runtime_error("the running scene is not the expected page");
        return p;
    }
    // The running page as P, or null (another page, or a transition).
    template <class P>
    P* page() const {
        auto* scene = dynamic_cast<ZqScene*>(director()->getRunningScene());
        return scene ? dynamic_cast<P*>(scene->getSceneLayer()) : nullptr;
    }
    std::string runningName() const {
        auto* scene = dynamic_cast<ZqScene*>(director()->getRunningScene());
        return scene ? scene->getSceneName() : "";
    }

    void step(int frames = 1) { host_->step(frames); }
    void advance(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    // Frames and the wall clock move together, as they do in a running game. The frames are
    // not drawn: minutes of game time stay quick, and nothing of the game's logic depends on it.
    void advanceWithClock(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        director()->setRenderer(nullptr);
        for (int i = 0; i < frames; ++i) {
            // Three frames are exactly 50 ms.
            engine::Clock::advance(i % 3 == 2 ? 16'668 : 16'666);
            step();
        }
        director()->setRenderer(host_->renderer());
    }
    static void setClock(int seconds) { engine::Clock::setTime({seconds, 0}); }

    // Where a node stands on screen, in design points.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tap(const engine::Node* node, int id = 0) { tapAt(onScreen(node), id); }
    void tapAt(engine::Vec2 point, int id = 0) {
        engine::TouchDispatcher& touches = director()->getTouchDispatcher();
        touches.touchBegan(id, point);
        touches.touchEnded(id, point);
    }
    // A finger moved from `from` by `by` in steps of 10 points and lifted.
    void drag(engine::Vec2 from, engine::Vec2 by, int id = 0) {
        engine::TouchDispatcher& touches = director()->getTouchDispatcher();
        touches.touchBegan(id, from);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            touches.touchMoved(id, from + by * (static_cast<float>(i) / steps));
            step();
        }
        touches.touchEnded(id, from + by);
    }

    // The record as the settings file holds it now (a fresh read of the file).
    GameStateRecord saved() const {
        GameStateRecord r{};
        engine::SettingsStore file;
        if (!file.open(settingsFile())) return r;
        const std::string text = file.getString("data");
        std::vector<char> bytes(text.size());
        if (zq_base64_decode(bytes.data(), text.c_str()) == static_cast<int>(sizeof r))
            std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
    bool savedOnDisk() const {
        engine::SettingsStore file;
        return file.open(settingsFile()) && file.contains("data");
    }
    // Stores a record as an earlier run would have left it.
    static void store(const GameStateRecord& r) {
        zq_data_save("data", &r, sizeof r);
        engine::SettingsStore::instance().flush();
    }
    std::filesystem::path settingsFile() const { return dir_.path() / "settings.txt"; }
    // The coin ledger beside the settings file, past its first `skip` entries.
    std::vector<LedgerEntry> ledger(size_t skip = 0) const {
        std::vector<LedgerEntry> all = LedgerFile::readAll(dir_.path());
        all.erase(all.begin(), all.begin() + static_cast<long>(std::min(skip, all.size())));
        return all;
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    engine::EglHeadlessHost& host() { return *host_; }

    testing_support::TempDir dir_;
    AppDelegate app_;
    engine::HostOptions options_;
    std::unique_ptr<engine::EglHeadlessHost> host_;
};

}  // namespace game_test
