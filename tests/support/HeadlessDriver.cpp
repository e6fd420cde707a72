// The headless test driver.
#include "support/HeadlessDriver.h"

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/services/Clock.h"

namespace testing_support {

namespace {
// Runs scenes on the shared director by hand: the constructor attaches a view without a renderer
// and fixes the wall clock, then each step runs one main loop of kFrame. Touches go straight to
// the dispatcher between frames. Frames and wall clock advance separately, so a test that needs
// both must move both.
engine::Director& director() {
    return *engine::Director::getInstance();
}
}  // namespace

HeadlessDriver::HeadlessDriver(engine::Size design, engine::Size frame,
                               engine::ResolutionPolicy policy)
    : view_(frame) {
    view_.setDesignResolutionSize(design.width, design.height, policy);
    director().setOpenGLView(&view_);
    director().setRenderer(nullptr);
    director().startAnimation();
    director().resume();
    engine::Clock::setTime({1'700'000'000, 0});
}

// The last main loop runs after end() with the view still attached. The view is then detached
// because the director outlives view_ and would keep a dangling pointer.
HeadlessDriver::~HeadlessDriver() {
    director().end();
    director().mainLoop(kFrame);
    director().setOpenGLView(nullptr);
    engine::AutoreleasePool::instance().drain();
    engine::Clock::useSystemTime();
}

void HeadlessDriver::run(engine::Scene* scene) {
    director().runWithScene(scene);
    step();
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) director().mainLoop(kFrame);
}

// Rounds to the nearest frame, since a plain cast would lose one when the division lands just
// below a whole number.
void HeadlessDriver::advance(double seconds) {
    step(static_cast<int>(std::lround(seconds / kFrame)));
}

void HeadlessDriver::touchDown(int id, engine::Vec2 point) {
    director().getTouchDispatcher().touchBegan(id, point);
}

void HeadlessDriver::touchMove(int id, engine::Vec2 point) {
    director().getTouchDispatcher().touchMoved(id, point);
}

void HeadlessDriver::touchUp(int id, engine::Vec2 point) {
    director().getTouchDispatcher().touchEnded(id, point);
}

void HeadlessDriver::touchCancel(int id) {
    director().getTouchDispatcher().touchCancelled(id);
}

// No frame runs between down and up.
void HeadlessDriver::tap(engine::Vec2 point, int id) {
    touchDown(id, point);
    touchUp(id, point);
}

void HeadlessDriver::setWallClock(int64_t seconds, int32_t microseconds) {
    engine::Clock::setTime({seconds, microseconds});
}

// Converts to whole microseconds, so 0.05 s becomes 50,000; no frame is stepped.
void HeadlessDriver::advanceWallClock(double seconds) {
    engine::Clock::advance(std::llround(seconds * 1e6));
}

}  // namespace testing_support
