// A client program and a real voxeng process: registration starts the
// engine, the engine polls its owner, ownership moves, and the engine ends
// when its last client leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "enginelink/client_api.h"
#include "enginelink/client_state.h"
#include "enginelink/hypo_protocol.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/window_system.h"
#include "tests/support/device_fixture.h"

using namespace lexaro;
using namespace lexaro::enginelink;
using namespace lexaro::platform;
using namespace std::chrono_literals;

namespace {

// Reads /proc/<pid>/stat. The process counts as gone if the file can't be read, or if its state,
// the character two past the last ')' (the command name may itself hold parentheses), is 'Z' for
// an exited process not yet reaped.
bool processGone(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!std::getline(stat, all)) return true;
    auto close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'Z';
}


// On every poll it reads the rank the engine wrote for the third entry after the previous poll,
// then refills three phrases in ranked mode.
struct ClientWindow {
    Hwnd window = 0;
    int fills = 0;
    uint32_t rankSeenOfThirdEntry = 0;
    explicit ClientWindow(const char16_t* title) {
        window = createWindow([this](Hwnd, uint32_t msg, uint32_t, uint32_t) -> int32_t {
            if (msg != VXM_FILLAREA) return 0;
            // What the engine wrote after the previous poll is still in the table.
            rankSeenOfThirdEntry = clientState().view().entryWord(2, kEntryRank);
            ++fills;
            AddPhrase(u"Lexaro", 322);
            AddPhrase(u"World clock", 326);
            AddPhrase(u"Maps", 328);
            SetMode(HYPO_MODE_RANKED);
            return 0;
        }, title);
    }
    ~ClientWindow() { destroyWindow(window); }
};

}  // namespace

TEST(EngineProcess, RegistrationStartsTheEngineWhichPollsItsOwnerAndEndsWithItsLastClient) {
    // Registration starts whatever program this registry value names, here the freshly built
    // voxeng.
    RegKey::create(Hive::LocalMachine, kEngineRegistryKey)->setString("Path", (test::binDir() / "voxeng").u16string());
    ClientWindow first(u"First client");
    // FindRec gives 0 while no engine window exists and 1 once registering the first client has
    // started the engine.
    ASSERT_EQ(FindRec(), 0);
    ASSERT_EQ(AddRegisterApplication(first.window), 0);
    ASSERT_EQ(FindRec(), 1);
    Hwnd engine = findWindow(kEngineWindowTitle);
    int pid = windowProcess(engine);
    ASSERT_GT(pid, 0);

    // The engine's polls only reach the window while this thread pumps messages; by the third fill
    // the engine has read at least one earlier list and written its indexes.
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return first.fills >= 3; }));
    EXPECT_EQ(first.rankSeenOfThirdEntry, 2u) << "the engine read the ranked list and wrote each index";

    ClientWindow second(u"Second client");
    ASSERT_EQ(AddRegisterApplication(second.window), 1);
    int firstFills = first.fills;
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return second.fills >= 2; }));
    EXPECT_LE(first.fills, firstFills + 1);  // at most one poll was already under way

    // Returns 1 when the first client becomes owner again, after which it is polled and the second
    // client is not.
    ASSERT_EQ(SetPrgOwner(0), 1);
    int secondFills = second.fills;
    ASSERT_TRUE(test::pumpMessagesUntil([&] { return first.fills >= firstFills + 3; }));
    EXPECT_LE(second.fills, secondFills + 1);

    // Removing client 1 leaves client 0, so the engine window must still exist.
    ASSERT_EQ(UnregisterApplication(1), 1);
    InitHdlCut();
    EXPECT_TRUE(isWindow(engine));
    ASSERT_EQ(UnregisterApplication(0), 1);
    // After the last client leaves, both the window and the process must go within ten seconds.
    EXPECT_TRUE(test::waitUntil([&] { return !isWindow(engine) && processGone(pid); }, 10s));
    EXPECT_EQ(FindRec(), 0);
}

// An untitled window makes registration return 0 with no message box; a missing engine program
// returns -1 and shows exactly one box.
TEST(EngineRegistration, AMissingEngineProgramOrAnUntitledWindowFailsAtOnce) {
    ScriptedMessageBoxes boxes;
    Hwnd untitled = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; });
    EXPECT_EQ(AddRegisterApplication(untitled), 0);
    EXPECT_EQ(boxes.count(), 0u);

    RegKey::create(Hive::LocalMachine, kEngineRegistryKey)->setString("Path", u"/nowhere/voxeng.exe");
    Hwnd titled = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; }, u"Client");
    EXPECT_EQ(AddRegisterApplication(titled), -1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Speech Engine was not found");
    EXPECT_EQ(boxes.caption(0), "Error:");
}

TEST(EngineRegistration, AnEngineThatNeverAnswersIsGivenUpAfterFiveSeconds) {
    ScriptedMessageBoxes boxes;
    // An engine window whose program ignores registrations.
    std::atomic<Hwnd> mute{0};
    // The mute window runs on its own thread with its own message loop, so it exists under the
    // engine title yet never replies; WM_CLOSE ends that loop through postQuitMessage.
    std::thread engineThread([&] {
        mute = createWindow([](Hwnd, uint32_t msg, uint32_t, uint32_t) -> int32_t {
            if (msg == WM_CLOSE) postQuitMessage(0);
            return 0;
        }, kEngineWindowTitle);
        Msg m;
        while (getMessage(m)) dispatchMessage(m);
        destroyWindow(mute);
    });
    ASSERT_TRUE(test::waitUntil([&] { return mute != 0; }));
    Hwnd client = createWindow([](Hwnd, uint32_t, uint32_t, uint32_t) { return 0; }, u"Client");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AddRegisterApplication(client), -1);
    // Registration must wait about five seconds before failing; 4900 ms allows for timer slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 4900ms);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "Cannot connect to Speech Engine");
    // Ends the mute engine's loop, after which its thread destroys the window and can be joined.
    postMessage(mute, WM_CLOSE, 0, 0);
    engineThread.join();
}
