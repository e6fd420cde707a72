// TaskQueue: the one place where another thread hands work to the main thread.
// Any thread may post(); the Director calls runPending() at the start of every frame on the
// main thread, so posted tasks run between frames, never during a visit or a touch dispatch.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
public:
    // The queue the Director drains.
    static TaskQueue& mainThread();

    void post(std::function<void()> task);
    // Runs the tasks posted so far, in posting order. Tasks posted while running wait for the
    // next call, so a task that re-posts itself cannot stall a frame. Returns how many ran.
    size_t runPending();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
