#include "platform/file_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace lexaro::platform {

namespace {

// The system may map a file's cached pages in huge pages of 2 MiB when the
// view starts on such a boundary: one lookup would then bring in 2 MiB.
// The view is placed one page past a boundary instead, so that every page
// is mapped on its own (and only its few neighbours come along).
constexpr size_t kHugePage = size_t{2} << 20;

void* mapOffHugePages(int fd, size_t size) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t span = size + kHugePage + page;
    void* reserved = ::mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const uintptr_t base = reinterpret_cast<uintptr_t>(reserved);
    const uintptr_t at = (base + kHugePage - 1) / kHugePage * kHugePage + page;
    void* view = ::mmap(reinterpret_cast<void*>(at), size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
    const int mapError = errno;
    // Hand back the reservation around the view (all of it if mapping failed).
    const size_t rounded = (size + page - 1) / page * page;
    if (view == MAP_FAILED) {
        ::munmap(reserved, span);
        errno = mapError;
        return MAP_FAILED;
    }
    if (at > base) ::munmap(reserved, at - base);
    if (base + span > at + rounded) ::munmap(reinterpret_cast<void*>(at + rounded), base + span - (at + rounded));
    return view;
}

}  // namespace

std::unique_ptr<FileView> FileView::open(const std::filesystem::path& path, int* error) {
    // Without O_NONBLOCK, a FIFO in the file's place would wait here for a
    // writer; it opens at once instead and shows as empty (it has no size).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = errno;
        ::close(fd);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {  // reading it would fail the same way
        *error = EISDIR;
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<FileView> view(new (std::nothrow) FileView);
    if (!view) {
        *error = ENOMEM;
        ::close(fd);
        return nullptr;
    }
    view->size_ = static_cast<size_t>(info.st_size);
    if (view->size_ > 0) {
        void* p = mapOffHugePages(fd, view->size_);
        if (p == MAP_FAILED) {
            *error = errno;
            ::close(fd);
            return nullptr;
        }
        view->data_ = static_cast<uint8_t*>(p);
    }
    ::close(fd);  // the mapping keeps the file
    return view;
}

FileView::~FileView() {
    if (data_) ::munmap(data_, size_);
}

void FileView::release(size_t offset, size_t length) {
    if (!data_ || writable_ || offset >= size_) return;
    length = std::min(length, size_ - offset);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t first = (offset + page - 1) / page * page;  // whole pages only
    const size_t end = (offset + length == size_) ? (size_ + page - 1) / page * page : (offset + length) / page * page;
    if (end > first) ::madvise(data_ + first, end - first, MADV_DONTNEED);
}

void FileView::expectRandomAccess() {
    if (!data_) return;
    ::madvise(data_, size_, MADV_RANDOM);
}

bool FileView::makeWritable() {
    if (writable_) return true;
    if (!data_) return size_ == 0;
    if (::mprotect(data_, size_, PROT_READ | PROT_WRITE) != 0) return false;
    writable_ = true;
    return true;
}

}  // namespace lexaro::platform
