/*
 * Fake sound, recognition and display ports for the engine's poll: each records the calls it
 * receives in plain fields and returns values the test sets beforehand, so a test drives a tick or
 * a message and then inspects those fields. The sound fake names every call in order in calls; the
 * recognition fake counts calls and keeps the last flag and sample count; the display fake keeps
 * the indicator and result line.
 */
#pragma once
// Stand-ins for the engine's sound, recognition and display, recording
// what the poll asks of them.

#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "engine/recognition_port.h"
#include "engine/sound_port.h"

namespace lexaro::test {

struct FakeSound : engine::SoundPort {
    std::vector<std::string> calls;
    bool bufferFull = false;
    engine::ListeningOutcome nextOutcome = engine::ListeningOutcome::Silence;
    // Captured speech for both push-to-talk and listening: 20000 samples, all of value 1.
    std::vector<int16_t> speech = std::vector<int16_t>(20000, 1);

    int startPushToTalk() override {
        calls.push_back("startPtt");
        return 0;
    }
    // The test sets bufferFull to end a push-to-talk recording while the key is held.
    bool pushToTalkBufferFull() override { return bufferFull; }
    engine::CapturedSpeech stopPushToTalk() override {
        calls.push_back("stopPtt");
        return {speech.data(), speech.size()};
    }
    void startClientRecording(uint32_t command, engine::EngineContext&) override {
        calls.push_back("startRecording " + std::to_string(command));
    }
    void continueClientRecording(bool keyDown, engine::EngineContext&) override {
        calls.push_back(keyDown ? "recording key down" : "recording key up");
    }
    void startPlayback(uint32_t command, engine::EngineContext&) override {
        calls.push_back("startPlayback " + std::to_string(command));
    }
    void continuePlayback(bool keyDown, engine::EngineContext&) override {
        calls.push_back(keyDown ? "playback key down" : "playback key up");
    }
    int startListening(platform::Hwnd) override {
        calls.push_back("startListening");
        return 0;
    }
    void stopListening() override { calls.push_back("stopListening"); }
    // Always false, whatever start or stop calls were made.
    bool listening() const override { return false; }
    // Ignores its arguments and returns whatever the test put in nextOutcome, Silence by default.
    engine::ListeningOutcome onListeningBlock(uint32_t, uint32_t, bool) override { return nextOutcome; }
    // Caps the count at 24000 samples; with the default 20000 all of them are returned.
    engine::CapturedSpeech completedUtterance() override { return {speech.data(), 24000 > speech.size() ? speech.size() : 24000}; }
};

struct FakeRecognition : engine::RecognitionPort {
    int calls = 0;
    bool lastPushToTalk = false;
    size_t lastCount = 0;
    void recognize(const engine::CapturedSpeech& speech, bool pushToTalk, engine::EngineContext&) override {
        ++calls;
        lastPushToTalk = pushToTalk;
        lastCount = speech.count;
    }
};

struct FakeDisplay : engine::EngineDisplay {
    bool recording = false;
    std::u16string resultLine;
    int refreshes = 0;
    void setRecordingIndicator(bool r) override { recording = r; }
    void setResultLine(std::u16string_view t) override { resultLine = std::u16string(t); }
    // Appends to the current line, so successive appends build up until a set replaces it.
    void appendResultLine(std::u16string_view t) override { resultLine += t; }
    void setSuggestions(const std::vector<std::u16string>&) override {}
    void refresh() override { ++refreshes; }
};

}  // namespace lexaro::test
