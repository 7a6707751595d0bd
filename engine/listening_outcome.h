#pragma once
// What the end-pointer makes of one listening block (the engine acts on
// each: ">" marks, a recognition, "_ESC_", or the too-long pause).

namespace lexaro::engine {

enum class ListeningOutcome : int {
    TooLong = -1,
    Silence = 0,
    SpeechStarted = 1,
    SpeechContinues = 2,
    UtteranceComplete = 3,
    Cancelled = -3,
};

}  // namespace lexaro::engine
