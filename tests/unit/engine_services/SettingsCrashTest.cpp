// The durability promise of the settings store, tested for real: a child process that saves
// in a loop is killed with SIGKILL at random moments; after every kill the file must parse and
// hold one of the states the child wrote, never an older one than seen before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// About 2 KB that changes with every state, with the characters the format must escape.
std::string blobFor(int n) {
    std::string blob;
    while (blob.size() < 2048) blob += "state " + std::to_string(n) + " \"q\" a=b\\n\r\n";
    return blob;
}

// The child: continues from whatever state the file holds and saves the next ones for ever.
// It also gives up on its own after a while, so a lost parent cannot leave it running.
[[noreturn]] void saveForever(const fs::path& file) {
    SettingsStore store;
    if (!store.open(file)) _exit(3);
    int n = store.getInt("n", 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        ++n;
        store.setInt("n", n);
        store.setString("blob", blobFor(n));
        if (!store.flush()) _exit(4);
    }
    _exit(0);
}

// Until `file` exists, for at most 15 s (a child gives up after 20).
void waitForFile(const fs::path& file) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(SettingsStoreCrash, KilledWritersNeverLeaveATornOrStaleFile) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "settings.txt";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 6000);

    // A number of kills, not a time: on a busy machine a time allows too few of them.
    constexpr int kKills = 100;
    int kills = 0;
    int parsed = 0;
    int lastN = 0;
    while (kills < kKills) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(file);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        // A starved machine may kill every child before it has saved anything: half-way with
        // nothing saved yet, a child is let live until its first save.
        if (lastN == 0 && kills >= kKills / 2) waitForFile(file);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed with " << WEXITSTATUS(status);
        ++kills;

        engine::LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.open(file)) << "after kill " << kills;
        if (!fs::exists(file)) continue;  // killed before its first save
        ++parsed;
        const int n = store.getInt("n", -1);
        ASSERT_GE(n, lastN) << "an older state came back after kill " << kills;
        ASSERT_EQ(store.getString("blob"), blobFor(n)) << "state " << n << " is not whole";
        lastN = n;
    }
    EXPECT_GT(lastN, 0) << "the children never got a save done";
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    }
    std::printf("%d kills, %d files parsed, %d states saved\n", kills, parsed, lastN);
    RecordProperty("kills", kills);
    RecordProperty("parsed", parsed);
    RecordProperty("states", lastN);
}

}  // namespace
