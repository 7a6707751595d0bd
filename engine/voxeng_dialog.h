#pragma once
// The engine's dialog, `CVoxengDlg`: the window titled "Speech Recognition
// System" that clients find, register with and send to; its timer drives
// the poll. Runs modally until closed or until its last client leaves.

#include <memory>

#include "engine/client_table.h"
#include "engine/engine_poll.h"
#include "engine/engine_state.h"
#include "engine/owner_link.h"
#include "platform/shared_memory.h"
#include "platform/window_system.h"

namespace lexaro::engine {

// Commands of the dialog's controls and menu.
inline constexpr uint32_t kCmdOk = 1;
inline constexpr uint32_t kCmdAbout = 16;
inline constexpr uint32_t kCmdAdjust = 1012;
inline constexpr uint32_t kCmdMicMenu = 1013;
inline constexpr uint32_t kCmdDetails = 1014;
inline constexpr uint32_t kCmdMicSwitch = 1022;
inline constexpr uint32_t kCmdHoldSwitch = 1027;

inline constexpr uint32_t kPollTimerId = 777;
inline constexpr uint32_t kPollIntervalMs = 100;
// How often the engine looks for clients that ended without unregistering.
inline constexpr uint32_t kClientWatchTimerId = 778;
inline constexpr uint32_t kClientWatchIntervalMs = 1000;

class CVoxengDlg {
public:
    CVoxengDlg(SoundPort& sound, RecognitionPort& recognition, EngineDisplay& display, uint8_t pttKey);
    ~CVoxengDlg();

    // Creates the window and runs it modally; returns when the dialog ends.
    int run();
    // Creates the window without running it (tests drive it themselves).
    platform::Hwnd create();

    platform::Hwnd window() const { return window_; }
    EngineState& state() { return state_; }
    const ClientTable& clients() const { return clients_; }
    EnginePoll& poll() { return *poll_; }
    bool listeningOn() const { return listening_; }
    const bool* listeningFlag() const { return &listening_; }
    // Tells the dialog the microphone-adjustment dialog runs (no recognition meanwhile).
    void setAdjusting(bool adjusting) { poll_->setAdjusting(adjusting); }

private:
    int32_t onMessage(platform::Hwnd h, uint32_t msg, uint32_t wParam, uint32_t lParam);
    void registerClient(uint32_t window, uint32_t replyThread);
    void unregisterClient(int id);
    void dropEndedClients();
    void changeKey(uint8_t key);
    void toggleMicrophone();
    void closeEngine();

    SoundPort& sound_;
    RecognitionPort& recognition_;
    EngineDisplay& display_;
    EngineState state_;
    ClientTable clients_;
    std::unique_ptr<platform::SharedArea> area_;
    std::unique_ptr<WindowOwnerLink> owner_;
    std::unique_ptr<EnginePoll> poll_;
    platform::Hwnd window_ = 0;
    bool listening_ = false;
};

}  // namespace lexaro::engine
