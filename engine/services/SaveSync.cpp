// Saves in storage that outlives the program: at once on the desktop, IndexedDB in a browser.
#include "engine/services/SaveSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <utility>

#include "engine/base/TaskQueue.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "engine/services/SessionLog.h"

namespace engine {

namespace {

constexpr const char* kTag = "SaveSync";
constexpr const char* kNotKept =
    "This browser's storage did not take the game's last save. The game keeps trying; until it "
    "succeeds, what you play may be lost when the page closes.";

#ifdef __EMSCRIPTEN__
std::function<void(bool)> g_ready;

// The folder is mounted on IndexedDB and filled from it.
EM_JS(void, savesMount, (const char* folder), {
    var dir = UTF8ToString(folder);
    try {
        FS.mkdirTree(dir);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, dir);
    Module.tarvoloSaveStamp = 0;
    FS.syncfs(
        true, function(err) {
            if (err) console.warn("the saved game could not be read from IndexedDB: " + err);
            _tarvolo_saves_loaded(err ? 0 : 1);
        });
});

// IndexedDB copies a file again only when its time stamp differs from the copy it holds, at a
// millisecond's resolution: a file written twice in one millisecond, with a sync in between,
// would keep its first copy. Each change therefore gets a stamp later than any given before.
EM_JS(void, savesStamp, (const char* file), {
    var stamp = Math.max(Date.now(), Module.tarvoloSaveStamp + 1);
    Module.tarvoloSaveStamp = stamp;
    try {
        FS.utime(UTF8ToString(file), stamp, stamp);
    } catch (e) {
    }
});

// A failure is answered a second late, so that the next try does not follow at once.
EM_JS(void, savesPush, (double generation), {
    FS.syncfs(
        false, function(err) {
            if (!err) {
                _tarvolo_saves_pushed(generation, 1);
                return;
            }
            console.warn("the game could not save to IndexedDB: " + err);
            setTimeout(
                function() { _tarvolo_saves_pushed(generation, 0); }, 1000);
        });
});
#endif

}  // namespace

SaveSync& SaveSync::instance() {
    static SaveSync sync;
    return sync;
}

void SaveSync::load(const std::filesystem::path& folder, std::function<void(bool)> ready) {
#ifdef __EMSCRIPTEN__
    g_ready = std::move(ready);
    savesMount(folder.c_str());
#else
    (void)folder;
    ready(true);
#endif
}

void SaveSync::setBackend(Backend backend) {
    backend_ = std::move(backend);
    changes_ = saved_ = 0;
    pushing_ = failing_ = false;
    waiting_.clear();
}

void SaveSync::changed(const std::filesystem::path& file) {
    if (!backend_.push) return;
    if (backend_.changed) backend_.changed(file);
    ++changes_;
    schedulePush();
}

void SaveSync::schedulePush() {
    if (scheduled_ || pushing_) return;
    scheduled_ = true;
    // The rest of this frame's writes go with it: the settings and the ledger line of one save.
    TaskQueue::mainThread().post([this] {
        scheduled_ = false;
        startPush();
    });
}

void SaveSync::startPush() {
    if (pushing_ || !pending()) return;
    pushing_ = true;
    backend_.push(changes_);
}

void SaveSync::pushed(uint64_t generation, bool ok) {
    pushing_ = false;
    if (!ok) {
        // Told once a run of failures: what the player plays meanwhile is not kept yet.
        if (!failing_) {
            logWrite(LogPriority::Error, kTag, "the saves did not reach storage; trying again");
            MessageBox::show("", kNotKept);
        }
        failing_ = true;
        startPush();
        return;
    }
    if (failing_) logWrite(LogPriority::Info, kTag, "the saves reached storage again");
    failing_ = false;
    saved_ = std::max(saved_, generation);
    std::vector<Waiting> due;
    const auto kept = std::stable_partition(
        waiting_.begin(), waiting_.end(), [this](const Waiting& w) { return w.changes > saved_; });
    std::move(kept, waiting_.end(), std::back_inserter(due));
    waiting_.erase(kept, waiting_.end());
    // The answer comes between frames; the tasks run at the start of the next one.
    for (Waiting& w : due) TaskQueue::mainThread().post(std::move(w.task));
    if (pending()) schedulePush();
}

void SaveSync::whenSaved(std::function<void()> task) {
    if (!backend_.push || !pending() || SessionLog::instance().isReplaying()) {
        task();
        return;
    }
    waiting_.push_back({changes_, std::move(task)});
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void tarvolo_saves_loaded(int ok) {
    // A folder that did not load is never mirrored: its sync would delete what IndexedDB holds.
    if (ok) {
        engine::SaveSync::instance().setBackend(
            {[](const std::filesystem::path& file) { engine::savesStamp(file.c_str()); },
             [](uint64_t generation) { engine::savesPush(static_cast<double>(generation)); }});
    }
    std::function<void(bool)> ready = std::move(engine::g_ready);
    if (ready) ready(ok != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tarvolo_saves_pushed(double generation, int ok) {
    engine::SaveSync::instance().pushed(static_cast<uint64_t>(generation), ok != 0);
}
#endif
