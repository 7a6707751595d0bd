/*
 * Runs the engine's window. create() opens the shared area, builds the owner link and the poll,
 * makes the window and starts two timers, and run() then enters the window's modal loop. Timer
 * ticks go either to the poll or to the client check, listening blocks go to the poll, and the
 * register, unregister, owner and key messages update the client list. When the last client
 * leaves, either by unregistering or because its window is gone, the engine stops listening,
 * clears the nav bar text and destroys its window.
 */
#include "engine/voxeng_dialog.h"

#include <chrono>
#include <thread>

#include "engine/push_to_talk_key.h"
#include "enginelink/hypo_protocol.h"
#include "platform/keys.h"

namespace lexaro::engine {

using namespace lexaro::enginelink;
using namespace lexaro::platform;

namespace {
// The reply thread exists before the client sends; a post that keeps
// failing this long means the client gave up, so the engine moves on.
constexpr int kReplyRetryMs = 20;
// With retries 20 ms apart, this allows about 250 posts.
constexpr int kReplyGiveUpMs = 5000;
}  // namespace

CVoxengDlg::CVoxengDlg(SoundPort& sound, RecognitionPort& recognition, EngineDisplay& display, uint8_t pttKey)
    : sound_(sound), recognition_(recognition), display_(display) {
    state_.pttKey = pttKey;
}

// closeEngine sets window_ to 0 before destroying the window, so this does not destroy it a second
// time.
CVoxengDlg::~CVoxengDlg() {
    if (window_ && isWindow(window_)) destroyWindow(window_);
}

Hwnd CVoxengDlg::create() {
    // Without the shared area the engine still runs; its polls find no owner.
    area_ = SharedArea::openOrCreate(kAreaName, kAreaSize);
    HypoArea view = area_ ? HypoArea(area_->data(), area_->size()) : HypoArea(nullptr, 0);
    owner_ = std::make_unique<WindowOwnerLink>(clients_, view);
    EngineContext ctx{state_, view, *owner_, display_};
    // The lambda reads state_.pttKey at every call, so a key set by changeKey applies from the
    // next tick.
    poll_ = std::make_unique<EnginePoll>(ctx, sound_, recognition_, [this] { return isKeyDown(state_.pttKey); });

    window_ = createWindow([this](Hwnd h, uint32_t m, uint32_t w, uint32_t l) { return onMessage(h, m, w, l); },
                           kEngineWindowTitle, true);
    state_.holdMode = true;
    setTimer(window_, kPollTimerId, kPollIntervalMs);
    setTimer(window_, kClientWatchTimerId, kClientWatchIntervalMs);
    return window_;
}

int CVoxengDlg::run() {
    // create is called only while no window exists.
    if (!window_) create();
    return runModal(window_);
}

int32_t CVoxengDlg::onMessage(Hwnd h, uint32_t msg, uint32_t wParam, uint32_t lParam) {
    switch (msg) {
        case WM_TIMER:
            if (wParam == kClientWatchTimerId) dropEndedClients();
            else poll_->tick(wParam == kPollTimerId);
            return 0;
        case MM_WIM_DATA: poll_->onListeningBlock(wParam, lParam); return 0;
        // Only the low byte of wParam is used as the key.
        case VXM_HOTKEY: changeKey(static_cast<uint8_t>(wParam & 0xFF)); return 0;
        case VXM_REGISTER: registerClient(wParam, lParam); return 0;
        case VXM_UNREGISTER: unregisterClient(static_cast<int>(wParam)); return 0;
        case VXM_SETOWNER: clients_.setOwner(static_cast<int>(wParam)); return 0;
        case WM_CLOSE: endModal(h, 0); return 0;
        case WM_COMMAND:
            switch (loWord(wParam)) {
                case kCmdOk: endModal(h, kCmdOk); return 0;
                case kCmdMicMenu:
                case kCmdMicSwitch: toggleMicrophone(); return 0;
                case kCmdHoldSwitch:
                    state_.holdMode = !state_.holdMode;
                    display_.refresh();
                    return 0;
                default: return 0;
            }
        default: return 0;
    }
}

void CVoxengDlg::registerClient(uint32_t window, uint32_t replyThread) {
    int id = clients_.add(window);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyGiveUpMs);
    // The post is retried every 20 ms until it succeeds or the deadline passes, which can block
    // the window thread for up to five seconds. The new client becomes owner either way, even when
    // the reply never got through.
    while (!postThreadMessage(replyThread, VXM_REGISTER, static_cast<uint32_t>(id), 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(kReplyRetryMs));
    clients_.setOwner(id);
}

void CVoxengDlg::unregisterClient(int id) {
    // An id of -1 is ignored.
    if (id == -1) return;
    clients_.remove(id);
    if (clients_.count() == 0) closeEngine();
}

// A client that crashed or was killed never unregisters: without this the
// engine would run on for good, holding the push-to-talk key away from the
// shell, after its last client has gone.
void CVoxengDlg::dropEndedClients() {
    bool dropped = false;
    // Slots are walked from the last down, so if removing a client moves later slots down, no slot
    // is skipped.
    for (int slot = clients_.count() - 1; slot >= 0; --slot) {
        if (isWindow(clients_.windowAt(slot))) continue;
        clients_.remove(clients_.idAt(slot));
        dropped = true;
    }
    // The engine closes only when this pass removed a client, so an engine that has no clients yet
    // keeps running.
    if (dropped && clients_.count() == 0) closeEngine();
}

void CVoxengDlg::changeKey(uint8_t key) {
    // The old key goes back to the shell before the new one is taken.
    giveKeyToShell(state_.pttKey);
    state_.pttKey = key;
    takeKeyFromShell(key);
}

void CVoxengDlg::toggleMicrophone() {
    if (listening_) {
        sound_.stopListening();
        listening_ = false;
    } else {
        // Listening counts as on only when startListening returns 0; SilentSoundPort returns -1,
        // so with it the microphone stays off.
        listening_ = sound_.startListening(window_) == 0;
    }
    display_.refresh();
}

void CVoxengDlg::closeEngine() {
    if (listening_) {
        sound_.stopListening();
        listening_ = false;
    }
    setNavBarText(window_, u"");
    Hwnd w = window_;
    // window_ is cleared first, so the destructor will not destroy the window again.
    window_ = 0;
    destroyWindow(w);
}

}  // namespace lexaro::engine
