#pragma once
// An exclusive advisory lock on a lock file (flock), held for the lifetime
// of the object. Several processes of one device serialise their updates of
// shared files with it.

#include <filesystem>

namespace lexaro::platform {

class FileLock {
public:
    enum class Mode { Exclusive, Shared };
    explicit FileLock(const std::filesystem::path& lockFile, Mode mode = Mode::Exclusive);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace lexaro::platform
