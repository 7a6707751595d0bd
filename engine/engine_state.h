#pragma once
// The engine's process-wide state, touched only on the dialog's thread.

#include <cstdint>

namespace lexaro::engine {

struct EngineState {
    bool playbackIdle = true;      // no playback for a client runs
    bool clientRecordIdle = true;  // no recording for a client runs
    bool micActive = false;        // the microphone records (push-to-talk, client recording or listening)
    bool pttActive = false;        // a push-to-talk recording runs
    bool pollBusy = false;         // guards the push-to-talk path against re-entry
    // The next client recording announces the microphone. Starts set so the
    // first recording announces it too: an owner that counts the notices
    // would otherwise see "off" without "on".
    bool micStatePending = true;
    bool holdMode = true;          // push-to-talk utterances are measured by their length
    uint32_t lastPoll = 0;         // HypoCommand after the last poll
    int captureRate = 16000;       // 16000 for recognition, 8000 for client recordings
    uint8_t pttKey = 0xC5;         // the push-to-talk key
};

}  // namespace lexaro::engine
