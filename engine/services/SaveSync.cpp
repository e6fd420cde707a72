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

// The folder is mounted on IndexedDB and filled from it. Module.tarvoloStored keeps the time
// stamp of every file as IndexedDB holds it, for the pushes to compare with.
EM_JS(void, savesMount, (const char* folder), {
    var dir = UTF8ToString(folder);
    try {
        FS.mkdirTree(dir);
    } catch (e) {
    }
    Module.tarvoloSaves = FS.mount(IDBFS, {}, dir).mount;
    Module.tarvoloSaveStamp = 0;
    FS.syncfs(
        true, function(err) {
            if (err) {
                console.warn("the saved game could not be read from IndexedDB: " + err);
            } else {
                Module.tarvoloStored = {};
                IDBFS.getLocalSet(
                    Module.tarvoloSaves, function(e, local) {
                        for (var path in local.entries)
                            Module.tarvoloStored[path] = local.entries[path].timestamp.getTime();
                    });
            }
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

// The push copies what changed at once, when it is asked: IDBFS's own sync lists the changed
// files first and reads them only after IndexedDB has answered, so the writes of a frame in
// between would go half with it (a record with a coin change, the ledger without its line).
// Files written after the copy go with the next push. A failure is answered a second late, so
// that the next try does not follow at once.
EM_JS(void, savesPush, (double generation), {
    var failed = function(err) {
        console.warn("the game could not save to IndexedDB: " + err);
        setTimeout(
            function() { _tarvolo_saves_pushed(generation, 0); }, 1000);
    };
    var stored = Module.tarvoloStored;
    var puts = {};
    var removed = [];
    var error = null;
    IDBFS.getLocalSet(
        Module.tarvoloSaves, function(err, local) {
            if (err) {
                error = err;
                return;
            }
            for (var path in local.entries) {
                if (stored[path] == local.entries[path].timestamp.getTime()) continue;
                IDBFS.loadLocalEntry(
                    path, function(err, entry) {
                        if (err) {
                            error = err;
                            return;
                        }
                        // The file system writes over its own array: the copy is this moment's.
                        if (entry.contents) entry.contents = new Uint8Array(entry.contents);
                        puts[path] = entry;
                    });
            }
            for (var path in stored) {
                if (!(path in local.entries)) removed.push(path);
            }
        });
    if (error) return failed(error);
    IDBFS.getDB(
        Module.tarvoloSaves.mountpoint, function(err, db) {
            if (err) return failed(err);
            var transaction;
            try {
                transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
                var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
                for (var path in puts) store.put(puts[path], path);
                removed.forEach(function(path) { store.delete(path); });
            } catch (e) {
                return failed(e);
            }
            transaction.oncomplete = function() {
                for (var path in puts) stored[path] = puts[path].timestamp.getTime();
                removed.forEach(function(path) { delete stored[path]; });
                _tarvolo_saves_pushed(generation, 1);
            };
            transaction.onabort = function() {
                failed(transaction.error);
            };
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

void SaveSync::setHidden(bool hidden) {
    hidden_ = hidden;
    if (hidden) startPush();
}

void SaveSync::schedulePush() {
    if (pushing_) return;
    if (hidden_) {
        startPush();
        return;
    }
    if (scheduled_) return;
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
