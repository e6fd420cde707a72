// FileUtils: where resources are found and where the app may write.
//
// A resource name ("show.plist", "music/button.wav") is looked up in the search paths, in this
// order: the paths the host added (addSearchPath, in the order added), the installed folder
// beside the executable (<prefix>/share/tarvolo/ for <prefix>/bin/tarvolo), the folder named
// by the TARVOLO_RESOURCES environment variable, and the build tree's generated resources
// (compiled in, for developers). An absolute name is taken as it is. The writable directory holds
// what the app saves (the settings file among them): $XDG_DATA_HOME/tarvolo/, else
// ~/.local/share/tarvolo/, unless the host or a test sets another. Reads are whole-file; a missing
// or unreadable file is logged and gives an empty result. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Host paths are searched before the installed folder, the environment override and the
    // build tree's folder.
    void addSearchPath(std::string path);
    void clearSearchPaths();
    // The folders searched, in order, host paths first.
    std::vector<std::string> searchPaths() const;

    // The full path of the first existing file of that name, or "" when there is none.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;

    // The whole file (resolved as above); empty when it is missing or cannot be read.
    std::vector<uint8_t> getData(std::string_view name) const;
    std::string getString(std::string_view name) const;

    // The writable directory, with a trailing slash; created on first use if missing.
    std::string writablePath() const;
    void setWritablePath(std::string path);

    // Resources that arrive after the start: a browser loads the title page's first and the
    // rest while the title runs. After expectLateResources(), whenResourcesPresent() keeps its
    // tasks until resourcesArrived() and then runs them at the start of the next frame; a
    // program that has every resource from the start (the desktop) runs them at once.
    void expectLateResources() { resourcesLate_ = true; }
    void resourcesArrived();
    void whenResourcesPresent(std::function<void()> task);

private:
    FileUtils() = default;

    std::vector<std::string> hostPaths_;
    std::string writablePath_;
    bool resourcesLate_ = false;
    std::vector<std::function<void()>> waitingForResources_;
};

}  // namespace engine
