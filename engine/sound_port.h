#pragma once
// The engine's sound: the poll drives captures and playbacks through this
// interface; the sound object behind it owns the devices and buffers.

#include <cstddef>
#include <cstdint>

#include "engine/engine_context.h"
#include "engine/listening_outcome.h"
#include "platform/window_system.h"

namespace lexaro::engine {

struct CapturedSpeech {
    const int16_t* samples = nullptr;  // 16000 Hz
    size_t count = 0;
};

class SoundPort {
public:
    virtual ~SoundPort() = default;

    // Push-to-talk capture: 16000 Hz into one buffer of 160000 bytes.
    virtual int startPushToTalk() = 0;
    virtual bool pushToTalkBufferFull() = 0;
    virtual CapturedSpeech stopPushToTalk() = 0;

    // A record command while the key is held: prepares the area for the
    // format and starts the 8000 Hz capture. The poll has set the state.
    virtual void startClientRecording(uint32_t command, EngineContext& ctx) = 0;
    // Each tick while a client recording runs (the poll's fourth step).
    virtual void continueClientRecording(bool keyDown, EngineContext& ctx) = 0;

    // A play command: starts playing the area's data.
    virtual void startPlayback(uint32_t command, EngineContext& ctx) = 0;
    // Each tick while a playback runs (the poll's third step).
    virtual void continuePlayback(bool keyDown, EngineContext& ctx) = 0;

    // Hands-free listening with the end-pointer; completed blocks arrive at
    // `window` as MM_WIM_DATA.
    virtual int startListening(platform::Hwnd window) = 0;
    virtual void stopListening() = 0;
    virtual bool listening() const = 0;
    virtual ListeningOutcome onListeningBlock(uint32_t wParam, uint32_t lParam, bool keyDown) = 0;
    // The utterance the end-pointer completed (its two hangover blocks left out).
    virtual CapturedSpeech completedUtterance() = 0;
};

// An engine without sound hardware support: nothing is ever captured or played.
class SilentSoundPort : public SoundPort {
public:
    int startPushToTalk() override { return 0; }
    bool pushToTalkBufferFull() override { return false; }
    CapturedSpeech stopPushToTalk() override { return {}; }
    void startClientRecording(uint32_t, EngineContext&) override {}
    void continueClientRecording(bool, EngineContext&) override {}
    void startPlayback(uint32_t, EngineContext&) override {}
    void continuePlayback(bool, EngineContext&) override {}
    int startListening(platform::Hwnd) override { return -1; }
    void stopListening() override {}
    bool listening() const override { return false; }
    ListeningOutcome onListeningBlock(uint32_t, uint32_t, bool) override { return ListeningOutcome::Silence; }
    CapturedSpeech completedUtterance() override { return {}; }
};

}  // namespace lexaro::engine
