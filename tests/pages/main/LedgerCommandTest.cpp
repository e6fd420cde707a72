// `tarvolo --ledger`: the last entries and the totals by reason over both ledger files, the
// damaged lines named on stderr, and no window opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestPaths.h"

namespace {

// Runs the built program through the shell as a separate process and judges it only by its exit
// status and its two output streams. The test first writes a rotated and a current ledger file
// into a temporary folder, then passes that folder on the command line. Output carries the result
// of one run back to the checks, with its status at -1 until a process has been closed. A second
// run, on a folder that does not exist, covers the case of no ledger at all.
struct Output {
    int status = -1;
    std::string out, err;
};

Output runProgram(const std::string& arguments, const std::filesystem::path& dir) {
    const char* program = std::getenv("TARVOLO_PROGRAM");
    // Without the variable the caller gets status -1 and empty texts, so a check for status 0
    // fails.
    if (!program) return {};
    const std::filesystem::path err = dir / "stderr.txt";
    // popen hands back standard output only, so the error stream goes to a file in the test's
    // folder and the two can be checked apart.
    const std::string command = std::string(program) + " " + arguments + " 2>" + err.string();
    Output run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        // Closing the pipe waits for the program to end, so the error file is complete when it is
        // read below.
        run.status = pclose(pipe);
    }
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

TEST(LedgerCommandTest, PrintsTheLastEntriesAndTheTotalsOfBothFiles) {
    ASSERT_NE(std::getenv("TARVOLO_PROGRAM"), nullptr) << "TARVOLO_PROGRAM names the program";
    const testing_support::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directory(data);
    std::ofstream(data / "ledger.1.txt") << "tarvolo-ledger 1\n"
                                            "1700000000 reconcile start 1000 1000\n"
                                            "1700000010 spin PageShow -20 980\n";
    std::ofstream(data / "ledger.txt") << "tarvolo-ledger 1\n"
                                          "1700000020 spin PageShow -20 960\n"
                                          "not an entry\n"
                                          "1700000030 coin-pack PageBuy 4000 4960\n"
                                          "1700000040 shop PageSh";

    const Output run = runProgram("--ledger 2 --data-dir " + data.string(), dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("last 2 of 4 entries"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2023-11-14 22:13:50  coin-pack"), std::string::npos) << run.out;
    // 1700000010 is 22:13:30 UTC, the older file's spin, which must not be listed when only two
    // entries are asked for.
    EXPECT_EQ(run.out.find("2023-11-14 22:13:30"), std::string::npos) << "only the last two";
    // The totals reach past the listed entries: -20 from each file makes -40, though only one of
    // those spins is among the last two.
    EXPECT_NE(run.out.find("spin               2 entries             -40"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("balance 4960"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("ledger.txt: line 3:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ledger.txt: line 5: cut off"), std::string::npos) << run.err;

    const Output none =
        runProgram("--ledger --data-dir " + (dir.path() / "none").string(), dir.path());
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("no coin ledger in"), std::string::npos) << none.out;
}

}  // namespace
