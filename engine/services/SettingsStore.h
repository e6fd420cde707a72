// SettingsStore: the persistent key/value settings of the app (strings, booleans, integers).
//
// Values live in memory; flush() writes them all to one file, durably: the new contents go to
// a temporary file in the same directory, which is synced, renamed over the old file, and the
// directory is synced too. A crash or power loss at any moment therefore leaves either the old
// or the new file, never a torn or empty one. Each flush has a temporary file of its own and
// holds an advisory lock ("settings.txt.lock", flock) from writing to renaming, so two writers
// cannot tear the file either: the last flush wins whole. The lock is only tried, never waited
// for: a flush that finds it held fails (and the next one tries again), so a process that
// keeps it cannot freeze the frame. Temporary files of copies killed mid-flush are removed at
// the next open. The file is a line format with a header, one escaped "key=value" line per
// entry (any bytes round-trip: newlines, quotes, '=', UTF-8) and a trailer with the entry count
// and a CRC-32, so damage is detected rather than half-read.
//
// Only a regular file is read, never more than kMaxFileBytes, and opening it never blocks (a
// FIFO or a device in its place is not read). What happens at open:
//   - missing: an empty store.
//   - read whole, but its content does not check out (damaged): the store starts empty, the
//     file is kept beside it ("settings.txt.corrupt-<seconds>") and the log says so. Of such
//     copies the newest three are kept, and besides them the one worth the most (see
//     setKeptCopyWorth) when it is worth more than each of those three.
//   - not readable (an I/O error, no permission, not a regular file, too large): the read is
//     tried again a few times; when it still fails the file is left exactly as it is, the store
//     starts empty and refuses to flush (readFailure() says why), so nothing can replace a file
//     that may hold all of a player's progress.
//
// The process store, instance(), uses <writable path>/settings.txt (FileUtils) unless the host
// or a test calls open() with another file first; other instances serve tests and tools.
// Booleans and integers are stored as text ("true"/"false", decimal); a getter whose value
// does not parse as its type returns the default. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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

    // A settings file of a real game is a few kilobytes; nothing past this is one.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;

    // Makes file the store's file and loads it, replacing every value held in memory (unsaved
    // changes are dropped). Returns false when an existing file was damaged (the store is then
    // empty and the file set aside) or could not be read (empty, the file untouched, flushes
    // refused). A missing file gives an empty store and true.
    bool open(const std::filesystem::path& file);
    const std::filesystem::path& path() const;
    // Why the file could not be read at the last open ("" when it was read or missing): the
    // path and the reason, for the player.
    const std::string& readFailure() const;

    // How a file is read: Read with its whole text, Missing, or Failed with the reason.
    enum class ReadStatus { Read, Missing, Failed };
    using Reader = std::function<ReadStatus(const std::filesystem::path&, std::string& text,
                                            std::string& error)>;
    // The bounded read of a regular file described above. Public for the tools that look at a
    // settings file without opening it as a store.
    static ReadStatus readFile(const std::filesystem::path& file, std::string& text,
                               std::string& error);
    // Replaces readFile for this store's opens (tests inject the errors a root user never
    // meets); an empty one restores it.
    void setReader(Reader reader) { reader_ = std::move(reader); }

    // What a damaged copy of the file holds for the player, from its text: the copy worth the
    // most is never pruned. Process-wide, set by the program that knows its values; none by
    // default (then only the newest copies are kept).
    using Worth = std::function<int64_t(std::string_view text)>;
    static void setKeptCopyWorth(Worth worth);

    bool contains(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;
    int getInt(std::string_view key, int defaultValue = 0) const;

    void setString(std::string_view key, std::string_view value);
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);

    // Writes every value to the file as described above. Returns false (and logs why) when
    // the file could not be written, its lock was held, or it could not be read at open; the
    // old file is then left as it was, and failure() says why.
    bool flush();
    // Why the last flush failed, "" after one that succeeded. The same cause gives the same
    // text every time (it names the settings file, not the temporary one).
    const std::string& failure() const { return failure_; }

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
    mutable std::string readFailure_;
    std::string failure_;
    Reader reader_;
    bool sync_ = true;
};

}  // namespace engine
