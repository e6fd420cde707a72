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
#include <cstdio>
#include <cstring>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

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

// Reads the whole file; false when it cannot be read (a missing file sets errno ENOENT).
bool readAll(const fs::path& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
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

// Set-aside files kept per settings file; older ones go, so that a file damaged again and
// again cannot fill the disk.
constexpr size_t kKeptCorruptFiles = 3;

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

// Removes all but the newest kKeptCorruptFiles of "<file>.corrupt-<seconds>[-<n>]".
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
    std::error_code ec;
    for (size_t i = 0; i + kKeptCorruptFiles < found.size(); ++i)
        fs::remove(std::get<2>(found[i]), ec);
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
    static constexpr int kLockWaitMs = 2000;

    explicit FileLock(const fs::path& file) {
        const std::string lockPath = file.string() + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            failure_ = errnoText("cannot open the lock", lockPath);
            return;
        }
        // Another copy holds it for one flush, a few milliseconds; one that holds it far
        // longer (stopped, or hung on a dead disk) must not freeze this copy's main thread.
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++waited) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited == kLockWaitMs) {
                failure_ = errnoText("cannot lock", lockPath);
                ::close(fd_);
                fd_ = -1;
                return;
            }
            ::usleep(1000);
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

bool SettingsStore::open(const fs::path& file) {
    opened_ = true;
    path_ = file;
    values_.clear();
    // Without the lock (a folder that is not there yet) the file is still read; only a copy
    // that is flushing at this very moment could then be overtaken.
    const FileLock lock(file);
    removeStaleTemporaries(file);
    std::string text;
    std::string why;
    if (readAll(file, text)) {
        if (parse(text, values_, &why)) return true;
    } else if (errno == ENOENT) {
        return true;
    } else {
        why = std::strerror(errno);
    }
    const fs::path kept = setAside(file);
    logWrite(LogPriority::Error, kTag,
             "settings file " + file.string() + " is unusable (" + why + "); starting empty, " +
                 (kept.empty() ? std::string("and it could not be moved aside")
                               : "the old file is kept as " + kept.string()));
    return false;
}

const fs::path& SettingsStore::path() const {
    ensureOpen();
    return path_;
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
    const std::string text = serialize(values_);
    const fs::path dir = path_.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);

    const FileLock lock(path_);
    if (!lock.held()) {
        logWrite(LogPriority::Error, kTag, lock.failure() + "; the settings were not written");
        return false;
    }
    fs::path temp;
    const int fd = createTemporary(path_, temp);
    if (fd < 0) {
        logWrite(LogPriority::Error, kTag, errnoText("cannot create", temp));
        return false;
    }
    std::string failure;
    if (!writeAll(fd, text)) {
        failure = errnoText("cannot write", temp);
    } else if (sync_ && ::fsync(fd) != 0) {
        failure = errnoText("cannot sync", temp);
    }
    if (::close(fd) != 0 && failure.empty()) failure = errnoText("cannot close", temp);
    if (failure.empty() && ::rename(temp.c_str(), path_.c_str()) != 0) {
        failure = errnoText("cannot replace", path_);
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        logWrite(LogPriority::Error, kTag, failure);
        return false;
    }
    // The rename is only durable once the directory entry itself is on disk.
    if (sync_ && !syncDirectory(dir)) {
        logWrite(LogPriority::Error, kTag, errnoText("cannot sync the folder of", path_));
        return false;
    }
    return true;
}

}  // namespace engine
