/*
 * Implements windows, per-thread message queues, timers and sends between threads and programs on
 * Linux. Each ThreadQueue holds posted messages, waiting sends and timers, with an eventfd and a
 * timerfd that are both watched through one epoll descriptor. The Process singleton maps handles
 * to WindowRec and thread ids to queues; windows of other programs are looked up in
 * window_directory. Traffic to a program, including this one, travels as wire frames over a
 * connection. A detached endpoint thread accepts it, queues each send or post on the owning
 * thread's queue and wakes that thread. The thread then answers sends in getMessage, peekMessage,
 * pumpMessages or while it is itself waiting in remoteCall.
 */
#include "platform/window_system.h"

#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/message_wire.h"
#include "platform/window_directory.h"

namespace lexaro::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Platform messages that never reach a window procedure.
constexpr uint32_t kInternalSetNavBarText = 0xFFF0;

// A send waiting for its window's thread; replyFd is the accepted connection, which stays open
// until replyAndClose writes the Reply frame and closes it.
struct IncomingSend {
    Hwnd hwnd = 0;
    uint32_t message = 0, wParam = 0, lParam = 0;
    std::u16string payload;
    int replyFd = -1;
};

// due is the next firing time; takeDueTimer sets it to intervalMs after the moment it fires, so a
// timer served 30 ms late with a 100 ms interval next fires 100 ms after it was served, not 70.
struct Timer {
    Hwnd hwnd;
    uint32_t id;
    uint32_t intervalMs;
    Clock::time_point due;
};

// mutex guards posted, sends and timers; epollFd is the descriptor messageQueueFd hands out,
// readable when a wake-up is pending or the earliest timer is due.
class ThreadQueue {
public:
    explicit ThreadQueue(ThreadId id) : tid(id) {
        // Non-blocking, so the read loops in clearWake and remoteCall stop once a descriptor is
        // drained instead of blocking.
        eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = eventFd;
        ::epoll_ctl(epollFd, EPOLL_CTL_ADD, eventFd, &ev);
        ev.data.fd = timerFd;
        ::epoll_ctl(epollFd, EPOLL_CTL_ADD, timerFd, &ev);
    }

    // Adds 1 to the eventfd counter, making it readable; the write result is ignored.
    void wake() {
        uint64_t one = 1;
        ssize_t n = ::write(eventFd, &one, sizeof one);
        (void)n;
    }

    // Drains both descriptors so epoll only reports new activity; callers must then check the
    // queues themselves, as getMessage and pumpMessages do right after.
    void clearWake() {
        uint64_t v;
        while (::read(eventFd, &v, sizeof v) > 0) {
        }
        while (::read(timerFd, &v, sizeof v) > 0) {
        }
    }

    // Re-arms the timer descriptor for the earliest due timer.
    void armTimers() {
        // Left zeroed when no timers remain, which disarms the timerfd.
        itimerspec spec{};
        std::lock_guard lock(mutex);
        if (!timers.empty()) {
            auto earliest = timers.front().due;
            for (const auto& t : timers) earliest = std::min(earliest, t.due);
            // Uses steady_clock's count since its epoch as the absolute CLOCK_MONOTONIC time for
            // TFD_TIMER_ABSTIME.
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(earliest.time_since_epoch()).count();
            // A zero it_value disarms rather than fires, so a time at or before the epoch becomes
            // 1 ns, which is already past and fires at once.
            if (ns <= 0) ns = 1;
            spec.it_value.tv_sec = ns / 1000000000;
            spec.it_value.tv_nsec = ns % 1000000000;
        }
        ::timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
    }

    bool hasPosted() {
        std::lock_guard lock(mutex);
        return !posted.empty();
    }

    ThreadId tid;
    std::mutex mutex;
    std::deque<Msg> posted;
    std::deque<IncomingSend> sends;
    std::vector<Timer> timers;
    int eventFd = -1, timerFd = -1, epollFd = -1;
    // Set by setQuitHook; pumpMessages hands WM_QUIT's exit code to it instead of dispatching.
    std::function<void(int)> quitHook;
    ModalLoopDriver modalDriver;
};

// modalDepth counts the runModal calls running for this window; endModal sets modalEnded and
// modalResult, which runModal reads back. These fields are read and written without a lock.
struct WindowRec {
    Hwnd hwnd = 0;
    ThreadId thread = 0;
    WindowProc proc;
    std::u16string title;
    bool topLevel = false;
    std::u16string navText;
    int modalDepth = 0;
    bool modalEnded = false;
    int modalResult = 0;
};

// mutex guards both maps, listenFd, endpointPid and navListener; window() and queue() return
// shared_ptr copies, so a record stays usable after another thread erases it.
class Process {
public:
    std::mutex mutex;
    std::unordered_map<Hwnd, std::shared_ptr<WindowRec>> windows;
    std::unordered_map<ThreadId, std::shared_ptr<ThreadQueue>> queues;
    int listenFd = -1;
    int endpointPid = 0;
    std::function<void(Hwnd, const std::u16string&)> navListener;

    std::shared_ptr<WindowRec> window(Hwnd h) {
        std::lock_guard lock(mutex);
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : it->second;
    }
    std::shared_ptr<ThreadQueue> queue(ThreadId t) {
        std::lock_guard lock(mutex);
        auto it = queues.find(t);
        return it == queues.end() ? nullptr : it->second;
    }
};

Process& proc() {
    // Never destroyed: the endpoint thread may still run while the program exits.
    static Process* p = [] {
        auto* created = new Process;
        // Locking before fork and unlocking in parent and child keeps the child from inheriting
        // the mutex held by another thread mid-update.
        pthread_atfork([] { proc().mutex.lock(); }, [] { proc().mutex.unlock(); },
                       [] {
                           // A forked child is a new program: no windows, no endpoint.
                           Process& me = proc();
                           me.mutex.unlock();
                           me.windows.clear();
                           me.queues.clear();
                           me.listenFd = -1;
                           me.endpointPid = 0;
                       });
        // At exit, drops every window of this process from the directory so other programs no
        // longer list them.
        std::atexit([] {
            Process& me = proc();
            std::lock_guard lock(me.mutex);
            for (const auto& [h, rec] : me.windows) window_directory::remove(h);
        });
        return created;
    }();
    return *p;
}

// Consumes fd in every case: one frame with the given kind and result is written, then the
// descriptor is closed.
void replyAndClose(int fd, wire::Kind kind, int32_t result = 0) {
    wire::Frame f;
    f.kind = kind;
    f.result = result;
    wire::writeFrame(fd, f);
    ::close(fd);
}

void serveConnection(int fd) {
    // The single endpoint thread serves one connection at a time, so the 2-second receive timeout
    // bounds how long a silent client can hold it.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::u16string payload;
    auto frame = wire::readFrame(fd, &payload);
    if (!frame) {
        ::close(fd);
        return;
    }
    Process& p = proc();
    std::shared_ptr<ThreadQueue> q;
    // A PostThread target is a thread id; every other kind targets a window handle and goes to the
    // queue of the window's thread. With no such queue the client gets Refused.
    if (frame->kind == wire::Kind::PostThread) {
        q = p.queue(frame->target);
    } else if (auto w = p.window(frame->target)) {
        q = p.queue(w->thread);
    }
    if (!q) {
        replyAndClose(fd, wire::Kind::Refused);
        return;
    }
    // The connection is not closed here: it travels in the IncomingSend, and the owning thread
    // replies on it.
    if (frame->kind == wire::Kind::Send) {
        {
            std::lock_guard lock(q->mutex);
            q->sends.push_back({frame->target, frame->message, frame->wParam, frame->lParam,
                                std::move(payload), fd});
        }
        q->wake();
        return;
    }
    if (frame->kind == wire::Kind::Post || frame->kind == wire::Kind::PostThread) {
        // Answer first: the message may make the receiver exit at once.
        replyAndClose(fd, wire::Kind::Accepted);
        // Thread posts get hwnd 0, which dispatchMessage ignores.
        Hwnd target = frame->kind == wire::Kind::Post ? frame->target : 0;
        {
            std::lock_guard lock(q->mutex);
            q->posted.push_back({target, frame->message, frame->wParam, frame->lParam});
        }
        q->wake();
        return;
    }
    ::close(fd);
}

// The listen descriptor arrives packed into the pointer argument. The loop ends only when accept
// reports a bad or invalid descriptor; other errors, such as EINTR, retry.
void* endpointThread(void* arg) {
    int listenFd = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EBADF || errno == EINVAL) return nullptr;
            continue;
        }
        serveConnection(fd);
    }
}

void ensureEndpoint() {
    Process& p = proc();
    std::lock_guard lock(p.mutex);
    // Comparing the pid restarts the endpoint in a forked child, where the atfork handler reset
    // listenFd and no endpoint thread exists.
    if (p.listenFd >= 0 && p.endpointPid == ::getpid()) return;
    p.listenFd = wire::listenHere();
    // The pid is recorded even when listening failed; the negative listenFd still makes the next
    // call try again.
    p.endpointPid = ::getpid();
    if (p.listenFd < 0) return;
    pthread_t thread;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_create(&thread, &attr, endpointThread, reinterpret_cast<void*>(static_cast<intptr_t>(p.listenFd)));
    pthread_attr_destroy(&attr);
}

std::shared_ptr<ThreadQueue> currentQueue() {
    ThreadId me = currentThreadId();
    Process& p = proc();
    {
        std::lock_guard lock(p.mutex);
        // operator[] inserts an empty slot, so the first call on a thread creates its queue under
        // the process lock.
        auto& slot = p.queues[me];
        if (slot) return slot;
        slot = std::make_shared<ThreadQueue>(me);
    }
    // Called after the lock is released because ensureEndpoint takes the same non-recursive mutex.
    ensureEndpoint();
    return p.queue(me);
}

int32_t callProc(const std::shared_ptr<WindowRec>& w, uint32_t message, uint32_t wParam, uint32_t lParam) {
    // Calls a local copy of the procedure; an empty procedure yields 0.
    WindowProc fn = w->proc;
    return fn ? fn(w->hwnd, message, wParam, lParam) : 0;
}

int32_t handleInternalOrCall(Hwnd h, uint32_t message, uint32_t wParam, uint32_t lParam,
                             const std::u16string& payload) {
    auto w = proc().window(h);
    if (!w) return 0;
    if (message == kInternalSetNavBarText) {
        w->navText = payload;
        // The listener is copied under the process mutex but called outside it, so it may call
        // back into these functions.
        auto listener = [] {
            std::lock_guard lock(proc().mutex);
            return proc().navListener;
        }();
        if (listener) listener(h, payload);
        // A nonzero result is what setNavBarText reports as success.
        return 1;
    }
    return callProc(w, message, wParam, lParam);
}

// Answers every send waiting for this thread.
void handleIncomingSends(const std::shared_ptr<ThreadQueue>& q) {
    for (;;) {
        IncomingSend s;
        {
            std::lock_guard lock(q->mutex);
            if (q->sends.empty()) return;
            s = std::move(q->sends.front());
            q->sends.pop_front();
        }
        int32_t result = handleInternalOrCall(s.hwnd, s.message, s.wParam, s.lParam, s.payload);
        replyAndClose(s.replyFd, wire::Kind::Reply, result);
    }
}

// The first timer that is due, rescheduled; false when none is.
bool takeDueTimer(const std::shared_ptr<ThreadQueue>& q, Msg& msg) {
    bool found = false;
    {
        std::lock_guard lock(q->mutex);
        auto now = Clock::now();
        for (auto& t : q->timers) {
            if (t.due <= now) {
                msg = {t.hwnd, WM_TIMER, t.id, 0};
                t.due = now + std::chrono::milliseconds(t.intervalMs);
                found = true;
                break;
            }
        }
    }
    if (found) q->armTimers();
    return found;
}

// With remove false the message stays at the front, so the next call returns it again.
bool takePosted(const std::shared_ptr<ThreadQueue>& q, Msg& msg, bool remove) {
    std::lock_guard lock(q->mutex);
    if (q->posted.empty()) return false;
    msg = q->posted.front();
    if (remove) q->posted.pop_front();
    return true;
}

// A window of this process on another thread also goes through a connection to this pid, so the
// endpoint thread queues the send for its owner. Returns nullopt when the window is unknown, the
// connection fails, the timeout passes, or the connection ends without a Reply frame.
std::optional<int32_t> remoteCall(Hwnd h, uint32_t message, uint32_t wParam, uint32_t lParam,
                                  const std::u16string& payload, int timeoutMs) {
    int pid;
    if (auto local = proc().window(h)) pid = ::getpid();
    else if (auto entry = window_directory::lookup(h)) pid = entry->pid;
    else return std::nullopt;

    int fd = wire::connectTo(pid);
    if (fd < 0) return std::nullopt;
    wire::Frame f;
    f.kind = wire::Kind::Send;
    f.target = h;
    f.message = message;
    f.wParam = wParam;
    f.lParam = lParam;
    if (!wire::writeFrame(fd, f, payload)) {
        ::close(fd);
        return std::nullopt;
    }
    auto q = currentQueue();
    // A negative timeout means wait forever: the deadline is then never consulted and poll gets
    // -1.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::optional<int32_t> result;
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            wait = static_cast<int>(left);
        }
        // Watching this thread's own eventFd lets it answer sends for its windows while waiting,
        // so two threads sending to each other both progress.
        pollfd fds[2] = {{fd, POLLIN, 0}, {q->eventFd, POLLIN, 0}};
        int n = ::poll(fds, 2, wait);
        if (n < 0 && errno != EINTR) break;
        // Zero is a poll timeout, after which the deadline check ends the loop; EINTR is retried.
        if (n <= 0) continue;
        if (fds[1].revents & POLLIN) {
            uint64_t v;
            while (::read(q->eventFd, &v, sizeof v) > 0) {
            }
            handleIncomingSends(q);
        }
        // A hang-up counts too, so a peer that closes without replying, such as one answering
        // Refused, ends the wait with no result.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            auto reply = wire::readFrame(fd, nullptr);
            if (reply && reply->kind == wire::Kind::Reply) result = reply->result;
            break;
        }
    }
    ::close(fd);
    // Posted messages that arrived meanwhile still need their wake-up.
    if (q->hasPosted()) q->wake();
    return result;
}

// Waits up to 2 seconds for the receiver's answer; only Accepted counts as success.
bool remotePost(wire::Kind kind, int pid, uint32_t target, uint32_t message, uint32_t wParam, uint32_t lParam) {
    int fd = wire::connectTo(pid);
    if (fd < 0) return false;
    wire::Frame f;
    f.kind = kind;
    f.target = target;
    f.message = message;
    f.wParam = wParam;
    f.lParam = lParam;
    bool ok = wire::writeFrame(fd, f);
    if (ok) {
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        auto answer = wire::readFrame(fd, nullptr);
        ok = answer && answer->kind == wire::Kind::Accepted;
    }
    ::close(fd);
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- windows

ThreadId currentThreadId() { return static_cast<ThreadId>(::syscall(SYS_gettid)); }

void ensureMessageQueue() { currentQueue(); }

// The handle comes from window_directory::add; the record is added to the process map only
// afterwards.
Hwnd createWindow(WindowProc procedure, std::u16string_view title, bool topLevel) {
    auto q = currentQueue();
    auto rec = std::make_shared<WindowRec>();
    rec->thread = q->tid;
    rec->proc = std::move(procedure);
    rec->title = std::u16string(title);
    rec->topLevel = topLevel;
    rec->hwnd = window_directory::add(rec->thread, topLevel, rec->title);
    {
        std::lock_guard lock(proc().mutex);
        proc().windows[rec->hwnd] = rec;
    }
    return rec->hwnd;
}

// WM_DESTROY runs on the calling thread, whichever it is, before the window is erased and its
// timers are removed and the timerfd re-armed.
bool destroyWindow(Hwnd h) {
    auto w = proc().window(h);
    if (!w) return false;
    callProc(w, WM_DESTROY, 0, 0);
    {
        std::lock_guard lock(proc().mutex);
        proc().windows.erase(h);
    }
    window_directory::remove(h);
    if (auto q = proc().queue(w->thread)) {
        {
            std::lock_guard lock(q->mutex);
            std::erase_if(q->timers, [h](const Timer& t) { return t.hwnd == h; });
        }
        q->armTimers();
        // Waking the queue and any modal driver lets a running runModal see that the window is
        // gone and return -1.
        if (w->modalDepth > 0) {
            q->wake();
            if (q->modalDriver.wake) q->modalDriver.wake(h);
        }
    }
    return true;
}

bool isWindow(Hwnd h) {
    if (h == 0) return false;
    if (proc().window(h)) return true;
    return window_directory::lookup(h).has_value();
}

// Returns the first directory entry whose title matches exactly.
Hwnd findWindow(std::u16string_view title) {
    for (const auto& e : window_directory::liveTopLevel())
        if (e.title == title) return e.hwnd;
    return 0;
}

std::vector<Hwnd> topLevelWindows() {
    std::vector<Hwnd> out;
    for (const auto& e : window_directory::liveTopLevel()) out.push_back(e.hwnd);
    return out;
}

// Only a window of this process can be renamed; the whole directory entry is rebuilt, including
// pid and process start time.
bool setWindowText(Hwnd h, std::u16string_view title) {
    auto w = proc().window(h);
    if (!w) return false;
    w->title = std::u16string(title);
    WindowEntry e;
    e.hwnd = h;
    e.pid = ::getpid();
    e.processStart = window_directory::processStartTime(e.pid);
    e.thread = w->thread;
    e.topLevel = w->topLevel;
    e.title = w->title;
    return window_directory::update(e);
}

std::u16string windowText(Hwnd h) {
    if (auto w = proc().window(h)) return w->title;
    if (auto e = window_directory::lookup(h)) return e->title;
    return {};
}

ThreadId windowThread(Hwnd h) {
    if (auto w = proc().window(h)) return w->thread;
    if (auto e = window_directory::lookup(h)) return e->thread;
    return 0;
}

int windowProcess(Hwnd h) {
    if (proc().window(h)) return ::getpid();
    if (auto e = window_directory::lookup(h)) return e->pid;
    return 0;
}

// ---------------------------------------------------------------- messages

std::optional<int32_t> sendMessage(Hwnd h, uint32_t message, uint32_t wParam, uint32_t lParam) {
    return sendMessageTimeout(h, message, wParam, lParam, -1);
}

std::optional<int32_t> sendMessageTimeout(Hwnd h, uint32_t message, uint32_t wParam, uint32_t lParam,
                                          int timeoutMs) {
    // The procedure is called directly only for a window of this process owned by the calling
    // thread, in which case the timeout plays no part.
    if (auto w = proc().window(h); w && w->thread == currentThreadId())
        return handleInternalOrCall(h, message, wParam, lParam, {});
    return remoteCall(h, message, wParam, lParam, {}, timeoutMs);
}

bool postMessage(Hwnd h, uint32_t message, uint32_t wParam, uint32_t lParam) {
    // A local window's thread without a queue makes the post fail; otherwise the directory decides
    // which program receives it.
    if (auto w = proc().window(h)) {
        auto q = proc().queue(w->thread);
        if (!q) return false;
        {
            std::lock_guard lock(q->mutex);
            q->posted.push_back({h, message, wParam, lParam});
        }
        q->wake();
        return true;
    }
    auto e = window_directory::lookup(h);
    return e && remotePost(wire::Kind::Post, e->pid, h, message, wParam, lParam);
}

bool postThreadMessage(ThreadId thread, uint32_t message, uint32_t wParam, uint32_t lParam) {
    if (auto q = proc().queue(thread)) {
        {
            std::lock_guard lock(q->mutex);
            q->posted.push_back({0, message, wParam, lParam});
        }
        q->wake();
        return true;
    }
    int pid = window_directory::processOfThread(thread);
    // A thread of this process has no queue here, so it cannot receive the post.
    if (pid <= 0 || pid == ::getpid()) return false;
    return remotePost(wire::Kind::PostThread, pid, thread, message, wParam, lParam);
}

void broadcastMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    // Each post's result is ignored.
    for (Hwnd h : topLevelWindows()) postMessage(h, message, wParam, lParam);
}

bool peekMessage(Msg& msg, bool remove) {
    auto q = currentQueue();
    handleIncomingSends(q);
    if (takePosted(q, msg, remove)) return true;
    // Timers are only taken when removing, since takeDueTimer reschedules the timer it returns.
    return remove && takeDueTimer(q, msg);
}

bool getMessage(Msg& msg) {
    auto q = currentQueue();
    for (;;) {
        // Draining before checking means a wake-up that arrives after the checks still makes
        // epoll_wait return. Posted messages come before timers; WM_QUIT returns false with msg
        // filled in.
        q->clearWake();
        handleIncomingSends(q);
        if (takePosted(q, msg, true) || takeDueTimer(q, msg)) return msg.message != WM_QUIT;
        epoll_event ev;
        ::epoll_wait(q->epollFd, &ev, 1, -1);
    }
}

bool waitMessage(int timeoutMs) {
    auto q = currentQueue();
    {
        std::lock_guard lock(q->mutex);
        // Due timers are not checked here, and the descriptors are not drained, so a wake-up left
        // undrained still counts as an arrival.
        if (!q->posted.empty() || !q->sends.empty()) return true;
    }
    epoll_event ev;
    return ::epoll_wait(q->epollFd, &ev, 1, timeoutMs) > 0;
}

int32_t dispatchMessage(const Msg& msg) {
    // Thread messages and windows of other threads return 0 without a procedure call.
    if (msg.hwnd == 0) return 0;
    auto w = proc().window(msg.hwnd);
    if (!w || w->thread != currentThreadId()) return 0;
    return callProc(w, msg.message, msg.wParam, msg.lParam);
}

void postQuitMessage(int exitCode) {
    auto q = currentQueue();
    {
        std::lock_guard lock(q->mutex);
        // The exit code travels in wParam; runModal and pumpMessages cast it back to int.
        q->posted.push_back({0, WM_QUIT, static_cast<uint32_t>(exitCode), 0});
    }
    q->wake();
}

bool setTimer(Hwnd h, uint32_t id, uint32_t intervalMs) {
    auto w = proc().window(h);
    if (!w) return false;
    auto q = proc().queue(w->thread);
    if (!q) return false;
    {
        std::lock_guard lock(q->mutex);
        // Reusing a (window, id) pair restarts its interval from now. An interval of 0 makes the
        // timer due at every check.
        auto due = Clock::now() + std::chrono::milliseconds(intervalMs);
        bool replaced = false;
        for (auto& t : q->timers) {
            if (t.hwnd == h && t.id == id) {
                t.intervalMs = intervalMs;
                t.due = due;
                replaced = true;
            }
        }
        if (!replaced) q->timers.push_back({h, id, intervalMs, due});
    }
    q->armTimers();
    return true;
}

bool killTimer(Hwnd h, uint32_t id) {
    auto w = proc().window(h);
    if (!w) return false;
    auto q = proc().queue(w->thread);
    if (!q) return false;
    size_t removed;
    {
        std::lock_guard lock(q->mutex);
        removed = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == h && t.id == id; });
    }
    q->armTimers();
    return removed > 0;
}

// ---------------------------------------------------------------- modal loops

int runModal(Hwnd h) {
    auto w = proc().window(h);
    if (!w) return -1;
    auto q = currentQueue();
    // A positive depth is what destroyWindow and isModalRunning look at.
    ++w->modalDepth;
    w->modalEnded = false;
    if (q->modalDriver.run) {
        q->modalDriver.run(h);
    } else {
        Msg msg;
        // Ends once endModal sets modalEnded or the window leaves the process map.
        while (!w->modalEnded && proc().window(h)) {
            if (!getMessage(msg)) {
                postQuitMessage(static_cast<int>(msg.wParam));  // let the outer loop see it too
                break;
            }
            dispatchMessage(msg);
        }
    }
    --w->modalDepth;
    bool ended = w->modalEnded;
    w->modalEnded = false;
    // A loop that ended because the window was destroyed returns -1.
    return ended ? w->modalResult : -1;
}

void endModal(Hwnd h, int result) {
    auto w = proc().window(h);
    if (!w) return;
    w->modalResult = result;
    w->modalEnded = true;
    // The WM_NULL post makes a getMessage blocked in runModal return, so the loop checks
    // modalEnded again.
    postMessage(h, WM_NULL, 0, 0);
    if (auto q = proc().queue(w->thread); q && q->modalDriver.wake) q->modalDriver.wake(h);
}

// False once endModal has been called, even while the loop is still unwinding.
bool isModalRunning(Hwnd h) {
    auto w = proc().window(h);
    return w && w->modalDepth > 0 && !w->modalEnded;
}

int messageQueueFd() { return currentQueue()->epollFd; }

void pumpMessages() {
    auto q = currentQueue();
    q->clearWake();
    handleIncomingSends(q);
    size_t budget;
    {
        std::lock_guard lock(q->mutex);
        // Only the messages queued at the start are served, so messages posted by handlers wait
        // for the next pump; the final wake keeps the descriptor readable for them.
        budget = q->posted.size();
    }
    Msg msg;
    while (budget-- > 0 && takePosted(q, msg, true)) {
        // WM_QUIT goes to the quit hook, or is dropped when none is set, and pumping continues.
        if (msg.message == WM_QUIT) {
            if (q->quitHook) q->quitHook(static_cast<int>(msg.wParam));
            continue;
        }
        dispatchMessage(msg);
    }
    // Each timer at most once per pump: one whose handler outlasts its
    // interval is due again at once and would otherwise keep the pump (and
    // the event loop that called it) here for good. The timer descriptor
    // stays armed for whatever is still due, so the next pump follows.
    size_t timerBudget;
    {
        std::lock_guard lock(q->mutex);
        timerBudget = q->timers.size();
    }
    while (timerBudget-- > 0 && takeDueTimer(q, msg)) dispatchMessage(msg);
    if (q->hasPosted()) q->wake();
}

void setModalLoopDriver(ModalLoopDriver driver) { currentQueue()->modalDriver = std::move(driver); }

void setQuitHook(std::function<void(int)> hook) { currentQueue()->quitHook = std::move(hook); }

// ---------------------------------------------------------------- navigation bar

bool setNavBarText(Hwnd h, std::u16string_view text) {
    // A local window on the calling thread is updated directly; any other window is updated
    // through a send that waits at most 5 seconds.
    if (auto w = proc().window(h); w && w->thread == currentThreadId())
        return handleInternalOrCall(h, kInternalSetNavBarText, 0, 0, std::u16string(text)) != 0;
    auto r = remoteCall(h, kInternalSetNavBarText, 0, 0, std::u16string(text), 5000);
    return r && *r != 0;
}

std::u16string navBarText(Hwnd h) {
    // Only windows of this process have text here; any other handle gives an empty string.
    auto w = proc().window(h);
    return w ? w->navText : std::u16string();
}

void setNavBarListener(std::function<void(Hwnd, const std::u16string&)> listener) {
    std::lock_guard lock(proc().mutex);
    proc().navListener = std::move(listener);
}

}  // namespace lexaro::platform
