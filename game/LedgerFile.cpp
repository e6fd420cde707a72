// The coin ledger's file: the last balance at open, queued lines, appends and rotation.
#include "LedgerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>

#include "engine/services/Log.h"
#include "engine/services/SaveSync.h"
#include "engine/services/SessionLog.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "Ledger";

// The first kMaxProblems problems, then how many more there were.
std::vector<std::string> bounded(std::vector<std::string> problems) {
    // With 25 problems the result is the first 20 and then "and 5 more lines skipped", so a capped
    // list holds 21 texts.
    if (problems.size() <= LedgerFile::kMaxProblems) return problems;
    const size_t more = problems.size() - LedgerFile::kMaxProblems;
    problems.resize(LedgerFile::kMaxProblems);
    problems.push_back("and " + std::to_string(more) + " more lines skipped");
    return problems;
}

void report(const fs::path& file, const std::vector<std::string>& problems) {
    for (const std::string& p : bounded(problems))
        engine::logWrite(engine::LogPriority::Error, kTag, file.string() + ": " + p);
}

// A regular file opened for reading without blocking, or -1 with why ("" for a missing one).
int openRegular(const fs::path& file, std::string& why, struct stat& st) {
    // Opening a FIFO for reading would otherwise wait until a writer appears; O_NOCTTY keeps a
    // terminal in its place from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is normal before the first append, so it gives -1 with no reason and
        // openForReading reports nothing.
        why = errno == ENOENT ? "" : std::strerror(errno);
        return -1;
    }
    // The check is made on the open descriptor, not on the path, so the file tested is the very
    // file that is read.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file, not read";
    }
    // An empty why means success here, so the caller must pass it in empty, as openForReading
    // does.
    if (!why.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// `size` bytes of fd from `from`, read in pieces; false when a read fails.
bool readRange(int fd, off_t from, size_t size, std::string& out) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const size_t piece = std::min<size_t>(size - done, 65536);
        const ssize_t n = ::pread(fd, out.data() + done, piece, from + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before the size fstat gave, for example because it was
        // shortened meanwhile; without this stop the loop would never finish.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    // Even when this is false, out keeps the bytes read so far, and both readers return them, so
    // the entries before the failure still count.
    return done == size;
}

// openRegular, with the reason it cannot be opened (if any) added to the problems.
int openForReading(const fs::path& file, struct stat& st, std::vector<std::string>& problems) {
    std::string why;
    const int fd = openRegular(file, why, st);
    if (fd < 0 && !why.empty()) problems.push_back(why);
    return fd;
}

// The whole file, at most kMaxReadBytes of it; a problem says why when it cannot be read.
std::string readFile(const fs::path& file, std::vector<std::string>& problems) {
    struct stat st {};
    const int fd = openForReading(file, st, problems);
    std::string text;
    if (fd < 0) return text;
    const auto size = static_cast<size_t>(st.st_size);
    // The size is checked before readRange allocates a buffer for it; a file past the limit yields
    // an empty text and one problem.
    if (size > LedgerFile::kMaxReadBytes)
        problems.push_back("larger than a ledger grows (" + std::to_string(size) +
                           " bytes), not read");
    else if (!readRange(fd, 0, size, text))
        problems.push_back(std::string("cannot be read whole: ") + std::strerror(errno));
    ::close(fd);
    return text;
}

// The file's last bytes, and whether they are the whole file.
std::string readTail(const fs::path& file, bool* whole, std::vector<std::string>& problems) {
    struct stat st {};
    const int fd = openForReading(file, st, problems);
    *whole = true;
    std::string text;
    if (fd < 0) return text;
    const auto size = static_cast<size_t>(st.st_size);
    // For a file of 10000 bytes, from is 1808 and whole becomes false, which tells readLedgerText
    // that the text may begin in the middle of a line.
    const size_t from = size > LedgerFile::kTailBytes ? size - LedgerFile::kTailBytes : 0;
    *whole = from == 0;
    if (!readRange(fd, static_cast<off_t>(from), size - from, text))
        problems.push_back(std::string("cannot be read: ") + std::strerror(errno));
    ::close(fd);
    return text;
}

// Carries on after short writes and interrupted calls. The count in written is right on failure
// too, and commit needs it to keep size_ true and to know whether part of a line went out.
bool writeAll(int fd, const std::string& text, size_t* written) {
    *written = 0;
    while (*written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + *written, text.size() - *written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        *written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LedgerFile& LedgerFile::instance() {
    static LedgerFile ledger;
    return ledger;
}

LedgerFile::~LedgerFile() {
    close();
}

void LedgerFile::open(const fs::path& dir, int coins, int64_t now) {
    // Closing first also drops the queue and the cut-off mark, which belong to the ledger opened
    // before and must not reach the new folder.
    close();
    dir_ = dir;
    // The last entry: of ledger.txt, or of the older file when a rotation left the new one
    // without any yet.
    std::string last;
    // True only for ledger.txt, the first name tried: appends go there, so a cut-off end of the
    // older file must not set startLine_.
    bool current = true;
    for (const char* name : {kFileName, kOldFileName}) {
        bool whole = false;
        std::vector<std::string> problems;
        const std::string text = readTail(dir / name, &whole, problems);
        const LedgerText tail = readLedgerText(text, whole);
        problems.insert(problems.end(), tail.problems.begin(), tail.problems.end());
        report(dir / name, problems);
        if (current) startLine_ = tail.cutOff;
        current = false;
        if (!tail.entries.empty()) {
            last = formatLedgerEntry(tail.entries.back());
            break;
        }
    }
    // A replay starts in a folder of its own: the recording's last entry decides for it.
    last = engine::SessionLog::instance().textRead(last);
    LedgerEntry entry;
    // The balance comes from the text even when the entry was just parsed from the file, so a live
    // run and a replay take the same path. No entry, or one that does not parse, counts as 0.
    balance_ = !last.empty() && parseLedgerEntry(last, entry) ? entry.balance : 0;
    // A failure here is not final: fd_ stays -1 and commit tries to open the file again.
    openFile();
    // Passing coins as both before and after leaves only the gap to book. With a last balance of
    // 900 and a record of 1000, one reconcile entry of +100 is queued, and it reaches the file
    // with the next commit.
    change(coins, coins, CoinReason::Reconcile, "start", now);
}

// dir_ and balance_ are kept, so lines queued after this make the next commit open the file in the
// same folder again.
void LedgerFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    startLine_ = false;
    queued_.clear();
}

bool LedgerFile::openFile() {
    const fs::path file = dir_ / kFileName;
    // Non-blocking: a FIFO in its place must not hold the game (one with no reader fails here).
    fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0644);
    struct stat st {};
    std::string why;
    // When the open failed, fstat is not run, so errno still holds the reason of the open.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    }
    if (!why.empty()) {
        failure_ = "cannot open " + file.string() + " for appending: " + why;
        engine::logWrite(engine::LogPriority::Error, kTag, failure_);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    }
    // From here on size_ is kept by adding the bytes written, so commit can judge the limit
    // without asking the system.
    size_ = static_cast<size_t>(st.st_size);
    if (size_ == 0) {
        const std::string header = std::string(kLedgerHeader) + "\n";
        size_t written = 0;
        writeAll(fd_, header, &written);
        size_ += written;
    }
    return true;
}

void LedgerFile::change(int before, int after, CoinReason reason, const char* page, int64_t now) {
    const auto add = [&](CoinReason why, int64_t balance) {
        if (balance == balance_) return;
        queued_.push_back(formatLedgerEntry({now, why, page, balance - balance_, balance}));
        balance_ = balance;
    };
    // With the ledger at 100, a change from 120 to 70 queues a reconcile entry of +20 and then the
    // change as -50. The order matters, since each amount is taken from the balance_ the entry
    // before it left.
    add(CoinReason::Reconcile, before);
    add(reason, after);
}

bool LedgerFile::commit() {
    if (queued_.empty()) return true;
    if (fd_ < 0 && (dir_.empty() || !openFile())) return false;
    // Cleared only once a descriptor is open, because a failed openFile leaves its own reason here
    // for the caller.
    failure_.clear();
    std::string text;
    for (const std::string& line : queued_) text += line + '\n';
    // At the default limit of 1048576, a file of 1048500 bytes rotates for 100 more but not for
    // 76. The second test keeps a file with nothing but its header line from replacing the older
    // ledger, even when the batch alone exceeds the limit.
    const bool rotated = size_ + text.size() > sizeLimit_ && size_ > kLedgerHeader.size() + 1;
    // A descriptor follows its file through a rename, so one left open would go on appending to
    // ledger.1.txt. openFile then creates a new ledger.txt with its header.
    if (rotated) {
        ::close(fd_);
        fd_ = -1;
        // With an error code the rename does not throw. If it fails, openFile opens the full file
        // again and the append takes it past the limit; the next commit tries to rotate again.
        std::error_code ec;
        fs::rename(dir_ / kFileName, dir_ / kOldFileName, ec);
        if (ec)
            engine::logWrite(engine::LogPriority::Error, kTag,
                             (dir_ / kFileName).string() + ": not rotated: " + ec.message());
        startLine_ = false;
        if (!openFile()) return false;
    }
    // The line break ends the cut-off piece. It is added to text only, so the lines logged for a
    // replay do not contain it.
    if (startLine_) text.insert(0, "\n");
    size_t written = 0;
    const bool ok = writeAll(fd_, text, &written);
    size_ += written;
    if (!ok) {
        // Whatever part went out is a cut-off line now; the next try starts a line of its own.
        startLine_ = written > 0 || startLine_;
        // The text holds just the path and the system's reason, with no amount or time, because
        // PageData tells the player of each distinct text once.
        failure_ = "cannot append to " + (dir_ / kFileName).string() + ": " + std::strerror(errno);
        engine::logWrite(engine::LogPriority::Error, kTag, failure_);
        return false;
    }
    startLine_ = false;
    // Both notices follow a complete append, so a commit that fails announces neither file.
    if (rotated) engine::SaveSync::instance().changed(dir_ / kOldFileName);
    engine::SaveSync::instance().changed(dir_ / kFileName);
    // Lines are logged only after the whole batch is written, so a batch that fails and is tried
    // again is logged once.
    for (const std::string& line : queued_) engine::SessionLog::instance().textWritten(line);
    queued_.clear();
    return true;
}

std::vector<LedgerEntry> LedgerFile::readAll(const fs::path& dir,
                                             std::vector<std::string>* problems) {
    std::vector<LedgerEntry> entries;
    // The older file comes first to give the entries in the order they were written; open goes the
    // other way because it needs only the latest.
    for (const char* name : {kOldFileName, kFileName}) {
        std::vector<std::string> found;
        const std::string text = readFile(dir / name, found);
        LedgerText ledger = readLedgerText(text);
        found.insert(found.end(), ledger.problems.begin(), ledger.problems.end());
        // The cap applies to each file by itself, so a badly damaged older ledger cannot crowd out
        // the problems of the current one. The caller's list is added to, not cleared.
        if (problems) {
            for (const std::string& p : bounded(std::move(found)))
                problems->push_back(std::string(name) + ": " + p);
        }
        entries.insert(entries.end(), std::make_move_iterator(ledger.entries.begin()),
                       std::make_move_iterator(ledger.entries.end()));
    }
    return entries;
}
