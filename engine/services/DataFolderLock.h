// DataFolderLock: one running game per data folder.
//
// Two copies of the game on one folder each save their own record over the other's, and the
// coins of one vanish from the record while the ledger keeps what the other wrote. The host
// therefore takes this lock before anything reads the folder and holds it until it ends:
//
//     DataFolderLock lock;
//     if (lock.acquire(folder) == DataFolderLock::Status::Busy) { tell the player; end }
//
// It is an exclusive advisory lock (flock) on "<folder>/tarvolo.lock". The kernel drops it
// when the process ends, however it ends, so a game that was killed never keeps the next one
// out; the descriptor is not inherited by programs the game starts. A folder where the lock
// file cannot be made (missing, read-only) is no reason not to play: acquire() then reports
// Unavailable and the game's saves say what is wrong with the folder. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Status { Held, Busy, Unavailable };
    static constexpr const char* kFileName = "tarvolo.lock";

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Takes the lock of `folder`, dropping one held before. Busy when another process (or
    // another lock object) holds it.
    Status acquire(const std::filesystem::path& folder);
    // Why the last acquire() did not hold it, "" when it did.
    const std::string& failure() const { return failure_; }

private:
    void release();

    int fd_ = -1;
    std::string failure_;
};

}  // namespace engine
