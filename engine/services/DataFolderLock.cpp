// The lock of a data folder: flock on a file of the folder, held for the object's life.
#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() {
    release();
}

void DataFolderLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

DataFolderLock::Status DataFolderLock::acquire(const std::filesystem::path& folder) {
    release();
    const std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        failure_ = file.string() + ": " + std::strerror(errno);
        return Status::Unavailable;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        failure_.clear();
        return Status::Held;
    }
    const bool busy = errno == EWOULDBLOCK;
    failure_ =
        file.string() + ": " + (busy ? "held by another copy of the game" : std::strerror(errno));
    release();
    return busy ? Status::Busy : Status::Unavailable;
}

}  // namespace engine
