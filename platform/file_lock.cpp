/*
 * Takes an flock advisory lock, exclusive or shared, on a lock file it opens or creates, and holds
 * it until destruction; any failure leaves fd_ at -1.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace lexaro::platform {

FileLock::FileLock(const std::filesystem::path& lockFile, Mode mode) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int op = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    // Waits again when a signal interrupts it; other errors close the file so locked() reports
    // false.
    while (::flock(fd_, op) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace lexaro::platform
