// SettingsStore: the persistent key/value settings of the app (strings, booleans, integers).
//
// Values live in memory; flush() writes them all to one file, durably: the new contents go to
// a temporary file in the same directory, which is synced, renamed over the old file, and the
// directory is synced too. A crash or power loss at any moment therefore leaves either the old
// or the new file, never a torn or empty one. Each flush has a temporary file of its own and
// holds an advisory lock ("settings.txt.lock", flock) from writing to renaming, so two running
// copies of the program cannot tear the file either: the last flush wins whole. Temporary
// files of copies killed mid-flush are removed at the next open. The file is a line format
// with a header, one
// escaped "key=value" line per entry (any bytes round-trip: newlines, quotes, '=', UTF-8) and
// a trailer with the entry count and a CRC-32, so damage is detected rather than half-read.
//
// A file that cannot be read or does not check out at open is not silently dropped: the store
// starts empty, the bad file is kept beside it ("settings.txt.corrupt-<seconds>") and the log
// says so; only the newest three such files are kept. A missing file is simply an empty
// store.
//
// The process store, instance(), uses <writable path>/settings.txt (FileUtils) unless the host
// or a test calls open() with another file first; other instances serve tests and tools.
// Booleans and integers are stored as text ("true"/"false", decimal); a getter whose value
// does not parse as its type returns the default. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& instance();
    // The file instance() uses when nothing else was opened.
    static std::filesystem::path defaultPath();

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Makes file the store's file and loads it, replacing every value held in memory (unsaved
    // changes are dropped). Returns false when an existing file was unreadable or corrupt; the
    // store is then empty and the file set aside. A missing file gives an empty store and true.
    bool open(const std::filesystem::path& file);
    const std::filesystem::path& path() const;

    bool contains(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;
    int getInt(std::string_view key, int defaultValue = 0) const;

    void setString(std::string_view key, std::string_view value);
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);

    // Writes every value to the file as described above. Returns false (and logs why) when
    // the file could not be written, or its lock not taken; the old file is then left as it
    // was. Waits while another copy of the program holds the lock (for its one flush), two
    // seconds at the most.
    bool flush();

    // Syncing is what makes a flush survive power loss, and most of its cost. Only the
    // benchmark turns it off, to show that cost; it is on by default.
    void setSyncEnabled(bool enabled) { sync_ = enabled; }

    // The on-disk form of a set of values, and its reading; parse() returns false on any
    // damage and leaves out untouched. Public so tests and fuzzers can reach the format.
    using Values = std::map<std::string, std::string, std::less<>>;
    static std::string serialize(const Values& values);
    static bool parse(std::string_view text, Values& out, std::string* error = nullptr);

private:
    void ensureOpen() const;
    const std::string* find(std::string_view key) const;

    // Mutable because the process store opens its default file on first use, also by a getter.
    mutable bool opened_ = false;
    mutable std::filesystem::path path_;
    mutable Values values_;
    bool sync_ = true;
};

}  // namespace engine
