#pragma once
// Windows and messages in the handheld's style, across the programs of one
// device.
//
// A window is a 32-bit handle with a message procedure, owned by the thread
// that created it. Messages are sent (the sender waits for the result) or
// posted (queued) to a window, in this process or in another program of
// the same device root; threads with a queue also receive posted thread
// messages. While a thread waits in a send it still handles sends that
// arrive for its own windows, so two programs that send to each other do
// not deadlock; a send to a window whose program has died fails at once.
//
// Each thread with a queue gets its messages by getMessage/dispatchMessage
// (or runModal), or, in a program with its own event loop, by watching
// messageQueueFd() and calling pumpMessages().

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace lexaro::platform {

using Hwnd = uint32_t;
using ThreadId = uint32_t;

// result = proc(window, message, wParam, lParam)
using WindowProc = std::function<int32_t(Hwnd, uint32_t, uint32_t, uint32_t)>;

struct Msg {
    Hwnd hwnd = 0;  // 0 for a thread message
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// ----- windows

// Creates a window owned by the calling thread (which gets a queue). A
// top-level window can be found by its title from every program of the
// device.
Hwnd createWindow(WindowProc proc, std::u16string_view title = {}, bool topLevel = true);
// Calls the procedure with WM_DESTROY, then forgets the window.
bool destroyWindow(Hwnd window);
bool isWindow(Hwnd window);
// The top-level window of this device with exactly this title, or 0.
Hwnd findWindow(std::u16string_view title);
bool setWindowText(Hwnd window, std::u16string_view title);
std::u16string windowText(Hwnd window);
// Thread and process owning a window, 0 when it is not a window.
ThreadId windowThread(Hwnd window);
int windowProcess(Hwnd window);
// Every top-level window of the device.
std::vector<Hwnd> topLevelWindows();

// ----- messages

std::optional<int32_t> sendMessage(Hwnd window, uint32_t message, uint32_t wParam, uint32_t lParam);
// As sendMessage, giving up after timeoutMs.
std::optional<int32_t> sendMessageTimeout(Hwnd window, uint32_t message, uint32_t wParam,
                                          uint32_t lParam, int timeoutMs);
bool postMessage(Hwnd window, uint32_t message, uint32_t wParam, uint32_t lParam);
bool postThreadMessage(ThreadId thread, uint32_t message, uint32_t wParam, uint32_t lParam);
// Posts to every top-level window of the device.
void broadcastMessage(uint32_t message, uint32_t wParam, uint32_t lParam);

ThreadId currentThreadId();
// Makes sure the calling thread has a message queue.
void ensureMessageQueue();
// Waits for a posted message or thread message (handling incoming sends and
// timers meanwhile). False when it is WM_QUIT.
bool getMessage(Msg& msg);
// Takes a queued message if there is one (sends are handled first).
bool peekMessage(Msg& msg, bool remove = true);
// Waits until something arrives for this thread, at most timeoutMs (-1 =
// forever). True when something arrived.
bool waitMessage(int timeoutMs);
int32_t dispatchMessage(const Msg& msg);
void postQuitMessage(int exitCode);

// WM_TIMER with wParam = id to `window` every `intervalMs`.
bool setTimer(Hwnd window, uint32_t id, uint32_t intervalMs);
bool killTimer(Hwnd window, uint32_t id);

// Runs a modal loop for `window` until endModal(window, result); returns
// the result (or -1 when the window is destroyed first).
int runModal(Hwnd window);
void endModal(Hwnd window, int result);
bool isModalRunning(Hwnd window);

// A program with its own event loop (Qt) drives the queue with these: the
// file descriptor becomes readable when the thread has something to do.
int messageQueueFd();
void pumpMessages();
// How runModal loops when the thread's event loop is not ours.
struct ModalLoopDriver {
    std::function<void(Hwnd)> run;  // returns once endModal was called or the window died
    std::function<void(Hwnd)> wake;
};
void setModalLoopDriver(ModalLoopDriver driver);
// What pumpMessages does with WM_QUIT (the event loop's own exit).
void setQuitHook(std::function<void(int)> hook);

// ----- the navigation bar (the title area of the handheld's screen)

// Sets the navigation-bar text of a window, in any program of the device.
bool setNavBarText(Hwnd window, std::u16string_view text);
// The text last set for a window of this process.
std::u16string navBarText(Hwnd window);
// Called on the window's thread whenever its navigation-bar text changes.
void setNavBarListener(std::function<void(Hwnd, const std::u16string&)> listener);

}  // namespace lexaro::platform
