// Shared memory, windows and messages, key state: within one program and
// between programs of one device, and never between two devices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <thread>

#include "platform/keys.h"
#include "platform/shared_memory.h"
#include "platform/window_system.h"
#include "tests/platform/peer_messages.h"
#include "tests/support/device_fixture.h"

using namespace lexaro::platform;
using namespace lexaro::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The helper program built beside the tests; its first argument picks a role: "area", "serve" or
// "key".
fs::path peerProgram() { return testBinDir() / "platform_peer"; }

// Returns an environment assignment that puts a child's LEXARO_HOME in a subfolder of this test's
// own. Passing it to ChildProcess makes that child run as a different device.
std::string otherRoot() {
    auto dir = fs::path(std::getenv("LEXARO_HOME")) / "other-device";
    fs::create_directories(dir);
    return "LEXARO_HOME=" + dir.string();
}

// Polls findWindow for up to 10 s and returns 0 on timeout; callers assert on that.
Hwnd waitForWindow(const std::u16string& title) {
    Hwnd found = 0;
    waitUntil([&] { return (found = findWindow(title)) != 0; }, 10s);
    return found;
}


}  // namespace

// ---------------------------------------------------------------- shared memory

TEST(SharedMemory, TwoProcessesSeeTheSameBytes) {
    auto area = SharedArea::openOrCreate("QRT_Hypo_Mapping_Object", 4096);
    ASSERT_TRUE(area);
    // The peer writes 42 into the area and then prints a line. Reading that line with fgets is
    // what guarantees the write happened before the bytes are checked.
    FILE* peer = popen((peerProgram().string() + " area QRT_Hypo_Mapping_Object 42").c_str(), "r");
    ASSERT_TRUE(peer);
    char line[32] = {};
    ASSERT_TRUE(fgets(line, sizeof line, peer));
    EXPECT_EQ(area->data()[0], 42);
    EXPECT_EQ(area->data()[15], 42);
    pclose(peer);
}

TEST(SharedMemory, AreasAreFreshWhenCreatedAndScopedToTheDevice) {
    {
        bool created = false;
        // The first opener reports created; a second open in the same scope does not, and sees the
        // 7 written through the first mapping, so both share one memory.
        auto area = SharedArea::openOrCreate("Scratch", 4096, &created);
        ASSERT_TRUE(area);
        EXPECT_TRUE(created);
        area->data()[0] = 7;
        bool again = true;
        auto second = SharedArea::openOrCreate("Scratch", 4096, &again);
        EXPECT_FALSE(again);
        EXPECT_EQ(second->data()[0], 7);
    }
    // Everyone closed it: the next opener starts from zero.
    auto area = SharedArea::openOrCreate("Scratch", 4096);
    EXPECT_EQ(area->data()[0], 0);

    area->data()[0] = 9;
    // The other-device peer tries to write 5 into its own "Scratch". No signal can show that
    // nothing happened, so the test waits a fixed time and checks that 9 is still there.
    ChildProcess other(peerProgram(), {"area", "Scratch", "5"}, {otherRoot()});
    std::this_thread::sleep_for(100ms);  // give the other device time to (wrongly) write
    EXPECT_EQ(area->data()[0], 9);
}

TEST(SharedMemory, AnAreaTheSystemRefusesFailsWithoutHangingAndLeavesTheNameUsable) {
    // A size no mapping can have makes the system refuse after the area's
    // files are open; the failure must come back (not wait forever on the
    // area's own lock) and leave nothing behind.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto refused = std::make_shared<std::atomic<bool>>(false);
    std::thread opener([finished, refused] {
        refused->store(SharedArea::openOrCreate("Refused", SIZE_MAX / 2) == nullptr);
        finished->store(true);
    });
    if (!waitUntil([&] { return finished->load(); }, 10s)) {
        // Joining a hung thread would block the whole run, so it is detached and the test fails.
        opener.detach();
        FAIL() << "openOrCreate did not return";
    }
    opener.join();
    EXPECT_TRUE(refused->load());
    bool created = false;
    // A fresh area under the same name must be created, showing the refused attempt left nothing
    // behind.
    auto area = SharedArea::openOrCreate("Refused", 4096, &created);
    ASSERT_TRUE(area);
    EXPECT_TRUE(created);
}

// ---------------------------------------------------------------- windows in one program

TEST(Windows, SendPostTimerAndModalWithinOneThread) {
    std::vector<uint32_t> seen;
    Hwnd dialog = 0;
    // The window answers WM_USER with 5. The first timer tick kills timer 777 and ends the modal
    // loop with 42, so exactly one WM_TIMER is seen.
    dialog = createWindow([&](Hwnd h, uint32_t msg, uint32_t w, uint32_t) -> int32_t {
        seen.push_back(msg);
        if (msg == WM_TIMER && w == 777) {
            killTimer(h, 777);
            endModal(h, 42);
        }
        return msg == WM_USER ? 5 : 0;
    });
    EXPECT_EQ(sendMessage(dialog, WM_USER, 0, 0), 5);
    // The posted message is queued and only dispatched inside runModal.
    EXPECT_TRUE(postMessage(dialog, WM_USER + 1, 0, 0));
    ASSERT_TRUE(setTimer(dialog, 777, 30));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runModal(dialog), 42);
    // The 30 ms timer is checked against 25 ms to allow for clock slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_USER + 1), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_TIMER), 1);
    EXPECT_TRUE(destroyWindow(dialog));
    EXPECT_EQ(seen.back(), WM_DESTROY);
    EXPECT_FALSE(isWindow(dialog));
    // Once destroyed, the window gives no answer to sendMessage: the optional is empty.
    EXPECT_FALSE(sendMessage(dialog, WM_USER, 0, 0).has_value());
}

TEST(Windows, ASlowTimerDoesNotKeepThePumpFromReturning) {
    // A program with its own event loop pumps whenever the queue wakes it;
    // a timer whose handler outlasts its interval is due again at once and
    // must wait for the next pump, or nothing else would ever run.
    int ticks = 0;
    // Each tick sleeps 3 ms against a 1 ms interval, so the timer is due again as soon as the
    // handler returns.
    Hwnd window = createWindow([&](Hwnd h, uint32_t msg, uint32_t, uint32_t) -> int32_t {
        if (msg != WM_TIMER) return 0;
        std::this_thread::sleep_for(3ms);
        if (++ticks == 20) killTimer(h, 9);  // ends the loop this test guards against
        return 0;
    });
    ASSERT_TRUE(setTimer(window, 9, 1));
    // Waits up to a second for the first tick. pumpMessages must then dispatch only that one tick;
    // otherwise it would keep running until the 20th tick killed the timer.
    ASSERT_TRUE(waitMessage(1000));
    pumpMessages();
    EXPECT_EQ(ticks, 1);
    killTimer(window, 9);
    destroyWindow(window);
}

TEST(Windows, NestedModalLoopsEndInnermostFirst) {
    Hwnd outer = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; });
    Hwnd inner = createWindow([&](Hwnd h, uint32_t msg, uint32_t, uint32_t) -> int32_t {
        if (msg == WM_USER) endModal(h, 2);
        return 0;
    });
    int innerResult = -5;
    // The starter runs inner's modal loop inside outer's. inner ends with 2, and only then does
    // the starter end outer with 1, so the loops unwind innermost first.
    Hwnd starter = createWindow([&](Hwnd, uint32_t msg, uint32_t, uint32_t) -> int32_t {
        if (msg == WM_USER) {
            postMessage(inner, WM_USER, 0, 0);
            innerResult = runModal(inner);
            endModal(outer, 1);
        }
        return 0;
    });
    postMessage(starter, WM_USER, 0, 0);
    EXPECT_EQ(runModal(outer), 1);
    EXPECT_EQ(innerResult, 2);
}

TEST(Windows, AnotherThreadsSendIsAnsweredByTheOwningThread) {
    ThreadId owner = currentThreadId();
    ThreadId answeredOn = 0;
    // Replies with wParam times 3, so 14 gives 42, and it records the thread that ran the handler.
    Hwnd w = createWindow([&](Hwnd, uint32_t msg, uint32_t wp, uint32_t) -> int32_t {
        if (msg != WM_USER) return 0;
        answeredOn = currentThreadId();
        return static_cast<int32_t>(wp * 3);
    });
    std::optional<int32_t> result;
    std::thread other([&] { result = sendMessage(w, WM_USER, 14, 0); });
    // The other thread's sendMessage blocks until this, the owning thread, pumps, and the handler
    // runs here.
    ASSERT_TRUE(pumpMessagesUntil([&] { return answeredOn != 0; }));
    other.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(answeredOn, owner);
}

// ---------------------------------------------------------------- windows between programs

TEST(Windows, CrossProcessSendNestedSendBackAndThreadMessage) {
    ChildProcess peer(peerProgram(), {"serve", "Peer Window"});
    Hwnd remote = waitForWindow(u"Peer Window");
    ASSERT_NE(remote, 0u);
    EXPECT_TRUE(isWindow(remote));
    EXPECT_EQ(windowText(remote), u"Peer Window");
    // peer::kAdd answers with wParam plus lParam.
    EXPECT_EQ(sendMessage(remote, peer::kAdd, 40, 2), 42);

    // The peer calls back into us while we wait for it: no deadlock.
    int callbacks = 0;
    Hwnd mine = createWindow([&](Hwnd, uint32_t msg, uint32_t w, uint32_t l) -> int32_t {
        if (msg == peer::kAdd) {
            ++callbacks;
            return static_cast<int32_t>(w + l);
        }
        return 0;
    }, u"Test Window");
    // The peer sends kAdd back to our window while our send is still waiting. The test requires
    // the call to finish with the peer's reply and reach our handler exactly once.
    EXPECT_EQ(sendMessage(remote, peer::kSendBack, mine, 5), 1006);
    EXPECT_EQ(callbacks, 1);

    // A thread message posted by another program reaches a waiting thread.
    std::atomic<uint32_t> note{0};
    std::atomic<ThreadId> listener{0};
    // The thread creates its queue before publishing its id, so the peer's post cannot arrive
    // before a queue exists to receive it.
    std::thread reply([&] {
        ensureMessageQueue();
        listener = currentThreadId();
        Msg m;
        while (getMessage(m))
            if (m.message == peer::kThreadNote) {
                note = m.wParam;
                return;
            }
    });
    ASSERT_TRUE(waitUntil([&] { return listener != 0; }));
    // The peer posts kThreadNote with 1234 to the listener thread and replies 1; getMessage keeps
    // looping until that note arrives.
    EXPECT_EQ(sendMessage(remote, peer::kPostToThread, listener, 1234), 1);
    reply.join();
    EXPECT_EQ(note, 1234u);

    // The navigation bar of our window, set by the other program.
    EXPECT_EQ(sendMessage(remote, peer::kSetNavBar, mine, 0), 1);
    EXPECT_EQ(navBarText(mine), u"RiRuz: Mic On");

    // On WM_CLOSE the peer exits with status 0, and its window must be gone.
    EXPECT_TRUE(postMessage(remote, WM_CLOSE, 0, 0));
    EXPECT_EQ(peer.wait(), 0);
    EXPECT_FALSE(isWindow(remote));
}

TEST(Windows, SendToADeadProgramFailsFast) {
    ChildProcess peer(peerProgram(), {"serve", "Doomed"});
    Hwnd remote = waitForWindow(u"Doomed");
    ASSERT_NE(remote, 0u);
    // After the kill, send, post, isWindow and findWindow must all fail, together within one
    // second.
    peer.kill();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(sendMessage(remote, peer::kAdd, 1, 1).has_value());
    EXPECT_FALSE(postMessage(remote, peer::kAdd, 1, 1));
    EXPECT_FALSE(isWindow(remote));
    EXPECT_EQ(findWindow(u"Doomed"), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(Windows, AProgramDyingDuringASendEndsTheWait) {
    ChildProcess peer(peerProgram(), {"serve", "Slow"});
    Hwnd remote = waitForWindow(u"Slow");
    ASSERT_NE(remote, 0u);
    // The kill comes 200 ms into a send the peer is still handling. The wait must end with an
    // empty result in under 5 s.
    std::thread killer([&] {
        std::this_thread::sleep_for(200ms);
        peer.kill();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(sendMessage(remote, peer::kSlow, 30000, 0).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    killer.join();
}

TEST(Windows, TwoDevicesNeverSeeEachOthersWindowsOrKeys) {
    ChildProcess elsewhere(peerProgram(), {"serve", "Other Device"}, {otherRoot()});
    ChildProcess here(peerProgram(), {"serve", "This Device"});
    ASSERT_NE(waitForWindow(u"This Device"), 0u);
    // This device's peer is already up; the extra 100 ms gives the other device's peer time to
    // create its window before checking it stays unseen.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(findWindow(u"Other Device"), 0u);

    // Key 197 pressed by a peer on the other device must not show here; the same key pressed by a
    // peer on this device must.
    ChildProcess keyElsewhere(peerProgram(), {"key", "197"}, {otherRoot()});
    EXPECT_EQ(keyElsewhere.wait(), 0);
    EXPECT_FALSE(isKeyDown(197));
    ChildProcess keyHere(peerProgram(), {"key", "197"});
    EXPECT_EQ(keyHere.wait(), 0);
    EXPECT_TRUE(isKeyDown(197));
}

// ---------------------------------------------------------------- keys

TEST(Keys, AsyncStateReportsDownAndPressedSinceLastQuery) {
    setKeyDown(vk::kRecord, true);
    // The high bit means the key is down; the low bit means it was pressed since the last query
    // and is cleared by reading. A code of 300 reports 0.
    EXPECT_EQ(asyncKeyState(vk::kRecord), static_cast<int16_t>(0x8001));
    EXPECT_EQ(asyncKeyState(vk::kRecord), static_cast<int16_t>(0x8000));
    setKeyDown(vk::kRecord, false);
    EXPECT_EQ(asyncKeyState(vk::kRecord), 0);
    EXPECT_EQ(asyncKeyState(300), 0);
}

TEST(Keys, HotkeysTakeTheKeyUntilGameInputOpens) {
    std::vector<Msg> got;
    Hwnd page = createWindow([&](Hwnd h, uint32_t msg, uint32_t w, uint32_t l) -> int32_t {
        got.push_back({h, msg, w, l});
        return 0;
    });
    // The hotkey id is vk::kDown itself. A second window asking for the same key with the same
    // modifier is refused.
    ASSERT_TRUE(registerHotKey(page, vk::kDown, kModWin, vk::kDown));
    Hwnd other = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; });
    EXPECT_FALSE(registerHotKey(other, 1, kModWin, vk::kDown));  // taken

    auto drain = [&] {
        Msg m;
        while (peekMessage(m)) dispatchMessage(m);
    };
    // A delivered key comes as WM_HOTKEY, with the id in wParam, the key in the high word of
    // lParam and the modifier in the low word. The key state is still recorded as down.
    deliverKey(page, vk::kDown, true);
    drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_HOTKEY);
    EXPECT_EQ(got[0].wParam, vk::kDown);
    EXPECT_EQ(hiWord(got[0].lParam), vk::kDown);
    EXPECT_EQ(loWord(got[0].lParam), kModWin);
    EXPECT_TRUE(isKeyDown(vk::kDown));

    // While game input is open, the same key arrives as an ordinary WM_KEYDOWN. After input is
    // closed and the hotkey is unregistered, the release comes as WM_KEYUP.
    gxOpenInput();
    deliverKey(page, vk::kDown, true);
    gxCloseInput();
    unregisterHotKey(page, vk::kDown);
    deliverKey(page, vk::kDown, false);
    drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].message, WM_KEYDOWN);
    EXPECT_EQ(got[2].message, WM_KEYUP);
    EXPECT_FALSE(isKeyDown(vk::kDown));
}
