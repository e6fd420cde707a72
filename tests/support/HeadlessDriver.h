// HeadlessDriver: runs the Director without a window for tests, one fixed 1/60 s frame at a
// time. It owns the GLView (design resolution and frame size of the test's choice), fixes the
// wall clock (engine::Clock) so tests can set and advance it, injects touches at design
// points, and on destruction ends the Director and purges everything, so that each test starts
// from an empty engine and LeakSanitizer sees no leftovers.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/GLView.h"

namespace engine {
class Scene;
}

namespace testing_support {

class HeadlessDriver {
public:
    static constexpr float kFrame = 1.f / 60;

    explicit HeadlessDriver(engine::Size design = {1280, 768}, engine::Size frame = {1280, 768},
                            engine::ResolutionPolicy policy = engine::ResolutionPolicy::NoBorder);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    engine::GLView& view() { return view_; }

    // runWithScene, then one frame so that the scene is on stage.
    void run(engine::Scene* scene);
    // Runs `frames` frames of kFrame seconds.
    void step(int frames = 1);
    // Runs as many frames as fit in `seconds` (rounded to the nearest frame).
    void advance(double seconds);

    // Touches at design points; each is delivered at once (between frames, as a host does).
    void touchDown(int id, engine::Vec2 point);
    void touchMove(int id, engine::Vec2 point);
    void touchUp(int id, engine::Vec2 point);
    void touchCancel(int id);
    // Down and up at the same point.
    void tap(engine::Vec2 point, int id = 0);

    // Wall clock, in seconds since the epoch; fixed while the driver lives.
    void setWallClock(int64_t seconds, int32_t microseconds = 0);
    void advanceWallClock(double seconds);

private:
    engine::GLView view_;
};

}  // namespace testing_support
