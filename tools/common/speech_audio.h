#pragma once
// Mono 16-bit audio as the tools pass it around.

#include <cstdint>
#include <vector>

namespace lexaro::toolcommon {

struct SpeechAudio {
    std::vector<int16_t> samples;
    int sampleRate = 0;
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace lexaro::toolcommon
