/*
 * Reads a file through POSIX calls into a string or byte vector, up to a byte limit, and reports
 * failures as plain reasons. Writes files through a temporary file that is flushed to disk and
 * then renamed over the target.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lexaro::platform {

namespace {

std::string reasonFor(int error, const char* action) {
    if (error == EISDIR) return "it is a folder";
    return std::string("it cannot be ") + action + " (" + std::strerror(error) + ")";
}

template <typename Container>
std::optional<Container> readInto(const std::filesystem::path& path, std::string* why, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = reasonFor(errno, "opened");
        return std::nullopt;
    }
    Container content;
    char buffer[65536];
    while (content.size() < maxBytes) {
        // Each read asks for at most 64 KiB and never more than is left under maxBytes, so the
        // result stops exactly at the limit; with maxBytes 0 nothing is read and an empty result
        // is returned.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - content.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // A folder opens for reading; the first read says what it is.
            if (why) *why = reasonFor(errno, "read");
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.insert(content.end(), buffer, buffer + n);
    }
    ::close(fd);
    return content;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* why, size_t maxBytes) {
    return readInto<std::string>(path, why, maxBytes);
}

std::optional<std::vector<uint8_t>> readWholeFileBytes(const std::filesystem::path& path, std::string* why,
                                                       size_t maxBytes) {
    return readInto<std::vector<uint8_t>>(path, why, maxBytes);
}

bool writeFileAtomically(const std::filesystem::path& target, const void* data, size_t size) {
    // The process id keeps two processes that write the same target from sharing a temporary file:
    // target notes.txt in process 42 writes notes.txt.tmp.42.
    const std::string tmp = target.string() + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Cleaning up must not hide why the write failed.
    auto fail = [&tmp, &fd]() {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        errno = error;
        return false;
    };
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    // write may store fewer bytes than asked, so the loop goes on from where it stopped until all
    // size bytes are written.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail();
    const int closed = ::close(fd);
    // fd is set to -1 before the close result is checked, so fail does not close it a second time.
    fd = -1;
    if (closed != 0) return fail();
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail();
    return true;
}

}  // namespace lexaro::platform
