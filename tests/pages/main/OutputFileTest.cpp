// The desktop program's recording and screenshot never land on the player's files: not on a
// file of the data folder by any path or link, and on another existing file only when forced.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Runs the desktop program as a child process with an output option aimed at a file that must
// survive, and checks its exit status, its error text and the file itself. One temporary folder
// holds the data folder, a folder beside it and the captured error text, and the refused runs all
// share it. A last run with a fresh data folder shows that a forced overwrite outside the data
// folder does go through.
struct ProgramRun {
    int status = -1;
    std::string err;
};

ProgramRun runProgram(const std::string& arguments, const fs::path& dir) {
    const char* program = std::getenv("TARVOLO_PROGRAM");
    if (!program) return {};
    const fs::path err = dir / "stderr.txt";
    // The shell splits this line at spaces, so the paths must have none. Each run truncates the
    // error file, so no text carries over from the run before.
    const std::string command = std::string(program) + " " + arguments + " 2>" + err.string();
    ProgramRun run;
    const int status = std::system(command.c_str());
    // The value from system is a wait status, not the exit code: on Linux an exit with 2 arrives
    // as 512. A program ended by a signal gives -1, which matches no expected status.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

// A missing file reads as an empty string, so callers test for existence first.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OutputFileTest, RecordingsAndScreenshotsNeverReplaceThePlayersFiles) {
    ASSERT_NE(std::getenv("TARVOLO_PROGRAM"), nullptr) << "TARVOLO_PROGRAM names the program";
    const testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path other = dir.path() / "other";
    fs::create_directories(data);
    fs::create_directories(other);
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // program starts.
    std::ofstream(data / "settings.txt") << "data=progress\n";
    std::ofstream(data / "ledger.txt") << "tarvolo-ledger 1\n";
    std::ofstream(other / "shot.png") << "an earlier picture";
    fs::create_symlink(data / "settings.txt", other / "link.png");
    // A hard link has no path leading back to the data folder; only the file's identity ties it to
    // the ledger.
    fs::create_hard_link(data / "ledger.txt", other / "second-name.log");

    struct Case {
        std::string output;  // the option and its file
        fs::path kept;       // the file that must stay as it was
        const char* reason;
    };
    const Case cases[] = {
        // A recording over the settings file truncated the player's progress.
        {"--record " + (data / "settings.txt").string(), data / "settings.txt", "in the data"},
        {"--record " + (data / "ledger.txt").string(), data / "ledger.txt", "in the data"},
        {"--screenshot " + (data / "settings.txt").string() + " --force", data / "settings.txt",
         "in the data"},
        {"--record " + (dir.path() / "other/../data/new.log").string(), data / "new.log",
         "in the data"},
        {"--screenshot " + (other / "link.png").string() + " --force", data / "settings.txt",
         "in the data"},
        {"--record " + (other / "second-name.log").string() + " --force", data / "ledger.txt",
         "ledger.txt"},
        {"--screenshot " + (other / "shot.png").string(), other / "shot.png",
         "exists; --force writes over it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // The marker stands for a file that does not exist, as with new.log, so a refused run must
        // not create it either.
        const std::string before = fs::exists(c.kept) ? contents(c.kept) : "(none)";
        const ProgramRun run = runProgram(
            "--headless --frames 2 --data-dir " + data.string() + " " + c.output, dir.path());
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(fs::exists(c.kept) ? contents(c.kept) : "(none)", before);
    }

    const ProgramRun forced =
        runProgram("--headless --frames 2 --data-dir " + (dir.path() / "fresh").string() +
                       " --screenshot " + (other / "shot.png").string() + " --force",
                   dir.path());
    EXPECT_EQ(forced.status, 0) << forced.err;
    // A PNG file starts with one non-letter byte and then the letters PNG. The old text would give
    // "n e" here.
    EXPECT_EQ(contents(other / "shot.png").substr(1, 3), "PNG") << "--force writes over it";
}

}  // namespace
