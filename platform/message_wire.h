#pragma once
// The frames that carry messages between the programs of a device over
// each program's local socket (an abstract Unix socket named after the
// device scope and the process id, so it vanishes with its process).

#include <cstdint>
#include <optional>
#include <string>

namespace lexaro::platform::wire {

enum class Kind : uint32_t {
    Send = 1,        // to a window; answered by Reply or Refused
    Post = 2,        // to a window; answered by Accepted or Refused
    PostThread = 3,  // to a thread; answered by Accepted or Refused
    Reply = 4,
    Accepted = 5,
    Refused = 6,
};

struct Frame {
    uint32_t magic = 0x4D57584C;  // "LXWM"
    Kind kind = Kind::Send;
    uint32_t target = 0;  // window or thread
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    int32_t result = 0;
    uint32_t payloadBytes = 0;  // UTF-16 text that some platform messages carry
};

std::string endpointName(int pid);
// Connects to a program's endpoint; -1 when it is gone.
int connectTo(int pid);
// Listening socket of this process.
int listenHere();

bool writeFrame(int fd, const Frame& frame, const std::u16string& payload = {});
// Reads one frame; nullopt on end of stream, error or a malformed frame.
std::optional<Frame> readFrame(int fd, std::u16string* payload);

}  // namespace lexaro::platform::wire
