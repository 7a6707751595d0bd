#pragma once
// `CRecSnd`, the engine's sound object: the capture and playback devices,
// every sound buffer (allocated once, here) and the end-pointer that finds
// utterances in the listening stream. The conversions to and from the
// transfer formats are in sound_transfer.h.
//
// Four uses, one at a time per direction:
//   push-to-talk capture   16000 Hz into one 80000-sample buffer (5 s)
//   listening ("Mic On")   16000 Hz into three rotating 8000-sample blocks,
//                          utterances collected into the same 80000 samples
//   client recording       8000 Hz into two alternating 7680-sample buffers
//   playback               8000 Hz from two alternating output buffers
//
// Everything here runs on the engine's thread; the devices' own threads
// only fill and drain queued headers.

#include <array>
#include <cstddef>
#include <cstdint>

#include <memory>
#include <vector>

#include "engine/listening_outcome.h"
#include "engine/sound/wave_device.h"
#include "platform/messages.h"
#include "platform/window_system.h"

namespace lexaro::sound {

// The capture device's notice of a filled listening block is MM_WIM_DATA
// (platform/messages.h): wParam is the listening session, lParam the
// block's buffer (0..2).
using platform::MM_WIM_DATA;

// What the end-pointer makes of one listening block.
using BlockOutcome = engine::ListeningOutcome;

class CRecSnd {
public:
    static constexpr int kRecognitionRate = 16000;
    static constexpr int kClientRate = 8000;
    static constexpr size_t kBlockSamples = 8000;         // one listening block, 0.5 s
    static constexpr int kListeningBuffers = 3;
    static constexpr size_t kCollectionSamples = 80000;   // 160000 bytes, 10 blocks
    static constexpr int kMaxUtteranceBlocks = 28;
    static constexpr size_t kClientBufferSamples = 7680;  // 0.96 s
    static constexpr size_t kOutputBufferSamples = 16000;
    // Thresholds of the end-pointer on every second sample of a block.
    static constexpr int kLoudWhileSpeaking = 8000;
    static constexpr int kLoudWhileSilent = 14000;
    static constexpr int kLoudSamplesToSwitch = 150;
    static constexpr int kHangoverBlocks = 3;

    explicit CRecSnd(SoundDevice& device, OpenRetry retry = {});
    ~CRecSnd();
    CRecSnd(const CRecSnd&) = delete;
    CRecSnd& operator=(const CRecSnd&) = delete;

    // ----- listening capture
    // Opens the capture with notices to `window` and starts; 0, or -1 no
    // device, -2 busy, -3 header preparation failed, each also shown to
    // the user.
    int StartListening(platform::Hwnd window);
    void StopListening();
    bool listening() const { return listenIn_ != nullptr; }
    // The end-pointer, for each MM_WIM_DATA. Notices of an earlier session
    // or of a block that is not done are silence.
    BlockOutcome OnBlock(uint32_t session, uint32_t block, bool keyDown);
    // After UtteranceComplete: the utterance without its two last blocks.
    const int16_t* utterance() const { return collection_.data(); }
    size_t utteranceSamples() const { return size_t(bytesCaptured) * kBlockSamples; }

    // ----- push-to-talk capture (no messages shown)
    int StartPtt();
    void StopPtt();
    bool PttBufferFull() const;
    const int16_t* pttSamples() const { return collection_.data(); }
    size_t pttSampleCount() const { return size_t(bytesCaptured) / 2; }

    // ----- client recording
    // With `first`, opens the 8000 Hz capture and queues both buffers; each
    // later call gives the current (compressed) buffer back to the device.
    // Either way the other buffer becomes the current one.
    int StartClientRecording(bool first);
    void StopClientRecording();
    bool clientRecording() const { return clientIn_ != nullptr; }
    // The buffer the device fills now (or, after the stop, filled last).
    bool ClientBufferFull() const;
    const int16_t* clientBuffer() const;
    // After StopClientRecording: the samples of the current buffer,
    // rounded down to a multiple of 320.
    size_t clientPartialSamples() const { return size_t(bytesCaptured); }

    // ----- playback
    // With `first`, opens the output device (-1 none, -2 busy after the
    // retries) and prepares both buffers. Then plays `count` samples
    // (at most kOutputBufferSamples) through the current buffer, scaled by
    // the device's wave-out volume, and switches buffers. -4 when the
    // current buffer is still playing.
    int PlayBlock(const int16_t* samples, size_t count, bool first);
    void StopPlayback();
    bool playing() const { return out_ != nullptr; }
    bool playbackBufferFree() const;  // the current output buffer may take a block
    bool PlaybackDone() const;        // both output buffers are done

    // ----- state
    bool holdMode = true;
    // Push-to-talk: bytes recorded; listening: blocks of the last
    // utterance minus 2; client recording: samples of the last partial
    // buffer.
    int bytesCaptured = 0;
    const int blockBytes = int(kBlockSamples * 2);
    int blockIndex = -1;
    bool speaking = false;
    bool started = false;
    int hangover = 0;
    int blockCount = 0;
    int utterancePeak = 0;
    int blockPeak = 0;
    size_t writePos = 0;  // in samples
    uint16_t stopping = 0;

private:
    bool captureOpen() const { return listenIn_ || pttIn_ || clientIn_; }
    void resetEndPointer();
    void measureBlock(const int16_t* samples);
    // Appends a block to the collection; false when it is full.
    bool collect(const int16_t* samples);
    int playbackFailed(int result);

    SoundDevice& device_;
    OpenRetry retry_;

    std::vector<int16_t> collection_;  // push-to-talk buffer and utterance collection
    std::array<std::vector<int16_t>, kListeningBuffers> listenBuffers_;
    std::array<std::vector<int16_t>, 2> clientBuffers_;
    std::array<std::vector<int16_t>, 2> outputBuffers_;

    std::array<WaveHeader, kListeningBuffers> listenHeaders_;
    WaveHeader pttHeader_;
    std::array<WaveHeader, 2> clientHeaders_;
    std::array<WaveHeader, 2> outputHeaders_;

    std::unique_ptr<WaveIn> listenIn_;
    std::unique_ptr<WaveIn> pttIn_;
    std::unique_ptr<WaveIn> clientIn_;
    std::unique_ptr<WaveOut> out_;
    uint32_t session_ = 0;
    int clientCurrent_ = 1;
    int outputCurrent_ = 0;
};

}  // namespace lexaro::sound
