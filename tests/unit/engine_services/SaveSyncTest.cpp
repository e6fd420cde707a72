// Saves waited for until storage has them: a task runs only after the sync that holds every
// change made before it, never after an earlier one.
#include "engine/services/SaveSync.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/TaskQueue.h"
#include "engine/services/MessageBox.h"

namespace {

using engine::SaveSync;
using engine::TaskQueue;

// Storage that answers when the test says.
struct FakeStorage {
    std::vector<uint64_t> pushes;
    std::vector<std::filesystem::path> stamped;
    SaveSync::Backend backend() {
        return {[this](const std::filesystem::path& f) { stamped.push_back(f); },
                [this](uint64_t g) { pushes.push_back(g); }};
    }
};

// The frame's start, where posted tasks run.
void nextFrame() {
    TaskQueue::mainThread().runPending();
}

class SaveSyncTest : public testing::Test {
protected:
    void SetUp() override {
        nextFrame();
        sync.setBackend(storage.backend());
    }
    void TearDown() override { nextFrame(); }
    FakeStorage storage;
    SaveSync sync;
    int ran = 0;
};

TEST(SaveSyncDesktop, WithoutStorageToWaitForTheTaskRunsAtOnce) {
    SaveSync sync;
    sync.changed("settings.txt");
    int ran = 0;
    sync.whenSaved([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(sync.pending());
}

TEST_F(SaveSyncTest, OneFramesChangesGoInOneSyncAndTheTaskWaitsForIt) {
    sync.changed("settings.txt");
    sync.changed("ledger.txt");
    sync.whenSaved([&] { ++ran; });
    EXPECT_EQ(storage.stamped.size(), 2u);
    EXPECT_TRUE(storage.pushes.empty()) << "the sync starts at the next frame";
    nextFrame();
    ASSERT_EQ(storage.pushes, std::vector<uint64_t>{2});
    nextFrame();
    EXPECT_EQ(ran, 0);
    sync.pushed(2, true);
    EXPECT_EQ(ran, 0) << "the answer comes between frames; the task runs in one";
    nextFrame();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(sync.pending());
}

TEST_F(SaveSyncTest, AChangeDuringASyncWaitsForTheNextOne) {
    sync.changed("settings.txt");
    int first = 0;
    sync.whenSaved([&] { ++first; });
    nextFrame();
    ASSERT_EQ(storage.pushes, std::vector<uint64_t>{1});
    // The credit of a purchase is written while the sync before it runs.
    sync.changed("ledger.txt");
    sync.whenSaved([&] { ++ran; });
    nextFrame();
    EXPECT_EQ(storage.pushes.size(), 1u) << "one sync at a time";
    sync.pushed(1, true);
    nextFrame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(ran, 0) << "thanked for a change that storage does not have yet";
    ASSERT_EQ(storage.pushes, (std::vector<uint64_t>{1, 2}));
    sync.pushed(2, true);
    nextFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(SaveSyncTest, AFailedSyncIsToldOnceTriedAgainAndTheTaskKeepsWaiting) {
    const size_t messages = engine::MessageBox::shown().size();
    sync.changed("ledger.txt");
    sync.whenSaved([&] { ++ran; });
    nextFrame();
    sync.pushed(1, false);
    sync.pushed(1, false);
    nextFrame();
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(storage.pushes, (std::vector<uint64_t>{1, 1, 1}));
    EXPECT_EQ(engine::MessageBox::shown().size(), messages + 1) << "told once, not every try";
    EXPECT_TRUE(sync.pending());
    sync.pushed(1, true);
    nextFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(SaveSyncTest, AHiddenPageSyncsAtOnceForNoFrameComes) {
    sync.changed("settings.txt");  // the last frame's save, or the one made on hiding
    EXPECT_TRUE(storage.pushes.empty());
    sync.setHidden(true);
    ASSERT_EQ(storage.pushes, std::vector<uint64_t>{1}) << "hidden, the page runs no next frame";
    // Written while hidden (a network answer), during the sync.
    sync.changed("ledger.txt");
    sync.pushed(1, true);
    ASSERT_EQ(storage.pushes, (std::vector<uint64_t>{1, 2}));
    sync.pushed(2, true);
    EXPECT_FALSE(sync.pending());
    sync.setHidden(false);
    sync.changed("settings.txt");
    EXPECT_EQ(storage.pushes.size(), 2u) << "shown again, a frame's changes go together";
    nextFrame();
    EXPECT_EQ(storage.pushes.size(), 3u);
}

}  // namespace
