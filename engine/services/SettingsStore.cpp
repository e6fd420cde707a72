// The settings store: memory map, line format with checksum, atomic durable flush.
#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SaveSync.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "SettingsStore";
constexpr std::string_view kHeader = "tarvolo-settings 1\n";
constexpr std::string_view kTrailer = "#end ";

void escapeInto(std::string& out, std::string_view raw) {
    for (char c : raw) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                out += "\\=";
                break;
            default:
                out += c;
        }
    }
}

// Reads escaped text up to an unescaped '=' (when stopAtEquals) or the end of the piece.
// Returns false on a dangling or unknown escape.
bool unescape(std::string_view& piece, std::string& out, bool stopAtEquals) {
    while (!piece.empty()) {
        char c = piece.front();
        if (c == '=' && stopAtEquals) return true;
        piece.remove_prefix(1);
        if (c != '\\') {
            out += c;
            continue;
        }
        if (piece.empty()) return false;
        switch (piece.front()) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '=':
                out += '=';
                break;
            default:
                return false;
        }
        piece.remove_prefix(1);
    }
    return !stopAtEquals;
}

uint32_t crcOf(std::string_view text) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a uInt length; settings are far below 4 GB, but feed it in pieces anyway.
    while (!text.empty()) {
        const auto n = static_cast<uInt>(std::min<size_t>(text.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), n);
        text.remove_prefix(n);
    }
    return static_cast<uint32_t>(crc);
}

std::string errnoText(const char* what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// Set-aside files kept per settings file besides the one worth the most; older ones go, so
// that a file damaged again and again cannot fill the disk.
constexpr size_t kKeptCorruptFiles = 3;

// How often, and how far apart, a read that failed is tried again: a disk that hiccups once
// must not end the game.
constexpr int kReadAttempts = 3;
constexpr useconds_t kReadRetryDelayUs = 20'000;

SettingsStore::Worth& keptCopyWorth() {
    static SettingsStore::Worth worth;
    return worth;
}

// Parses the digits at the start of text; false when there are none.
bool leadingNumber(std::string_view& text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

// The files beside `file` named "<file's name><tag><rest>", each with its rest.
std::vector<std::pair<std::string, fs::path>> filesBeside(const fs::path& file,
                                                          std::string_view tag) {
    const std::string prefix = file.filename().string() + std::string(tag);
    std::vector<std::pair<std::string, fs::path>> found;
    std::error_code ec;
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            found.emplace_back(name.substr(prefix.size()), entry.path());
    }
    return found;
}

// What a kept copy holds for the player; a copy that cannot be read anymore holds nothing.
int64_t worthOf(const fs::path& copy) {
    if (!keptCopyWorth()) return 0;
    std::string text, error;
    if (SettingsStore::readFile(copy, text, error) != SettingsStore::ReadStatus::Read) return 0;
    return keptCopyWorth()(text);
}

// Removes all but the newest kKeptCorruptFiles of "<file>.corrupt-<seconds>[-<n>]", and keeps
// besides them the older copy worth the most when it is worth more than every one of those.
void pruneSetAside(const fs::path& path) {
    std::vector<std::tuple<long long, long long, fs::path>> found;
    for (const auto& [name, file] : filesBeside(path, ".corrupt-")) {
        std::string_view rest = name;
        long long seconds = 0, n = 0;
        if (!leadingNumber(rest, seconds)) continue;
        if (!rest.empty()) {
            if (rest.front() != '-') continue;
            rest.remove_prefix(1);
            if (!leadingNumber(rest, n) || !rest.empty()) continue;
        }
        found.emplace_back(seconds, n, file);
    }
    if (found.size() <= kKeptCorruptFiles) return;
    std::sort(found.begin(), found.end());
    const size_t older = found.size() - kKeptCorruptFiles;
    int64_t newestWorth = INT64_MIN;
    for (size_t i = older; i < found.size(); ++i)
        newestWorth = std::max(newestWorth, worthOf(std::get<2>(found[i])));
    size_t keep = older;  // none
    int64_t best = newestWorth;
    for (size_t i = 0; i < older; ++i) {
        if (const int64_t worth = worthOf(std::get<2>(found[i])); worth > best) {
            best = worth;
            keep = i;
        }
    }
    std::error_code ec;
    for (size_t i = 0; i < older; ++i) {
        if (i != keep) fs::remove(std::get<2>(found[i]), ec);
    }
}

// Moves a bad settings file out of the way under a name that does not exist yet.
fs::path setAside(const fs::path& path) {
    const std::string base = path.string() + ".corrupt-" + std::to_string(Clock::now().seconds);
    fs::path target = base;
    std::error_code ec;
    for (int i = 1; fs::exists(target, ec); ++i) target = base + "-" + std::to_string(i);
    fs::rename(path, target, ec);
    if (ec) return {};
    pruneSetAside(path);
    return target;
}

// An exclusive advisory lock on "<file>.lock", held while the object lives. Every copy of the
// program that flushes or opens the same file takes it, so one copy's flush never runs into
// another's, and a copy never sets aside a file another is replacing.
class FileLock {
public:
    explicit FileLock(const fs::path& file) {
        const std::string lockPath = file.string() + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            failure_ = errnoText("cannot open the lock", lockPath);
            return;
        }
        // Only tried: a holder that keeps it (stopped, hung on a dead disk, or not this game at
        // all) must not freeze the main thread; the caller's next flush tries again.
        int result = 0;
        do {
            result = ::flock(fd_, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            failure_ = errno == EWOULDBLOCK
                           ? "cannot lock " + lockPath + ": another program holds it"
                           : errnoText("cannot lock", lockPath);
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    const std::string& failure() const { return failure_; }

private:
    int fd_ = -1;
    std::string failure_;
};

// The temporary files of flushes are "<file>.tmp-<pid>-<n>": no two flushes, of this copy of
// the program or another, ever write the same one.
constexpr std::string_view kTemporaryTag = ".tmp-";

// Creates a temporary file no other flush uses; -1 (errno set) when none can be created.
int createTemporary(const fs::path& file, fs::path& temp) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file.string() + std::string(kTemporaryTag) + std::to_string(::getpid()) + "-" +
               std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Removes the temporary files that copies of the program which no longer run left behind
// when they were killed in the middle of a flush.
void removeStaleTemporaries(const fs::path& file) {
    for (const auto& [name, temp] : filesBeside(file, kTemporaryTag)) {
        std::string_view rest = name;
        long long pid = 0;
        if (!leadingNumber(rest, pid) || pid <= 0 || pid > INT32_MAX) continue;
        std::error_code ec;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(temp, ec);
    }
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

fs::path SettingsStore::defaultPath() {
    return fs::path(FileUtils::instance().writablePath()) / "settings.txt";
}

std::string SettingsStore::serialize(const Values& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        escapeInto(out, key);
        out += '=';
        escapeInto(out, value);
        out += '\n';
    }
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "%zu %08x\n", values.size(), crcOf(out));
    out += kTrailer;
    out += trailer;
    return out;
}

bool SettingsStore::parse(std::string_view text, Values& out, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (text.substr(0, kHeader.size()) != kHeader) return fail("bad header");
    if (text.empty() || text.back() != '\n') return fail("truncated");
    const size_t trailerAt = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view body = text.substr(0, trailerAt);
    std::string_view trailer = text.substr(trailerAt);
    if (trailerAt < kHeader.size() || trailer.substr(0, kTrailer.size()) != kTrailer) {
        return fail("no trailer");
    }
    trailer.remove_prefix(kTrailer.size());
    size_t count = 0;
    uint32_t crc = 0;
    auto [countEnd, countErr] =
        std::from_chars(trailer.data(), trailer.data() + trailer.size(), count);
    if (countErr != std::errc() || *countEnd != ' ') return fail("bad trailer");
    auto [crcEnd, crcErr] = std::from_chars(countEnd + 1, trailer.data() + trailer.size(), crc, 16);
    if (crcErr != std::errc() || *crcEnd != '\n') return fail("bad trailer");
    if (crcOf(body) != crc) return fail("checksum mismatch");

    Values values;
    std::string_view lines = body.substr(kHeader.size());
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end + 1);
        std::string key, value;
        if (!unescape(line, key, true)) return fail("bad entry");
        line.remove_prefix(1);  // the '='
        if (!unescape(line, value, false)) return fail("bad entry");
        if (!values.emplace(std::move(key), std::move(value)).second) return fail("duplicate key");
    }
    if (values.size() != count) return fail("entry count mismatch");
    out = std::move(values);
    return true;
}

SettingsStore::ReadStatus SettingsStore::readFile(const fs::path& file, std::string& text,
                                                  std::string& error) {
    text.clear();
    // Non-blocking, so that a FIFO without a writer cannot hold the open; only a regular file
    // is read past it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = std::strerror(errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    } else if (static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) {
        error = "it is larger than a settings file can be";
    } else {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
            // A file that grows while it is read is no settings file either.
            if (text.size() > kMaxFileBytes) {
                error = "it is larger than a settings file can be";
                break;
            }
        }
    }
    ::close(fd);
    if (error.empty()) return ReadStatus::Read;
    text.clear();
    return ReadStatus::Failed;
}

void SettingsStore::setKeptCopyWorth(Worth worth) {
    keptCopyWorth() = std::move(worth);
}

bool SettingsStore::open(const fs::path& file) {
    opened_ = true;
    path_ = file;
    values_.clear();
    readFailure_.clear();
    // Without the lock (a folder that is not there yet, or a holder that keeps it) the file is
    // still read; only a writer flushing at this very moment could then be overtaken.
    const FileLock lock(file);
    removeStaleTemporaries(file);
    std::string text;
    std::string why;
    ReadStatus status = ReadStatus::Failed;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (attempt > 0) ::usleep(kReadRetryDelayUs);
        why.clear();
        status = reader_ ? reader_(file, text, why) : readFile(file, text, why);
        if (status != ReadStatus::Failed) break;
    }
    if (status == ReadStatus::Missing) return true;
    if (status == ReadStatus::Failed) {
        readFailure_ = file.string() + ": " + why;
        logWrite(LogPriority::Error, kTag,
                 "settings file " + readFailure_ + "; it is left as it is and nothing is saved");
        return false;
    }
    if (parse(text, values_, &why)) return true;
    const fs::path kept = setAside(file);
    logWrite(LogPriority::Error, kTag,
             "settings file " + file.string() + " is damaged (" + why + "); starting empty, " +
                 (kept.empty() ? std::string("and it could not be moved aside")
                               : "the old file is kept as " + kept.string()));
    return false;
}

const fs::path& SettingsStore::path() const {
    ensureOpen();
    return path_;
}

const std::string& SettingsStore::readFailure() const {
    ensureOpen();
    return readFailure_;
}

void SettingsStore::ensureOpen() const {
    if (!opened_) const_cast<SettingsStore*>(this)->open(defaultPath());
}

const std::string* SettingsStore::find(std::string_view key) const {
    ensureOpen();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::contains(std::string_view key) const {
    return find(key) != nullptr;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = find(key);
    return value ? *value : std::string(defaultValue);
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    const std::string* value = find(key);
    if (value && *value == "true") return true;
    if (value && *value == "false") return false;
    return defaultValue;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    const std::string* value = find(key);
    if (!value) return defaultValue;
    int result = 0;
    const char* end = value->data() + value->size();
    auto [ptr, err] = std::from_chars(value->data(), end, result);
    return err == std::errc() && ptr == end ? result : defaultValue;
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    ensureOpen();
    values_.insert_or_assign(std::string(key), std::string(value));
}

void SettingsStore::setBool(std::string_view key, bool value) {
    setString(key, value ? "true" : "false");
}

void SettingsStore::setInt(std::string_view key, int value) {
    setString(key, std::to_string(value));
}

bool SettingsStore::flush() {
    ensureOpen();
    const auto fail = [this](std::string why) {
        failure_ = std::move(why);
        logWrite(LogPriority::Error, kTag, failure_);
        return false;
    };
    if (!readFailure_.empty()) return fail("cannot read " + readFailure_ + "; it is not replaced");
    const std::string text = serialize(values_);
    const fs::path dir = path_.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);

    const FileLock lock(path_);
    if (!lock.held()) return fail(lock.failure() + "; the settings were not written");
    fs::path temp;
    const int fd = createTemporary(path_, temp);
    if (fd < 0) return fail(errnoText("cannot create a new", path_));
    std::string failure;
    if (!writeAll(fd, text)) {
        failure = errnoText("cannot write", path_);
    } else if (sync_ && ::fsync(fd) != 0) {
        failure = errnoText("cannot sync", path_);
    }
    if (::close(fd) != 0 && failure.empty()) failure = errnoText("cannot close", path_);
    if (failure.empty() && ::rename(temp.c_str(), path_.c_str()) != 0) {
        failure = errnoText("cannot replace", path_);
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return fail(failure);
    }
    // The rename is only durable once the directory entry itself is on disk.
    if (sync_ && !syncDirectory(dir)) return fail(errnoText("cannot sync the folder of", path_));
    failure_.clear();
    SaveSync::instance().changed(path_);
    return true;
}

}  // namespace engine
