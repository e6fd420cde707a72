// Paths for tests: a fresh temporary folder per test, the folder where tests leave
// screenshots and other artefacts for review, and the generated resources.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A new, empty folder under the system's temporary directory, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Where a test writes files meant to be looked at ($TARVOLO_TEST_OUTPUT, else ./test-output);
// the folder exists on return.
std::filesystem::path outputDir();

// The generated resources ($TARVOLO_RESOURCES, else the build tree's resources folder).
std::filesystem::path resourceDir();

}  // namespace testing_support
