/*
 * Takes an flock without waiting and ties it to the object's life; a failed attempt still returns
 * an object, with the reason in it.
 */
#include "backends/sqlite/StoreLock.h"

#include "backends/sqlite/StoreFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace roadside {

std::shared_ptr<StoreLock> StoreLock::take(const std::string& file) {
    std::shared_ptr<StoreLock> lock(new StoreLock());
    storefiles::makeFolders(file);
    // Close-on-exec keeps a started program from inheriting the descriptor, and with it the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        lock->why_ = errno == EROFS || errno == EACCES || errno == EPERM ? "its folder cannot be written"
                                                                         : std::strerror(errno);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lock->inUse_ = errno == EWOULDBLOCK;
        lock->why_ = lock->inUse_ ? "it is open in another copy of the game" : std::strerror(errno);
        ::close(fd);
        return lock;
    }
    lock->fd_ = fd;
    return lock;
}

// Closing the descriptor releases the flock; the lock file itself stays.
StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace roadside
