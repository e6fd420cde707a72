// SaveSync: when a save has reached storage that outlives the program.
//
// On the desktop a file written is a file kept: the settings flush syncs it, a ledger append
// is in the kernel's hands, and whenSaved() runs its task at once. In the browser the data
// folder is a memory file system mirrored into the page's IndexedDB, and a write returns long
// before IndexedDB holds it: a tab closed in between loses it. There:
//
//   - load(folder, ready) mounts the folder on IndexedDB and copies the stored files into it;
//     `ready` runs once they are there, before anything may read the folder.
//   - every writer of a save calls changed(file) after a successful write (SettingsStore's
//     flush, the coin ledger's append). The changes of one frame go to IndexedDB together, in
//     one sync that starts at the next frame; a change during a running sync waits for the next.
//   - whenSaved(task) runs `task` on the main thread, at the start of a frame, once every change
//     made before the call is in IndexedDB. Nothing ever blocks: the frames go on meanwhile.
//     What a player is told has been kept ("Thank you.", the coins of a pack) waits for it.
//   - while the page is hidden (setHidden) its frames stop, so a change then starts its sync at
//     once instead of at a next frame that may never come: a hidden tab is the one a browser
//     closes or a phone kills first. Becoming hidden starts the sync of what is waiting.
//   - a sync that fails is logged, the player is told (once, until a sync succeeds again), and
//     it is tried again (the browser answers a failed sync a second late, which paces the
//     tries); the tasks go on waiting.
//
// While a session is replayed, tasks run at once as on the desktop: the replay must take the
// frames of the recording, not those of this browser's storage.
//
// The mirroring is a Backend, so that tests can play IndexedDB (setBackend). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SaveSync {
public:
    // The storage behind the folder. push(generation) starts copying the folder's changed files
    // out and must answer with pushed(generation, ok) later, never inside the call.
    struct Backend {
        std::function<void(const std::filesystem::path& file)> changed;
        std::function<void(uint64_t generation)> push;
    };

    static SaveSync& instance();

    SaveSync() = default;
    SaveSync(const SaveSync&) = delete;
    SaveSync& operator=(const SaveSync&) = delete;

    // Browser: mounts `folder` on IndexedDB, loads it and then runs ready(true), or ready(false)
    // when the stored files could not be read: the folder then starts empty and is not
    // mirrored, so that nothing of this session replaces what IndexedDB holds. Desktop:
    // ready(true) at once.
    void load(const std::filesystem::path& folder, std::function<void(bool loaded)> ready);

    void changed(const std::filesystem::path& file);
    void setHidden(bool hidden);
    void whenSaved(std::function<void()> task);
    // Whether changes are waiting for storage.
    bool pending() const { return saved_ < changes_; }

    // The backend's answer to push(generation).
    void pushed(uint64_t generation, bool ok);
    // An empty backend: files are kept as written (the desktop's case). Changes and tasks that
    // waited for the backend before are forgotten.
    void setBackend(Backend backend);

private:
    void startPush();
    void schedulePush();

    Backend backend_;
    uint64_t changes_ = 0;  // changes made so far
    uint64_t saved_ = 0;    // changes known to be in storage
    bool pushing_ = false;
    bool scheduled_ = false;
    bool hidden_ = false;   // no frames run: changes are pushed at once
    bool failing_ = false;  // the last sync failed (logged once until one succeeds)
    struct Waiting {
        uint64_t changes;
        std::function<void()> task;
    };
    std::vector<Waiting> waiting_;
};

}  // namespace engine
