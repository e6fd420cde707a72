// The desktop program on data folders it must not harm: a second copy, files that are not what
// they seem, and the ledger report that compares itself with the saved record.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LedgerFile.h"
#include "PageData.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;     // the exit status; 124 when the time-out ended it
    std::string output;  // stdout and stderr
};

// Runs the desktop program with `args` (time-limited: a program that blocks fails the test
// instead of hanging it).
ProgramRun runProgram(const std::string& args) {
    const char* program = std::getenv("TARVOLO_PROGRAM");
    ProgramRun run;
    if (!program) {
        ADD_FAILURE() << "TARVOLO_PROGRAM names the desktop program";
        return run;
    }
    const std::string command = "timeout 120 " + std::string(program) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A settings file whose saved record holds `coins`.
void writeSettings(const fs::path& dir, int coins) {
    GameStateRecord record{};
    record.coins = coins;
    std::vector<char> text(static_cast<size_t>(zq_base64_encode_len(sizeof record)));
    zq_base64_encode(text.data(), reinterpret_cast<const char*>(&record), sizeof record, false);
    std::ofstream(dir / "settings.txt", std::ios::binary)
        << engine::SettingsStore::serialize({{"data", text.data()}});
}

TEST(ProgramTest, ASecondCopyOnTheSameDataFolderIsToldAndEnds) {
    testing_support::TempDir dir;
    engine::DataFolderLock running;  // the first copy
    ASSERT_EQ(running.acquire(dir.path()), engine::DataFolderLock::Status::Held);
    const ProgramRun run = runProgram("--headless --frames 5 --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(
        run.output.find("The game is already running with the data folder " + dir.path().string()),
        std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir.path() / "settings.txt")) << "nothing saved";
}

// Neither the game nor --ledger blocks on, or reads without end, a file that is not a regular
// one; the game ends with the reason and leaves the file where it is.
TEST(ProgramTest, FilesThatAreNotRegularNeitherBlockNorAreReplaced) {
    struct Case {
        const char* name;
        const char* file;
        bool fifo;  // else a link to /dev/zero
        const char* args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"settings a FIFO", "settings.txt", true, "--headless --frames 5", 1,
         "Your progress cannot be read"},
        {"settings endless", "settings.txt", false, "--headless --frames 5", 1,
         "Your progress cannot be read"},
        {"ledger a FIFO, the report", "ledger.txt", true, "--ledger", 0, "not a regular file"},
        {"ledger endless, the report", "ledger.txt", false, "--ledger", 0, "not a regular file"},
        {"ledger a FIFO, the game", "ledger.txt", true, "--headless --frames 5", 0,
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path file = dir.path() / c.file;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", file);
        }
        const ProgramRun run = runProgram(std::string(c.args) + " --data-dir " + dir.path().string());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_EQ(fs::symlink_status(file).type(),
                  c.fifo ? fs::file_type::fifo : fs::file_type::symlink);
    }
}

// --ledger says when the ledger's balance is not the saved record's, which its totals then
// do not account for.
TEST(ProgramTest, TheLedgerReportSaysWhenTheRecordDisagrees) {
    struct Case {
        const char* name;
        int coins;
        bool said;
    };
    const Case cases[] = {{"agrees", 4000, false}, {"disagrees", 5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        writeSettings(dir.path(), c.coins);
        std::ofstream(dir.path() / LedgerFile::kFileName)
            << "tarvolo-ledger 1\n1700000000 reconcile start 4000 4000\n";
        const ProgramRun run = runProgram("--ledger --data-dir " + dir.path().string());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("balance 4000"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("the saved record holds 5000 coins, not the ledger's 4000") !=
                      std::string::npos,
                  c.said)
            << run.output;
    }
}

}  // namespace
