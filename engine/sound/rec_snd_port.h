#pragma once
// The engine's sound port on `CRecSnd`: the poll's push-to-talk capture,
// the recordings it makes for clients into the shared area, the playback
// of the sounds clients hand it, and hands-free listening.

#include <memory>
#include <optional>
#include <vector>

#include "engine/sound/rec_snd.h"
#include "engine/sound/sound_transfer.h"
#include "engine/sound/wave_device.h"
#include "engine/sound_port.h"

namespace lexaro::sound {

class RecSndPort : public engine::SoundPort {
public:
    explicit RecSndPort(std::unique_ptr<SoundDevice> device, OpenRetry retry = {});
    ~RecSndPort() override;

    // The engine's HoldMode, which the end-pointer follows (on when unset).
    void followHoldMode(const bool* holdMode) { holdMode_ = holdMode; }
    CRecSnd& recSnd() { return rec_; }
    // Set by a HYPO_PLAY_ALT transfer and kept for the rest of the run.
    bool postFilter() const { return postFilter_; }

    int startPushToTalk() override;
    bool pushToTalkBufferFull() override;
    engine::CapturedSpeech stopPushToTalk() override;

    void startClientRecording(uint32_t command, engine::EngineContext& ctx) override;
    void continueClientRecording(bool keyDown, engine::EngineContext& ctx) override;

    void startPlayback(uint32_t command, engine::EngineContext& ctx) override;
    void continuePlayback(bool keyDown, engine::EngineContext& ctx) override;

    int startListening(platform::Hwnd window) override;
    void stopListening() override;
    bool listening() const override;
    engine::ListeningOutcome onListeningBlock(uint32_t wParam, uint32_t lParam, bool keyDown) override;
    engine::CapturedSpeech completedUtterance() override;

private:
    struct Recording {
        uint32_t command = 0;
        TransferFormat format = TransferFormat::Gsm;
        std::unique_ptr<TransferEncoder> encoder;
        bool capturing = false;
        size_t markerBytes = 0;
        size_t written = 0;   // bytes from byte 8, marker included
        size_t capacity = 0;  // the client's capacity, bounded by the area
    };
    struct Playback {
        uint32_t command = 0;
        std::unique_ptr<TransferDecoder> decoder;
        bool opened = false;
    };

    bool hold() const { return holdMode_ ? *holdMode_ : true; }
    // Compresses `count` samples into the area after what is written.
    void compress(const int16_t* samples, size_t count, engine::EngineContext& ctx);
    void finishRecording(uint32_t result, engine::EngineContext& ctx);
    void finishPlayback(engine::EngineContext& ctx);

    std::unique_ptr<SoundDevice> device_;
    CRecSnd rec_;
    const bool* holdMode_ = nullptr;
    bool postFilter_ = false;
    Recording recording_;
    Playback playback_;
    std::vector<int16_t> block_;  // one decoded playback block
};

}  // namespace lexaro::sound
