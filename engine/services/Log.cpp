// The log: standard error by default, a replaceable sink for tests.
#include "engine/services/Log.h"

#include <cstdio>

namespace engine {

namespace {

// Built on first use, so code that logs during static initialisation still finds a live mutex.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Read and replaced only with sinkMutex() held. An empty function stands for standard error.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

void writeToStderr(LogPriority priority, std::string_view tag, std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string line;
    line.reserve(tag.size() + text.size() + 4);
    line += logPriorityLetter(priority);
    line += '/';
    line += tag;
    line += ": ";
    line += text;
    line += '\n';
    // The length is passed explicitly, so a zero byte inside the text does not cut the line short.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

char logPriorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
        case LogPriority::Fatal:
            return 'F';
    }
    // Reached only by a value outside the enumerators, such as a cast 0.
    return '?';
}

void logWrite(LogPriority priority, std::string_view tag, std::string_view text) {
    // Held while the sink runs, so a sink must not call logWrite() or setLogSink(): the mutex is
    // not recursive.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(priority, tag, text);
    } else {
        writeToStderr(priority, tag, text);
    }
}

LogSink setLogSink(LogSink sink) {
    // Waits for a sink call in progress, so once this returns no thread is still inside the
    // previous sink.
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ =
        setLogSink([this](LogPriority priority, std::string_view tag, std::string_view text) {
            // Readers do not hold the sink mutex, so the entries need their own lock, taken second
            // here.
            std::lock_guard lock(mutex_);
            entries_.push_back({priority, std::string(tag), std::string(text)});
        });
}

// The swap happens while the members are still alive, so the lambda's captured this never outlives
// them.
LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::contains(std::string_view piece) const {
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_) {
        if (entry.text.find(piece) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
