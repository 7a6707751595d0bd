#pragma once
// Speech for tests, synthesised at run time with espeak-ng (any voice) or
// flite (awb, rms) and resampled to 16000 Hz with sox.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::engine::test {

struct SpeechVoice {
    enum class Engine { Espeak, Flite };
    Engine engine = Engine::Espeak;
    std::string name;  // espeak-ng voice ("en-us+m3") or flite voice ("awb")
    int rate = 160;    // espeak-ng words per minute

    std::string label() const;
};

// True when espeak-ng, flite and sox can be run.
bool speechToolsAvailable();

// 16 kHz mono samples of `text`, or nullopt when synthesis failed. The WAV
// file is kept in `folder` under a name made from the voice and the text.
std::optional<std::vector<int16_t>> synthesise(const std::string& text, const SpeechVoice& voice,
                                               const std::filesystem::path& folder,
                                               std::filesystem::path* wavPath = nullptr);

// Low noise before and after, as a recording around the words would have.
std::vector<int16_t> padded(const std::vector<int16_t>& speech, int samplesBefore, int samplesAfter,
                            int noiseAmplitude);

}  // namespace lexaro::engine::test
