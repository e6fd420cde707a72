// The main-thread task queue.
#include "engine/base/TaskQueue.h"

namespace engine {

// Collects closures under a mutex and runs them in batches: runPending() swaps the vector out
// while locked but calls the tasks unlocked, so a task may itself post() without deadlocking.
TaskQueue& TaskQueue::mainThread() {
    static TaskQueue queue;
    return queue;
}

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t TaskQueue::runPending() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(tasks_);
    }
    for (auto& task : ready) task();
    return ready.size();
}

size_t TaskQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
