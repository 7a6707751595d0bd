/*
 * Runs a window that plays the engine's part on a thread of its own. start spawns the thread,
 * which creates a window titled kEngineWindowTitle and pumps its messages. The window answers
 * registrations by posting back to the client thread, counts unregistrations and records hotkeys.
 * sendLater queues a request in a file-wide list and wakes the window, so the send happens on the
 * engine thread. stop posts kQuit and joins; start may follow to begin again.
 */
#include "tests/app/fake_engine.h"

#include "enginelink/hypo_protocol.h"

namespace lexaro::test {

using namespace lexaro::enginelink;
using namespace lexaro::platform;

namespace {
// Private message ids above WM_USER that only this window handles.
constexpr uint32_t kSendRequest = WM_USER + 77;
constexpr uint32_t kQuit = WM_USER + 78;
struct Request {
    Hwnd target;
    uint32_t message, wParam;
};
// This queue is shared by every FakeEngine in the file and guarded by g_requestsMutex.
std::mutex g_requestsMutex;
std::vector<Request> g_requests;
}  // namespace

FakeEngine::FakeEngine() { start(); }

void FakeEngine::start() {
    // Assigning a new thread to a joinable std::thread calls std::terminate, so a second start
    // does nothing.
    if (thread_.joinable()) return;
    // Reset so the wait at the end sees the new window, not an old handle.
    window_ = 0;
    thread_ = std::thread([this] {
        window_ = createWindow([this](Hwnd, uint32_t msg, uint32_t w, uint32_t l) -> int32_t {
            switch (msg) {
                case VXM_REGISTER:
                    ++registrations_;
                    // The reply goes to the thread named in lParam.
                    postThreadMessage(l, VXM_REGISTER, 0, 0);
                    return 0;
                case VXM_UNREGISTER: ++unregistrations_; return 0;
                case VXM_HOTKEY: {
                    // hotkeys() reads this list from the test thread, hence the lock.
                    std::lock_guard lock(mutex_);
                    hotkeys_.push_back(w);
                    return 0;
                }
                case kSendRequest: {
                    std::vector<Request> pending;
                    {
                        std::lock_guard lock(g_requestsMutex);
                        // The swap takes the lock only briefly; the sends run with it released, so
                        // a blocking sendMessage never holds it against sendLater.
                        pending.swap(g_requests);
                    }
                    for (const auto& r : pending) sendMessage(r.target, r.message, r.wParam, 0);
                    return 0;
                }
                case kQuit: postQuitMessage(0); return 0;
                default: return 0;
            }
        }, kEngineWindowTitle);
        Msg m;
        while (getMessage(m)) dispatchMessage(m);
        destroyWindow(window_);
    });
    while (!window_) std::this_thread::yield();
}

FakeEngine::~FakeEngine() { stop(); }

void FakeEngine::stop() {
    if (!thread_.joinable()) return;
    // Posted, not sent, so the quit runs on the engine thread and the join below can finish.
    postMessage(window_, kQuit, 0, 0);
    thread_.join();
}

std::vector<uint32_t> FakeEngine::hotkeys() const {
    std::lock_guard lock(mutex_);
    return hotkeys_;
}

void FakeEngine::sendLater(Hwnd target, uint32_t message, uint32_t wParam) {
    {
        std::lock_guard lock(g_requestsMutex);
        g_requests.push_back({target, message, wParam});
    }
    postMessage(window_, kSendRequest, 0, 0);
}

}  // namespace lexaro::test
