#pragma once
// Speech synthesis with eSpeak NG, for building language packs and
// training data. Any voice and variant may be used for both.

#include <optional>
#include <string>
#include <string_view>

#include "tools/common/speech_audio.h"

namespace lexaro::toolcommon {

struct EspeakOptions {
    std::string voice = "en-us";  // a voice name as "espeak-ng --voices" lists it
    std::string variant;          // e.g. "f3", "m2", "klatt"; empty = the voice's own
    int wordsPerMinute = 175;     // 80..450
    int pitch = 50;               // 0..100
    int pitchRange = 50;          // 0..100
    // The engine carries state from one text to the next, so a text comes
    // out slightly differently depending on what was said before. Isolated,
    // every call starts from the same state and the same text always gives
    // the same samples. It forks a process per call: for single-threaded
    // programs only.
    bool isolated = false;
};

// Synthesises UTF-8 `text`; the audio at eSpeak's own rate (22050 Hz).
// Nothing (and `error` says why) when the voice is unknown or synthesis
// fails. Calls are serialised: the engine is one per process.
std::optional<SpeechAudio> synthesizeWithEspeak(std::string_view text, const EspeakOptions& options,
                                                std::string* error = nullptr);

}  // namespace lexaro::toolcommon
