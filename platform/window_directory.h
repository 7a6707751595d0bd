#pragma once
// The device-wide directory of windows: one small file per window in the
// runtime folder, naming the owning process (with its start time, so a
// recycled process id is not mistaken for the owner), thread, kind and
// title. Entries of programs that died are treated as absent and removed by
// whoever meets them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::platform {

struct WindowEntry {
    uint32_t hwnd = 0;
    int pid = 0;
    uint64_t processStart = 0;
    uint32_t thread = 0;
    bool topLevel = false;
    std::u16string title;
};

namespace window_directory {

// Claims a fresh handle for a window of this process and writes its entry.
uint32_t add(uint32_t thread, bool topLevel, const std::u16string& title);
bool update(const WindowEntry& entry);
void remove(uint32_t hwnd);
// The entry of a live window, or nullopt.
std::optional<WindowEntry> lookup(uint32_t hwnd);
std::vector<WindowEntry> liveTopLevel();

// Start time of a process (clock ticks since boot), 0 if it does not exist.
uint64_t processStartTime(int pid);
// The process that owns a thread id, 0 if none.
int processOfThread(uint32_t thread);

}  // namespace window_directory
}  // namespace lexaro::platform
