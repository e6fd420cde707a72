// Log: the engine's one diagnostic channel, in the spirit of the Android system log.
//
// Every entry has a priority (the Android values, so the game's "priority 6" is Error), a tag
// and a text. By default entries go to standard error as one line "E/TAG: text" (trailing line
// ends of the text are dropped, since the log adds its own). Tests install a sink, or use
// LogCapture, to read what was logged instead. Any thread may log: the HTTP worker does.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogPriority { Verbose = 2, Debug, Info, Warn, Error, Fatal };

// The letter of a priority in the log line: V, D, I, W, E, F.
char logPriorityLetter(LogPriority priority);

void logWrite(LogPriority priority, std::string_view tag, std::string_view text);

// Where entries go instead of standard error; an empty sink restores standard error.
// Returns the previous sink. Calls to the sink are serialised.
using LogSink = std::function<void(LogPriority, std::string_view tag, std::string_view text)>;
LogSink setLogSink(LogSink sink);

// Records every entry logged while it lives (and does not print them); restores the previous
// sink when it dies. Captures do not nest across threads; one at a time per test.
class LogCapture {
public:
    struct Entry {
        LogPriority priority;
        std::string tag;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries() const;
    // True when some entry's text contains the given piece.
    bool contains(std::string_view piece) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    LogSink previous_;
};

}  // namespace engine
