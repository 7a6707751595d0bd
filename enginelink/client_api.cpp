/*
 * Implements the exported client functions: finding the engine's window by its title, registering
 * a window with the engine and sending it control messages, and reading and writing the shared
 * area as either a phrase table or a sound buffer. Every function works on one per-process
 * ClientState, which holds the cached engine window and the mapped area. Most area functions do
 * nothing or return 0 until InitHdlCut, which AddRegisterApplication also calls, has mapped the
 * area. A client registers first and gets its id through a dedicated reply thread. It then writes
 * phrases or asks for record or play through the area's command and mode words, and ends with
 * UnregisterApplication, which also unmaps the area.
 */
#include "enginelink/client_api.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "enginelink/client_state.h"
#include "enginelink/engine_registry.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window_system.h"

using namespace lexaro::enginelink;
using namespace lexaro::platform;

namespace lexaro::enginelink {

// A function-local static, so the state is built on first use and every call in the process shares
// it.
ClientState& clientState() {
    static ClientState state;
    return state;
}

}  // namespace lexaro::enginelink

namespace {

constexpr uint32_t kAreaHeaderBytes = kTextAreaOffset;  // header and table: 3080 bytes
// Bounds both the send of VXM_REGISTER and the wait for the reply thread afterwards, so a silent
// engine can cost about ten seconds.
constexpr int kRegistrationWaitMs = 5000;
// 60 polls of 200 ms give a freshly started engine about 12 seconds to create its window.
constexpr int kEngineStartPolls = 60;
constexpr int kEngineStartPollMs = 200;

// Returns the cached window while it still exists. Otherwise it searches by title again and caches
// the result, which is 0 when no engine is running.
uint32_t findEngineWindow() {
    auto& s = clientState();
    if (s.engineWindow && isWindow(s.engineWindow)) return s.engineWindow;
    s.engineWindow = findWindow(kEngineWindowTitle);
    return s.engineWindow;
}

// Flushes only bytes 0 to 3080, the header and the phrase table; text and sound bytes are not
// flushed here. Returns false when no area is mapped.
bool flushHeader() {
    auto& s = clientState();
    return s.area && s.area->flush(0, kAreaHeaderBytes);
}

// Fatal: the client cannot hold the engine's recording in memory.
[[noreturn]] void memoryFailure() {
    messageBox(u"Memory allocation failed!", u"Error", kMbOk | kMbIconStop);
    // Closes the engine before the process exits.
    CloseRec();
    std::exit(1);
}

}  // namespace

extern "C" {

int FindRec(void) {
    auto& s = clientState();
    if (s.engineWindow && isWindow(s.engineWindow)) return 1;
    s.engineWindow = findWindow(kEngineWindowTitle);
    return s.engineWindow ? 1 : 0;
}

// Forgets the cached window whether or not the engine handled WM_CLOSE.
void CloseRec(void) {
    if (uint32_t w = findEngineWindow()) sendMessageTimeout(w, WM_CLOSE, 0, 0, 5000);
    clientState().engineWindow = 0;
}

void NotifyActivate(int flag) {
    if (uint32_t w = findEngineWindow()) sendMessageTimeout(w, VXM_ACTIVATE, static_cast<uint32_t>(flag), 0, 5000);
}

void NotifyHotkeyChange(int virtualKey) {
    if (uint32_t w = findEngineWindow()) sendMessageTimeout(w, VXM_HOTKEY, static_cast<uint32_t>(virtualKey), 0, 5000);
}

void InitHdlCut(void) {
    auto& s = clientState();
    // Calling it again keeps the existing mapping. If mapping fails the area stays null, and the
    // area functions fall back to their empty results.
    if (s.area) return;
    s.area = SharedArea::openOrCreate(kAreaName, kAreaSize);
    if (!s.area) messageBox(u"Cannot create file mapping object", u"Talvenor Cadenzo", kMbOk | kMbIconStop);
}

void CloseHdlCut(void) { clientState().area.reset(); }

// Returns the id the engine sends back. Returns 0 when no engine is running and the window has no
// title, and -1 when the engine cannot be found, started or reached.
int AddRegisterApplication(uint32_t window) {
    auto& s = clientState();
    // Always searches afresh instead of trusting the cached window.
    s.engineWindow = findWindow(kEngineWindowTitle);
    InitHdlCut();

    if (!s.engineWindow) {
        // The title, cut to 255 units, only decides whether a start is tried: an untitled window
        // gets 0 and no engine is launched.
        std::u16string title = windowText(window).substr(0, 255);
        if (title.empty()) return 0;
        // With no readable registry path no start is tried, but the polling below still waits for
        // an engine started some other way.
        if (auto path = readEnginePath()) {
            if (resolveProgram(*path).empty()) {
                messageBox(u"Speech Engine was not found", u"Error:", kMbOk);
                return -1;
            }
            // A failed start is only reported; the polling below decides the result.
            if (startProcess(*path) <= 0)
                messageBox(path->u16string(), u"Cannot run", kMbOk | kMbIconInformation);
        }
    }
    if (!s.engineWindow) {
        for (int i = 0; i < kEngineStartPolls && !s.engineWindow; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kEngineStartPollMs));
            s.engineWindow = findWindow(kEngineWindowTitle);
        }
        if (!s.engineWindow) {
            messageBox(u"Cannot start speech engine", u"Error:", kMbOk | kMbIconExclamation);
            // One last search after the user dismisses the box, in case the engine appeared
            // meanwhile.
            s.engineWindow = findWindow(kEngineWindowTitle);
            if (!s.engineWindow) return -1;
        }
    }

    // The answer comes as a thread message to a thread of our own, so that
    // it arrives even while this thread is still inside the send below.
    struct Reply {
        std::mutex mutex;
        std::condition_variable done;
        bool ended = false;
        ThreadId thread = 0;
        uint32_t cell = 0;
    };
    auto reply = std::make_shared<Reply>();
    std::thread replyThread([reply] {
        // The queue has to exist before the thread id is published, so that a reply posted to that
        // id has somewhere to land.
        ensureMessageQueue();
        {
            std::lock_guard lock(reply->mutex);
            reply->thread = currentThreadId();
        }
        reply->done.notify_all();
        Msg m;
        // Messages other than VXM_REGISTER are skipped. If getMessage returns false, as on
        // WM_QUIT, the loop ends and the cell is not set.
        while (getMessage(m)) {
            if (m.message == VXM_REGISTER) {
                std::lock_guard lock(reply->mutex);
                reply->cell = m.wParam;
                break;
            }
        }
        // ended is set on both paths, answered or quit, so the waiter can tell that the thread
        // finished.
        std::lock_guard lock(reply->mutex);
        reply->ended = true;
        reply->done.notify_all();
    });
    ThreadId replyId;
    {
        std::unique_lock lock(reply->mutex);
        // The engine has to be told where to reply, so this blocks until the thread id is known.
        reply->done.wait(lock, [&] { return reply->thread != 0; });
        replyId = reply->thread;
    }

    // wParam carries the client window and lParam the reply thread id. The send's own result is
    // ignored; only the reply decides success.
    sendMessageTimeout(s.engineWindow, VXM_REGISTER, window, replyId, kRegistrationWaitMs);

    bool answered;
    {
        std::unique_lock lock(reply->mutex);
        // The predicate checks ended, so a reply that came in before this wait began still counts.
        // False means the thread had not finished within 5 seconds.
        answered = reply->done.wait_for(lock, std::chrono::milliseconds(kRegistrationWaitMs),
                                        [&] { return reply->ended; });
    }
    if (!answered) {
        // Ends the reply thread's wait; it leaves the cell untouched.
        postThreadMessage(replyId, WM_QUIT, 0, 0);
        replyThread.join();
        messageBox(u"Cannot connect to Speech Engine", u"Error:", kMbOk);
        return -1;
    }
    replyThread.join();
    return static_cast<int>(reply->cell);
}

// -1, the id of a failed registration, is ignored.
int UnregisterApplication(int id) {
    if (id == -1) return 0;
    uint32_t engine = findEngineWindow();
    if (!engine) return 0;
    sendMessageTimeout(engine, VXM_UNREGISTER, static_cast<uint32_t>(id), 0, 5000);
    // Pauses 200 ms after the send, then unmaps the area; both happen only when an engine window
    // was found.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CloseHdlCut();
    return 1;
}

int SetPrgOwner(int id) {
    if (id == -1) return 0;
    uint32_t engine = findEngineWindow();
    if (!engine) return 0;
    sendMessageTimeout(engine, VXM_SETOWNER, static_cast<uint32_t>(id), 0, 5000);
    return 1;
}

// A constant: always HYPO_RECORD, whatever the area holds.
uint32_t GetCurrentRecordMode(void) { return HYPO_RECORD; }

void SetMode(uint32_t mode) {
    HypoArea area = clientState().view();
    if (!area.valid()) return;
    uint32_t cmd = area.command();
    // Leaves the mode alone while a record or play command is in word 0, because word 1 then holds
    // a byte count.
    if (cmd == HYPO_RECORD || cmd == HYPO_PLAY || cmd == HYPO_PLAY_ALT) return;
    area.setMode(mode);
}

uint32_t GetMode(void) {
    HypoArea area = clientState().view();
    if (!area.valid()) return 0;
    uint32_t cmd = area.command();
    // During a sound transfer the command itself is returned, since the mode word then holds a
    // length.
    if (cmd == HYPO_RECORD_GSM || cmd == HYPO_RECORD || cmd == HYPO_PLAY || cmd == HYPO_PLAY_ALT) return cmd;
    return area.mode();
}

int AddPhrase(const char16_t* text, uint32_t id) {
    HypoArea area = clientState().view();
    if (!area.valid() || !text) return 0;
    // For a phrase list, word 0 is the entry count, so n is also the index of the new entry.
    uint32_t n = area.command();
    // A full table, or a sound transfer in word 0, has no room for a phrase.
    if (n >= kMaxPhrases) return 0;
    size_t length = std::char_traits<char16_t>::length(text);
    uint32_t offset = 0;
    // The new text starts right after the previous text's terminator. That text is rescanned
    // because entries store only an offset: previous offset 10 with 4 units gives offset 15.
    if (n > 0) {
        uint32_t prev = area.entryWord(n - 1, kEntryTextOffset);
        // The text area's length in 16-bit units; a 524288-byte area gives (524288 - 3080) / 2 =
        // 260604.
        size_t prevUnits = (area.size() - kTextAreaOffset) / 2;
        if (prev >= prevUnits) return 0;
        const uint8_t* p = area.data() + kTextAreaOffset + size_t(prev) * 2;
        size_t prevLength = 0;
        while (prev + prevLength < prevUnits && (p[2 * prevLength] | p[2 * prevLength + 1]) != 0) ++prevLength;
        offset = static_cast<uint32_t>(prev + prevLength + 1);
    }
    // The byte just past the new text and its terminator: offset 15 and length 3 give 3080 + 19 *
    // 2 = 3118.
    size_t end = kTextAreaOffset + (size_t(offset) + length + 1) * 2;
    if (end > area.size()) return 0;  // the text area is full

    // Rank starts at 1; in ranked mode writeInitialRanks overwrites it.
    area.setEntryWord(n, kEntryRank, 1);
    area.setEntryWord(n, kEntryPhraseId, id);
    uint8_t* dst = area.data() + kTextAreaOffset + size_t(offset) * 2;
    // Written byte by byte as little-endian, whatever the host's byte order and alignment.
    for (size_t i = 0; i <= length; ++i) {
        char16_t c = i < length ? text[i] : 0;
        dst[2 * i] = static_cast<uint8_t>(c & 0xFF);
        dst[2 * i + 1] = static_cast<uint8_t>(c >> 8);
    }
    area.setEntryWord(n, kEntryTextOffset, offset);
    // The count is raised only after the entry and its text are complete.
    area.setCommand(n + 1);
    // Adding a phrase resets the mode to default, except when its id is HYPO_ID_KEEPMODE.
    if (id != HYPO_ID_KEEPMODE) SetMode(HYPO_MODE_DEFAULT);
    return flushHeader() ? 1 : 0;
}

// Gives the rank of the first entry with this id. This happens only in ranked mode with a count
// from 1 to 128; otherwise, or for an unknown id, the result is 0.
uint32_t GetPhraseWeight(uint32_t id) {
    HypoArea area = clientState().view();
    if (!area.valid()) return 0;
    uint32_t cmd = area.command();
    if (cmd == HYPO_RECORD || cmd == HYPO_PLAY || cmd == HYPO_PLAY_ALT) return 0;
    if (area.mode() != HYPO_MODE_RANKED || cmd == 0 || cmd > kMaxPhrases) return 0;
    for (uint32_t i = 0; i < cmd; ++i)
        if (area.entryWord(i, kEntryPhraseId) == id) return area.entryWord(i, kEntryRank);
    return 0;
}

int ClearPhrases(void) {
    HypoArea area = clientState().view();
    if (!area.valid()) return 0;
    // Zeroing word 0 makes the count 0; the text bytes past 3080 keep their old values.
    std::memset(area.data(), 0, kAreaHeaderBytes);
    return flushHeader() ? 1 : 0;
}

void SetPlayEx(const uint8_t* data, uint32_t length, uint32_t command) {
    HypoArea area = clientState().view();
    if (!area.valid()) return;
    // The cap of 524280 plus the 8 header bytes exactly fills the 524288-byte area. A null data
    // pointer sends an empty transfer.
    if (length > kMaxSoundBytes) length = kMaxSoundBytes;
    if (!data) length = 0;
    area.setCommand(command);
    area.setMode(length);
    if (length) std::memcpy(area.data() + kDataOffset, data, length);
}

void SetPlay(const uint8_t* data, uint32_t length) { SetPlayEx(data, length, HYPO_PLAY); }

void SetRecord(void) {
    HypoArea area = clientState().view();
    if (!area.valid()) return;
    area.setCommand(HYPO_RECORD);
    // Offers the whole 524280-byte capacity in the mode word.
    area.setMode(kMaxSoundBytes);
}

// Returns 1 for a full copy or an empty recording, and 0 when the recording was cut to 3000 bytes.
// With no area or an empty recording, the caller's buffer is freed and set to null.
int GetRecord(uint8_t** buffer) {
    HypoArea area = clientState().view();
    if (!buffer) return 0;
    uint32_t size = area.valid() ? area.mode() : 0;
    if (size == 0) {
        std::free(*buffer);
        *buffer = nullptr;
        return 1;
    }
    bool cut = false;
    if (size > kMaxClientRecording) {
        size = kMaxClientRecording;
        // The cut length is also written back to the mode word, so a later call sees 3000.
        area.setMode(size);
        cut = true;
    }
    void* grown = std::realloc(*buffer, size + 4);
    if (!grown) memoryFailure();
    *buffer = static_cast<uint8_t*>(grown);
    // Copies from byte 4, so the buffer starts with the 32-bit length word and then the data: a
    // size of 1000 copies 1004 bytes.
    std::memcpy(*buffer, area.data() + kModeOffset, size + 4);
    return cut ? 0 : 1;
}

// Like GetRecord, but copies only the data from byte 8 and returns its length. complete is set to
// 0 only when the recording exceeded 3000 bytes; a null buffer pointer returns 0 and leaves
// complete at 1.
uint32_t GetRecordSize(uint8_t** buffer, uint8_t* complete) {
    HypoArea area = clientState().view();
    if (complete) *complete = 1;
    if (!buffer) return 0;
    uint32_t size = area.valid() ? area.mode() : 0;
    if (size == 0) {
        std::free(*buffer);
        *buffer = nullptr;
        return 0;
    }
    if (size > kMaxClientRecording) {
        if (complete) *complete = 0;
        size = kMaxClientRecording;
        area.setMode(size);
    }
    void* grown = std::realloc(*buffer, size);
    if (!grown) memoryFailure();
    *buffer = static_cast<uint8_t*>(grown);
    std::memcpy(*buffer, area.data() + kDataOffset, size);
    return size;
}

}  // extern "C"
