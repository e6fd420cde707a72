// Test paths: temporary folders, the artefact folder and the resource folder.
#include "support/TestPaths.h"

#include <cstdlib>
#include <random>
#include <system_error>

namespace testing_support {

// Gives tests their folders: TempDir owns a randomly named one for its lifetime, while the two
// free functions read an environment variable at each call and fall back to a default.
TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("tarvolo-test-" + std::to_string(rd()));
        std::error_code ec;
        // True only when the folder was newly made, so a name already taken leads to another draw.
        if (std::filesystem::create_directory(path_, ec)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path outputDir() {
    const char* env = std::getenv("TARVOLO_TEST_OUTPUT");
    std::filesystem::path dir = env && *env ? env : "test-output";
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path resourceDir() {
    const char* env = std::getenv("TARVOLO_RESOURCES");
    return env && *env ? std::filesystem::path(env)
                       : std::filesystem::path(TARVOLO_DEFAULT_RESOURCE_DIR);
}

}  // namespace testing_support
