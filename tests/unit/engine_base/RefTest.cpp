// Reference counting, the autorelease pool, RefPtr and the main-thread task queue.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/TaskQueue.h"

namespace {

using engine::AutoreleasePool;
using engine::Ref;
using engine::RefPtr;

// Counts destructions through an int owned by the test, so lifetimes can be read after the objects
// are gone. A new object starts with one reference; autorelease() hands it to the shared pool and
// drain() gives it up. The int must outlive the objects that point at it.
struct Tracked : Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

// A destructor that autoreleases another object during a drain must not leak it.
struct Chained : Ref {
    Chained(int* deaths, Ref* next) : deaths_(deaths), next_(next) {}
    ~Chained() override {
        ++*deaths_;
        if (next_) next_->autorelease();
    }
    int* deaths_;
    Ref* next_;
};

TEST(Ref, AutoreleasedObjectLivesUntilDrain) {
    int deaths = 0;
    auto* t = new Tracked(&deaths);
    t->autorelease();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(AutoreleasePool::instance().contains(t));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(Ref, RetainedObjectSurvivesDrain) {
    int deaths = 0;
    auto* t = new Tracked(&deaths);
    t->autorelease();
    {
        RefPtr<Tracked> holder(t);
        AutoreleasePool::instance().drain();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(holder->referenceCount(), 1u);
        RefPtr<Tracked> copy = holder;
        // Assigning the object it already holds must leave the count at 2, one each for holder and
        // copy.
        copy = copy.get();  // self-assignment keeps the object alive
        EXPECT_EQ(t->referenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, ReleasesQueuedDuringDrainAreDrainedToo) {
    int deaths = 0;
    // This object is never autoreleased here: its one reference goes to the pool from the Chained
    // destructor, mid-drain.
    auto* inner = new Tracked(&deaths);
    (new Chained(&deaths, inner))->autorelease();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 2);
}

TEST(TaskQueue, RunsTasksPostedFromOtherThreadsInOrderOnNextRun) {
    engine::TaskQueue queue;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) queue.post([&order, i] { order.push_back(i); });
    });
    // The join completes the three posts before the queue runs; the tasks themselves touch order
    // on this thread.
    worker.join();
    EXPECT_TRUE(order.empty());
    // A task posted while running waits for the next frame.
    queue.post([&] { queue.post([&] { order.push_back(99); }); });
    // Three worker tasks plus the one posted here make 4; the nested post is left for the next
    // run.
    EXPECT_EQ(queue.runPending(), 4u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(order.back(), 99);
}

}  // namespace
