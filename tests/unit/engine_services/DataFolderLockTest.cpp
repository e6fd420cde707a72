// The data folder's lock: one holder at a time, free again when the holder goes.
#include "engine/services/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "support/TestPaths.h"

namespace {

using engine::DataFolderLock;
using Status = DataFolderLock::Status;

TEST(DataFolderLock, OneHolderAtATimeAndFreeOnceItGoes) {
    testing_support::TempDir dir;
    auto first = std::make_unique<DataFolderLock>();
    ASSERT_EQ(first->acquire(dir.path()), Status::Held);
    // Another process (a second copy of the game) finds it held.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock second;
        _exit(second.acquire(dir.path()) == Status::Busy ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DataFolderLock second;
    EXPECT_EQ(second.acquire(dir.path()), Status::Busy);
    EXPECT_NE(second.failure().find(dir.path().string()), std::string::npos) << second.failure();
    first.reset();
    EXPECT_EQ(second.acquire(dir.path()), Status::Held);
    EXPECT_EQ(second.failure(), "");
}

// A folder the lock cannot be made in does not keep the game from starting; its saves will
// say what is wrong with it.
TEST(DataFolderLock, AFolderWithoutRoomForTheLockIsUnavailableNotBusy) {
    testing_support::TempDir dir;
    DataFolderLock lock;
    EXPECT_EQ(lock.acquire(dir.path() / "missing"), Status::Unavailable);
    EXPECT_FALSE(lock.failure().empty());
}

}  // namespace
