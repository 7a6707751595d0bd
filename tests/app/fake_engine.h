#pragma once
// A stand-in speech engine on a thread of the test: a window titled like
// the engine that answers registrations at once and remembers what clients
// told it, and sends engine messages to a client on request.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window_system.h"

namespace lexaro::test {

class FakeEngine {
public:
    FakeEngine();
    ~FakeEngine();

    // The engine ends (its window goes), and a new one starts, as when the
    // user closes the engine and starts it again.
    void stop();
    void start();

    platform::Hwnd window() const { return window_; }
    std::vector<uint32_t> hotkeys() const;
    int registrations() const { return registrations_; }
    int unregistrations() const { return unregistrations_; }

    // Sends `message` to `target` from the engine's thread (as the engine
    // would), without waiting for it.
    void sendLater(platform::Hwnd target, uint32_t message, uint32_t wParam);

private:
    std::thread thread_;
    std::atomic<platform::Hwnd> window_{0};
    mutable std::mutex mutex_;
    std::vector<uint32_t> hotkeys_;
    std::atomic<int> registrations_{0}, unregistrations_{0};
};

}  // namespace lexaro::test
