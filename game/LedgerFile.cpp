// The coin ledger's file: the last balance at open, queued lines, appends and rotation.
#include "LedgerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/services/Log.h"
#include "engine/services/SessionLog.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "Ledger";
// Enough for the last entries of any ledger: an entry line is under 80 bytes.
constexpr std::streamoff kTailBytes = 8192;

void report(const fs::path& file, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        engine::logWrite(engine::LogPriority::Error, kTag, file.string() + ": " + p);
}

// A file that is missing or cannot be opened reads as an empty text, with nothing logged.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file's last bytes, and whether they are the whole file.
std::string readTail(const fs::path& file, bool* whole) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file's size; a file that cannot be
    // opened counts as 0 and yields an empty text. A file of 10000 bytes is read from 1808 on,
    // usually the middle of a line, which is why the reader is told whether it has the whole file.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
    *whole = from == 0;
    if (size <= 0) return {};
    in.seekg(from);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeAll(int fd, const std::string& text, size_t* written) {
    *written = 0;
    // write(2) may take only part of the text or be interrupted by a signal, so the loop goes on
    // from the first byte not yet taken. On failure *written still counts the bytes that went out.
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
    close();
    dir_ = dir;
    // The last entry: of ledger.txt, or of the older file when a rotation left the new one
    // without any yet.
    std::string last;
    bool current = true;
    for (const char* name : {kFileName, kOldFileName}) {
        bool whole = false;
        const LedgerText tail = readLedgerText(readTail(dir / name, &whole), whole);
        report(dir / name, tail.problems);
        // Appends go to ledger.txt only, so a cut-off end of the older file must not set the flag.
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
    // With no entry to go by, a record of 1000 coins gets a reconcile entry of +1000.
    balance_ = !last.empty() && parseLedgerEntry(last, entry) ? entry.balance : 0;
    openFile();
    // Equal before and after leave only the reconcile step to act: with a ledger at 950 and a
    // record at 1000 it queues +50, and the second step then finds the balances equal.
    change(coins, coins, CoinReason::Reconcile, "start", now);
}

// Queued lines are dropped, not written, so a commit() has to come first if they matter. The
// folder and the balance stay as they were.
void LedgerFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    startLine_ = false;
    queued_.clear();
}

bool LedgerFile::openFile() {
    const fs::path file = dir_ / kFileName;
    fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        engine::logWrite(engine::LogPriority::Error, kTag,
                         file.string() + ": cannot open for appending: " + std::strerror(errno));
        // The descriptor is open here when only fstat failed. It is closed after the message is
        // made, since close could change errno.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    }
    // From here on the size is counted in memory, so commit() can test the limit without asking
    // the file system.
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
    // Amounts are taken from the ledger's own running balance, so each entry follows on from the
    // one before. With the ledger at 900, a change from 1000 to 990 queues +100 as reconcile, then
    // -10 for its reason.
    const auto add = [&](CoinReason why, int64_t balance) {
        if (balance == balance_) return;
        queued_.push_back(formatLedgerEntry({now, why, page, balance - balance_, balance}));
        balance_ = balance;
    };
    add(CoinReason::Reconcile, before);
    add(reason, after);
}

bool LedgerFile::commit() {
    if (queued_.empty()) return true;
    // An empty folder means open() has not run yet. Otherwise a file that could not be opened
    // earlier is tried again at each commit that has lines to write.
    if (fd_ < 0 && (dir_.empty() || !openFile())) return false;
    std::string text;
    for (const std::string& line : queued_) text += line + '\n';
    // A file holding no more than its header line is not rotated, even for a batch above the
    // limit: that would replace the older file's entries with an empty ledger.
    if (size_ + text.size() > sizeLimit_ && size_ > kLedgerHeader.size() + 1) {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        // When the rename fails, openFile() below opens the same file again and the append goes
        // ahead past the limit.
        fs::rename(dir_ / kFileName, dir_ / kOldFileName, ec);
        if (ec)
            engine::logWrite(engine::LogPriority::Error, kTag,
                             (dir_ / kFileName).string() + ": not rotated: " + ec.message());
        startLine_ = false;
        if (!openFile()) return false;
    }
    if (startLine_) text.insert(0, "\n");
    size_t written = 0;
    const bool ok = writeAll(fd_, text, &written);
    size_ += written;
    if (!ok) {
        // Whatever part went out is a cut-off line now; the next try starts a line of its own.
        startLine_ = written > 0 || startLine_;
        engine::logWrite(engine::LogPriority::Error, kTag,
                         (dir_ / kFileName).string() + ": append failed: " + std::strerror(errno));
        return false;
    }
    startLine_ = false;
    // Lines reach the session log only once the whole append has succeeded, in the order they were
    // queued.
    for (const std::string& line : queued_) engine::SessionLog::instance().textWritten(line);
    queued_.clear();
    return true;
}

std::vector<LedgerEntry> LedgerFile::readAll(const fs::path& dir,
                                             std::vector<std::string>* problems) {
    std::vector<LedgerEntry> entries;
    // The older file comes first, so the entries run from oldest to newest; open() looks the other
    // way round because it wants the last one.
    for (const char* name : {kOldFileName, kFileName}) {
        LedgerText text = readLedgerText(readFile(dir / name));
        if (problems) {
            for (const std::string& p : text.problems)
                problems->push_back(std::string(name) + ": " + p);
        }
        entries.insert(entries.end(), std::make_move_iterator(text.entries.begin()),
                       std::make_move_iterator(text.entries.end()));
    }
    return entries;
}
