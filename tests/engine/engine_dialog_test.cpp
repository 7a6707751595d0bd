// The engine dialog and its poll in one process: a client window on the
// test's thread registers, answers the polls and receives the reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <thread>

#include "engine/engine_window.h"
#include "engine/push_to_talk_key.h"
#include "engine/voxeng_dialog.h"
#include "enginelink/client_api.h"
#include "enginelink/client_state.h"
#include "enginelink/hypo_protocol.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "tests/engine/engine_fakes.h"
#include "tests/support/device_fixture.h"

using namespace lexaro;
using namespace lexaro::engine;
using namespace lexaro::enginelink;
using namespace lexaro::platform;

namespace {

// A client: a window whose FILLAREA handler runs `fill` and which records
// every other engine message.
struct Client {
    // Each test's own engine handle; zero until createWindow runs in the constructor.
    Hwnd window = 0;
    // Runs inside the VXM_FILLAREA handler, so AddPhrase, SetMode and SetPlayEx calls made here
    // answer the engine's poll.
    std::function<void()> fill = [] {};
    int fills = 0;
    // The wParam of each VXM_RESULT and each VXM_MICSTATE, in arrival order.
    std::vector<uint32_t> results;
    std::vector<uint32_t> micStates;

    explicit Client(const char16_t* title = u"Client") {
        window = createWindow([this](Hwnd, uint32_t msg, uint32_t w, uint32_t) -> int32_t {
            if (msg == VXM_FILLAREA) {
                ++fills;
                fill();
            } else if (msg == VXM_RESULT) {
                results.push_back(w);
            } else if (msg == VXM_MICSTATE) {
                micStates.push_back(w);
            }
            return 0;
        }, title);
    }
    ~Client() { destroyWindow(window); }
};

class EngineDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // 0xC5 is the push-to-talk key given to the dialog; it is set up after the window exists,
        // so every test starts with the key released.
        InitHdlCut();
        dialog = std::make_unique<CVoxengDlg>(sound, recognition, display, 0xC5);
        engineWindow = dialog->create();
        setKeyDown(0xC5, false);
    }
    void TearDown() override {
        // The dialog goes before CloseHdlCut, reversing the order of SetUp.
        dialog.reset();
        CloseHdlCut();
    }

    // Registers a client the way the client functions do, through a reply thread.
    int registerClient(Client& c) {
        // The engine answers VXM_REGISTER by posting the new id in wParam to the thread named in
        // lParam, so a separate thread with its own queue must exist before the request is sent.
        std::atomic<ThreadId> tid{0};
        std::atomic<int> id{-2};
        std::thread reply([&] {
            // The queue has to exist before the thread id is published, or the reply could be
            // posted to a thread that can't yet receive it.
            ensureMessageQueue();
            tid = currentThreadId();
            Msg m;
            while (getMessage(m))
                if (m.message == VXM_REGISTER) {
                    id = static_cast<int>(m.wParam);
                    return;
                }
        });
        while (!tid) std::this_thread::yield();
        // Blocks until the engine has handled the request; join then waits for the reply thread to
        // take the id.
        sendMessage(engineWindow, VXM_REGISTER, c.window, tid);
        reply.join();
        return id;
    }

    test::FakeSound sound;
    test::FakeRecognition recognition;
    test::FakeDisplay display;
    std::unique_ptr<CVoxengDlg> dialog;
    Hwnd engineWindow = 0;
};

}  // namespace

TEST_F(EngineDialog, TheOwnerIsPolledAndItsPhrasesRead) {
    Client c;
    c.fill = [] {
        AddPhrase(u"Lexaro", 322);
        AddPhrase(u"World clock", 326);
        SetMode(HYPO_MODE_RANKED);
    };
    ASSERT_EQ(registerClient(c), 0);
    // One tick polls the owner once, running its fill handler.
    dialog->poll().tick();
    EXPECT_EQ(c.fills, 1);
    EXPECT_EQ(dialog->state().lastPoll, 2u);
    // Ranked mode: each entry's index is in its rank right after the poll.
    HypoArea a = clientState().view();
    // In ranked mode the engine writes each entry's own index into its rank word, so entry 1 reads
    // 1 and entry 0 reads 0.
    EXPECT_EQ(a.entryWord(1, kEntryRank), 1u);
    EXPECT_EQ(a.entryWord(0, kEntryRank), 0u);
}

TEST_F(EngineDialog, PushToTalkRecordsWhileTheKeyIsHeldThenRecognises) {
    Client c;
    registerClient(c);
    // Holding the key on the first tick starts push-to-talk once, shows "Mic On" in the client's
    // bar and sends VXM_MICSTATE 1.
    setKeyDown(0xC5, true);
    dialog->poll().tick();
    EXPECT_EQ(sound.calls, std::vector<std::string>{"startPtt"});
    EXPECT_EQ(navBarText(c.window), u"RiRuz: Mic On");
    EXPECT_EQ(c.micStates, std::vector<uint32_t>{1});
    EXPECT_TRUE(display.recording);
    dialog->poll().tick();  // still held: recording goes on
    EXPECT_EQ(sound.calls.size(), 1u);

    // Releasing it stops capture, runs recognition with the push-to-talk flag set and sends
    // VXM_MICSTATE 0.
    setKeyDown(0xC5, false);
    dialog->poll().tick();
    EXPECT_EQ(sound.calls.back(), "stopPtt");
    EXPECT_EQ(recognition.calls, 1);
    EXPECT_TRUE(recognition.lastPushToTalk);
    EXPECT_EQ(c.micStates, (std::vector<uint32_t>{1, 0}));
    EXPECT_FALSE(display.recording);
    EXPECT_EQ(navBarText(c.window), u"RiRuz: Recognizing...");
    EXPECT_EQ(c.fills, 3);  // the owner is polled on every idle tick
}

TEST_F(EngineDialog, AFullPushToTalkBufferEndsTheRecordingAsIfReleased) {
    Client c;
    registerClient(c);
    setKeyDown(0xC5, true);
    dialog->poll().tick();
    // A full buffer ends the recording on the next tick although the key is still held, and
    // recognition runs as on release.
    sound.bufferFull = true;
    dialog->poll().tick();
    EXPECT_EQ(recognition.calls, 1);
    EXPECT_FALSE(dialog->state().micActive);
}

TEST_F(EngineDialog, WithoutAnOwnerNothingIsAskedButPushToTalkStillRuns) {
    // No client is registered, so no poll happens and lastPoll stays 0, yet the key still drives
    // recording and recognition.
    setKeyDown(0xC5, true);
    dialog->poll().tick();
    setKeyDown(0xC5, false);
    dialog->poll().tick();
    EXPECT_EQ(recognition.calls, 1);
    EXPECT_EQ(dialog->state().lastPoll, 0u);
}

TEST_F(EngineDialog, RecordRequestsNeedTheKeyAndBlockPollingWhileTheyRun) {
    Client c;
    // Every poll asks for a GSM recording with no data.
    c.fill = [] { SetPlayEx(nullptr, 0, HYPO_RECORD_GSM); };
    registerClient(c);
    dialog->poll().tick();
    EXPECT_TRUE(sound.calls.empty());  // key up: the request is ignored
    EXPECT_TRUE(dialog->state().clientRecordIdle);

    setKeyDown(0xC5, true);
    // With the key down the request starts a recording at 8000 samples per second; later ticks
    // only pass the key state to the recording.
    dialog->poll().tick();
    EXPECT_EQ(sound.calls.front(), "startRecording " + std::to_string(HYPO_RECORD_GSM));
    EXPECT_EQ(navBarText(c.window), u"RiRuz: Recording...");
    EXPECT_FALSE(dialog->state().clientRecordIdle);
    EXPECT_EQ(dialog->state().captureRate, 8000);
    int fills = c.fills;
    dialog->poll().tick();
    EXPECT_EQ(c.fills, fills);  // busy: no new poll
    EXPECT_EQ(sound.calls.back(), "recording key down");
}

TEST_F(EngineDialog, PlayRequestsStartPlaybackAndHoldThePoll) {
    Client c;
    // Four zero bytes to play; the key is up, so right after starting the tick reports "playback
    // key up".
    c.fill = [] { SetPlayEx(reinterpret_cast<const uint8_t*>("\0\0\0\0"), 4, HYPO_PLAY_ALT); };
    registerClient(c);
    dialog->poll().tick();
    EXPECT_EQ(sound.calls.front(), "startPlayback " + std::to_string(HYPO_PLAY_ALT));
    EXPECT_EQ(sound.calls.back(), "playback key up");
    dialog->poll().tick();
    EXPECT_EQ(c.fills, 1);
}

TEST_F(EngineDialog, ListeningOutcomesShowInTheResultLine) {
    Client c;
    registerClient(c);
    dialog->poll().setTooLongPauseMs(0);
    struct Step {
        ListeningOutcome outcome;
        std::u16string line;
    };
    // Each MM_WIM_DATA message runs one listening block whose outcome comes from the fake; the
    // display keeps its line between steps. Across all six outcomes recognition runs once, without
    // the push-to-talk flag, and the client gets one VXM_RESULT carrying HYPO_NONE.
    const Step steps[] = {{ListeningOutcome::SpeechStarted, u">"},
                          {ListeningOutcome::SpeechContinues, u">>"},
                          {ListeningOutcome::UtteranceComplete, u"#"},
                          {ListeningOutcome::Cancelled, u"_ESC_"},
                          {ListeningOutcome::TooLong, u"The level of recording is too high"},
                          {ListeningOutcome::Silence, u""}};
    for (const auto& s : steps) {
        sound.nextOutcome = s.outcome;
        sendMessage(engineWindow, MM_WIM_DATA, 0, 0);
        EXPECT_EQ(display.resultLine, s.line);
    }
    EXPECT_EQ(recognition.calls, 1);
    EXPECT_FALSE(recognition.lastPushToTalk);
    EXPECT_EQ(c.results, std::vector<uint32_t>{HYPO_NONE});
}

TEST_F(EngineDialog, TheAdjustmentDialogSuspendsRecognition) {
    // While the adjustment dialog is on, even a complete utterance isn't recognised.
    dialog->setAdjusting(true);
    sound.nextOutcome = ListeningOutcome::UtteranceComplete;
    sendMessage(engineWindow, MM_WIM_DATA, 0, 0);
    EXPECT_EQ(recognition.calls, 0);
}

TEST_F(EngineDialog, OwnershipMovesWithRegistrationAndSetOwner) {
    // The latest registrant becomes owner and alone is polled; VXM_SETOWNER with wParam 0 gives
    // ownership to id 0, and VXM_UNREGISTER of that id leaves no owner while the engine stays open
    // for the remaining client.
    Client first(u"First"), second(u"Second");
    EXPECT_EQ(registerClient(first), 0);
    EXPECT_EQ(registerClient(second), 1);
    dialog->poll().tick();
    EXPECT_EQ(second.fills, 1);
    EXPECT_EQ(first.fills, 0);
    sendMessage(engineWindow, VXM_SETOWNER, 0, 0);
    dialog->poll().tick();
    EXPECT_EQ(first.fills, 1);
    sendMessage(engineWindow, VXM_UNREGISTER, 0, 0);  // the owner leaves
    dialog->poll().tick();
    EXPECT_EQ(first.fills + second.fills, 2);  // nobody was asked
    EXPECT_TRUE(isWindow(engineWindow));
}

TEST_F(EngineDialog, TheLastClientLeavingClosesTheEngine) {
    Client c;
    registerClient(c);
    sendMessage(engineWindow, VXM_UNREGISTER, static_cast<uint32_t>(-1), 0);  // -1: nothing
    EXPECT_TRUE(isWindow(engineWindow));
    // Unregistering the only client destroys the engine window, so it can no longer be found by
    // title.
    sendMessage(engineWindow, VXM_UNREGISTER, 0, 0);
    EXPECT_FALSE(isWindow(engineWindow));
    EXPECT_EQ(findWindow(kEngineWindowTitle), 0u);
}

TEST_F(EngineDialog, AHotkeyChangeMovesTheShellRegistration) {
    const std::string base = kShellKeysPath;
    // A "~" prefix marks the key the engine has taken. VXM_HOTKEY 0x1C1 sets the push-to-talk key
    // to its low byte, 0xC1; 40c5 is given back its plain name, and 40c1 is renamed ~40c1.
    RegKey::create(Hive::LocalMachine, base + "\\~40c5");  // taken at start
    RegKey::create(Hive::LocalMachine, base + "\\40c1")->setString("Name", u"Button 1");
    sendMessage(engineWindow, VXM_HOTKEY, 0x1C1, 0);
    EXPECT_EQ(dialog->state().pttKey, 0xC1);
    EXPECT_TRUE(RegKey::open(Hive::LocalMachine, base + "\\40c5"));
    EXPECT_TRUE(RegKey::open(Hive::LocalMachine, base + "\\~40c1"));
    EXPECT_FALSE(RegKey::open(Hive::LocalMachine, base + "\\40c1"));
}

TEST_F(EngineDialog, ClientsThatEndedWithoutUnregisteringAreDroppedAndTheLastClosesTheEngine) {
    Client owner(u"Owner"), other(u"Other");
    registerClient(other);
    registerClient(owner);
    // The watch timer makes the dialog check whether its clients' windows still exist.
    auto watch = [&] { sendMessage(engineWindow, WM_TIMER, kClientWatchTimerId, 0); };
    watch();  // everyone alive: nothing changes
    EXPECT_EQ(dialog->clients().count(), 2);

    destroyWindow(owner.window);  // the owner crashed
    watch();
    ASSERT_TRUE(isWindow(engineWindow));
    EXPECT_EQ(dialog->clients().count(), 1);
    EXPECT_EQ(dialog->clients().ownerId(), -1);  // no polls go to a window that is gone
    EXPECT_EQ(dialog->clients().windowAt(0), other.window);

    // Once the last client's window is gone, the same check closes the engine.
    destroyWindow(other.window);
    watch();
    EXPECT_FALSE(isWindow(engineWindow));
    EXPECT_EQ(findWindow(kEngineWindowTitle), 0u);
}

TEST_F(EngineDialog, WmCloseEndsTheModalRun) {
    // WM_CLOSE is already queued when the modal run starts, so the run ends at once and returns 0.
    postMessage(engineWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog->run(), 0);
}

TEST_F(EngineDialog, ItsWindowsCloseButtonEndsTheEngine) {
    int argc = 1;
    char name[] = "engine_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    // A process may hold only one QApplication, so one is created only if none exists yet.
    if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    EngineWindow window;
    // Ties the Qt window to the engine window: closing it posts WM_CLOSE to the engine window
    // instead of closing it directly.
    window.attach(engineWindow, &dialog->state().holdMode, dialog->listeningFlag());
    window.show();
    window.close();
    Msg m;
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.hwnd, engineWindow);
    EXPECT_EQ(m.message, static_cast<uint32_t>(WM_CLOSE));
}
