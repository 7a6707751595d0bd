/*
 * Carries fixed-size Frame headers, each followed by an optional UTF-16 payload, over abstract
 * Unix stream sockets addressed by process id. A process listens with listenHere, and peers reach
 * it through connectTo. writeFrame fills in payloadBytes itself. readFrame rejects a header with
 * the wrong magic, an odd length or a payload over 64 KiB before it allocates anything.
 */
#include "platform/message_wire.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device_root.h"

namespace lexaro::platform::wire {

namespace {

constexpr uint32_t kMaxPayload = 64 * 1024;

sockaddr_un addressOf(int pid, socklen_t* len) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string name = endpointName(pid);
    // Abstract namespace: a leading zero byte, no file in the file system.
    addr.sun_path[0] = '\0';
    // The length counts the leading zero byte plus the name with no terminator, because an
    // abstract name is exactly that many bytes and trailing zeros would become part of it.
    std::memcpy(addr.sun_path + 1, name.data(), std::min(name.size(), sizeof(addr.sun_path) - 2));
    *len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return addr;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::recv(fd, p, size, 0);
        // Zero means the peer closed before all requested bytes arrived, which counts as failure.
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string endpointName(int pid) { return "lexaro-" + deviceScope() + "-" + std::to_string(pid); }

int connectTo(int pid) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t len;
    sockaddr_un addr = addressOf(pid, &len);
    while (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return -1;
    }
    return fd;
}

int listenHere() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t len;
    sockaddr_un addr = addressOf(::getpid(), &len);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeFrame(int fd, const Frame& frame, const std::u16string& payload) {
    Frame f = frame;
    // Each UTF-16 unit is two bytes, so a 5-character payload gives payloadBytes 10.
    f.payloadBytes = static_cast<uint32_t>(payload.size() * 2);
    if (!writeAll(fd, &f, sizeof f)) return false;
    return payload.empty() || writeAll(fd, payload.data(), payload.size() * 2);
}

std::optional<Frame> readFrame(int fd, std::u16string* payload) {
    Frame f;
    if (!readAll(fd, &f, sizeof f)) return std::nullopt;
    // Compares against a default-constructed Frame so the magic constant lives in one place.
    if (f.magic != Frame{}.magic || f.payloadBytes > kMaxPayload || f.payloadBytes % 2 != 0)
        return std::nullopt;
    std::u16string text(f.payloadBytes / 2, u'\0');
    if (f.payloadBytes && !readAll(fd, text.data(), f.payloadBytes)) return std::nullopt;
    if (payload) *payload = std::move(text);
    return f;
}

}  // namespace lexaro::platform::wire
