// LedgerFile: the coin ledger on disk, ledger.txt beside the settings file (CoinLedger.h has
// the format).
//
// PageData queues an entry for every change of the balance and, once the record that carries
// the change is saved, has the queued lines appended here. The record is the truth: a kill
// between the two writes can cost the ledger its last lines, never make it claim coins the
// record lacks. open() catches such a gap, or a missing or foreign file, and queues one
// "reconcile" entry that brings the ledger's balance back to the record's.
//
// An append is one write(2) of the queued lines on a descriptor kept open, without fsync: a
// few microseconds, well inside a frame (tests/bench/ledger_append.cpp). Past the size limit
// the file becomes ledger.1.txt (replacing the older one) before the append. A damaged line is
// reported in the log and skipped; the file is never rewritten. A last line cut off by a kill
// is left where it is and the next entry starts on a line of its own.
//
// Only regular files are read or appended to, and opening one never blocks (a FIFO or a device
// in its place is reported, not read); a start reads the last kTailBytes, readAll() a file of
// at most kMaxReadBytes (far past the size limit), and at most kMaxProblems damaged lines a
// file are reported one by one, the rest as a count.
//
// In a recorded session the last entry read at open() and every line appended are logged
// (SessionLog read/wrote), so a replay takes the same reconcile decision and checks that it
// writes the same ledger. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "CoinLedger.h"

class LedgerFile {
public:
    static constexpr const char* kFileName = "ledger.txt";
    static constexpr const char* kOldFileName = "ledger.1.txt";
    static constexpr size_t kDefaultSizeLimit = size_t{1} << 20;
    // Enough for the last entries of any ledger: an entry line is under 80 bytes.
    static constexpr size_t kTailBytes = 8192;
    static constexpr size_t kMaxReadBytes = size_t{16} << 20;
    static constexpr size_t kMaxProblems = 20;

    // The ledger PageData writes.
    static LedgerFile& instance();

    LedgerFile() = default;
    LedgerFile(const LedgerFile&) = delete;
    LedgerFile& operator=(const LedgerFile&) = delete;
    ~LedgerFile();

    // Opens the ledger in `dir` for a record whose balance is `coins`, dropping anything still
    // queued for the one open before. The balance of its last entry (0 for none) is the
    // ledger's; when it differs from coins a reconcile entry of the difference is queued.
    void open(const std::filesystem::path& dir, int coins, int64_t now);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Queues the change of the balance from `before` to `after` (nothing when equal). When
    // the ledger's balance is not `before`, coins changed without an entry: a reconcile entry
    // of the gap goes first, so the change itself keeps its own amount.
    void change(int before, int after, CoinReason reason, const char* page, int64_t now);
    // Appends the queued lines, rotating first when the file is past the limit. False, logged,
    // when the write fails; the lines then stay queued for the next commit.
    bool commit();
    // Why the last commit failed, "" after one that succeeded; the same cause gives the same
    // text every time.
    const std::string& failure() const { return failure_; }
    // The balance after the last entry queued or written.
    int64_t balance() const { return balance_; }

    void setSizeLimit(size_t bytes) { sizeLimit_ = bytes; }

    // Every entry of ledger.1.txt then ledger.txt in `dir`; each skipped line is added to
    // `problems` with its file and line.
    static std::vector<LedgerEntry> readAll(const std::filesystem::path& dir,
                                            std::vector<std::string>* problems = nullptr);

private:
    // Opens ledger.txt for appending, writing the header into a new or empty one.
    bool openFile();

    std::filesystem::path dir_;
    int fd_ = -1;
    size_t size_ = 0;
    size_t sizeLimit_ = kDefaultSizeLimit;
    bool startLine_ = false;           // the file ends inside a cut-off line
    std::vector<std::string> queued_;  // lines not yet appended, without their '\n'
    int64_t balance_ = 0;
    std::string failure_;
};
