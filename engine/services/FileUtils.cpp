// Resource lookup, whole-file reads and the writable directory.
#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/TaskQueue.h"
#include "engine/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Turns resource names into full paths, reads whole files through them, picks the folder the app
// writes to and holds back tasks whose resources are still loading. Lookups and reads meet in
// fullPathForFilename(), which walks the search paths afresh on each call and remembers no result,
// so a file that appears later is found by the next call.
constexpr std::string_view kTag = "FileUtils";

// Callers append names by plain concatenation, so "data" becomes "data/". An empty path stays
// empty, since a slash would make it the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME decides instead.
    if (dataHome && *dataHome == '/') return withSlash(dataHome) + "tarvolo/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/tarvolo/";
    return withSlash(fs::temp_directory_path().string()) + "tarvolo/";
}

// Where an installed program's resources are: share/tarvolo/ under the prefix of the folder
// that holds the executable.
std::string installedResourceDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Two steps up from the executable: /usr/bin/tarvolo gives /usr/share/tarvolo/.
    return withSlash((exe.parent_path().parent_path() / "share" / "tarvolo").string());
}

template <typename Buffer>
Buffer readWhole(const FileUtils& files, std::string_view name) {
    Buffer out;
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        logWrite(LogPriority::Warn, kTag, "no such file: " + std::string(name));
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (in && !ec) {
        out.resize(size);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
        // A short read is a failure, not a partial result. An empty file passes with 0 == 0 and
        // returns without a warning.
        if (static_cast<uintmax_t>(in.gcount()) == size) return out;
    }
    logWrite(LogPriority::Warn, kTag, "cannot read " + path);
    return Buffer();
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::addSearchPath(std::string path) {
    hostPaths_.push_back(withSlash(std::move(path)));
}

void FileUtils::clearSearchPaths() {
    hostPaths_.clear();
}

std::vector<std::string> FileUtils::searchPaths() const {
    // Worked out once, as the executable's place is fixed for the run; the environment variable
    // below is read on each call.
    static const std::string installed = installedResourceDir();
    std::vector<std::string> paths = hostPaths_;
    if (!installed.empty()) paths.push_back(installed);
    if (const char* env = std::getenv("TARVOLO_RESOURCES"); env && *env) {
        paths.push_back(withSlash(env));
    }
    paths.push_back(withSlash(TARVOLO_DEFAULT_RESOURCE_DIR));
    return paths;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    if (name.front() == '/')
        return isRegularFile(fs::path(name)) ? std::string(name) : std::string();
    for (const auto& dir : searchPaths()) {
        std::string candidate = dir + std::string(name);
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(std::string_view name) const {
    return !fullPathForFilename(name).empty();
}

std::vector<uint8_t> FileUtils::getData(std::string_view name) const {
    return readWhole<std::vector<uint8_t>>(*this, name);
}

std::string FileUtils::getString(std::string_view name) const {
    return readWhole<std::string>(*this, name);
}

std::string FileUtils::writablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code ec;
    // An existing folder is no error, so this can run on every call. After a failure the path is
    // still returned, and the caller finds out when it writes.
    fs::create_directories(path, ec);
    if (ec) logWrite(LogPriority::Error, kTag, "cannot create " + path + ": " + ec.message());
    return path;
}

void FileUtils::setWritablePath(std::string path) {
    // An empty path stays empty here, which brings back the default folder.
    writablePath_ = withSlash(std::move(path));
}

void FileUtils::resourcesArrived() {
    // From here on whenResourcesPresent() runs new tasks at once, even ahead of the waiting ones
    // posted below.
    resourcesLate_ = false;
    // The report comes between frames; the tasks run in the next one.
    for (auto& task : waitingForResources_) TaskQueue::mainThread().post(std::move(task));
    waitingForResources_.clear();
}

void FileUtils::whenResourcesPresent(std::function<void()> task) {
    if (resourcesLate_) {
        waitingForResources_.push_back(std::move(task));
    } else {
        // Runs inside the call, so the task is done before the caller goes on.
        task();
    }
}

}  // namespace engine
