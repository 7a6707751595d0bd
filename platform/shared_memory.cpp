#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device_root.h"
#include "platform/file_lock.h"

namespace lexaro::platform {

namespace {

std::string sanitized(std::string_view name) {
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-' || c == '.';
        out += plain ? c : '_';
    }
    return out;
}

// Each opener holds a shared lock on the users file; whoever can take it
// exclusively is alone and may remove or recreate the area.
fs::path usersFile(std::string_view name) {
    auto dir = runtimeDir() / "shm";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir / (sanitized(name) + ".users");
}

fs::path guardFile(std::string_view name) {
    return runtimeDir() / "shm" / (sanitized(name) + ".lock");
}

}  // namespace

std::string SharedArea::systemName(std::string_view name) {
    return "/lexaro-" + deviceScope() + "-" + sanitized(name);
}

std::unique_ptr<SharedArea> SharedArea::openOrCreate(std::string_view name, size_t size, bool* created) {
    if (created) *created = false;
    if (size == 0) return nullptr;
    auto users = usersFile(name);
    auto guardPath = guardFile(name);
    FileLock guard(guardPath);
    if (!guard.locked()) return nullptr;

    std::unique_ptr<SharedArea> area(new SharedArea);
    // The guard is held here: a failure closes the area at once, since its
    // destructor would wait for this very guard.
    auto fail = [&area] {
        area->closeGuarded();
        return std::unique_ptr<SharedArea>();
    };
    area->guardPath_ = guardPath;
    area->systemName_ = systemName(name);
    area->usersFd_ = ::open(users.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (area->usersFd_ < 0) return fail();

    // Nobody holds it: whatever is left in the system is stale (a program
    // that died); start afresh, as a newly created mapping would.
    if (::flock(area->usersFd_, LOCK_EX | LOCK_NB) == 0) ::shm_unlink(area->systemName_.c_str());
    ::flock(area->usersFd_, LOCK_SH);

    bool madeIt = false;
    int fd = ::shm_open(area->systemName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        madeIt = true;
    } else {
        fd = ::shm_open(area->systemName_.c_str(), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) return fail();
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return fail();
    }
    if (static_cast<size_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        if (madeIt) ::shm_unlink(area->systemName_.c_str());
        return fail();
    }
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) {
        if (madeIt) ::shm_unlink(area->systemName_.c_str());
        return fail();
    }
    area->view_ = view;
    area->size_ = size;
    if (created) *created = madeIt;
    return area;
}

void SharedArea::closeGuarded() {
    if (view_) ::munmap(view_, size_);
    view_ = nullptr;
    if (usersFd_ >= 0) {
        ::flock(usersFd_, LOCK_UN);
        if (::flock(usersFd_, LOCK_EX | LOCK_NB) == 0) {
            ::shm_unlink(systemName_.c_str());
            ::flock(usersFd_, LOCK_UN);
        }
        ::close(usersFd_);
        usersFd_ = -1;
    }
}

SharedArea::~SharedArea() {
    // An area that failed to open was closed under the guard it held then.
    if (!view_ && usersFd_ < 0) return;
    FileLock guard(guardPath_);
    closeGuarded();
}

bool SharedArea::flush(size_t offset, size_t length) {
    if (!view_ || offset > size_) return false;
    length = std::min(length, size_ - offset);
    // Shared mappings are coherent between processes on Linux; a barrier
    // is all a reader on another core needs.
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    return true;
}

}  // namespace lexaro::platform
