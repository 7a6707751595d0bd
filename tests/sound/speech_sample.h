#pragma once
// Real speech for the sound tests, synthesised at run time with espeak-ng
// and resampled with sox, and the figures that tell speech that survived a
// codec from speech that did not.

#include <cstdint>
#include <string>
#include <vector>

namespace lexaro::test {

// A spoken English phrase as 16-bit mono sound at `sampleRate`. Fails the
// calling test (and returns empty) when the synthesiser is missing.
std::vector<int16_t> spokenPhrase(const std::string& text, int sampleRate);
// The phrase most tests use, about 5 s long, cached per process.
const std::vector<int16_t>& standardPhrase8k();

struct SpeechMatch {
    double spectralDistanceDb = 0;  // mean log-spectral distance over speech frames
    double envelopeCorrelation = 0; // correlation of the frames' loudness over time
    int lagSamples = 0;             // the delay of `decoded` that matched best
};

// Compares decoded speech with the original at 8000 Hz on 20 mel bands of
// 32 ms frames, trying delays of the decoded sound up to `maxLag` samples.
SpeechMatch compareSpeech(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded,
                          int maxLag = 480);

// Waveform signal-to-noise ratio in dB, averaged over 20 ms segments that
// hold speech (for waveform codecs only).
double segmentalSnrDb(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded);

}  // namespace lexaro::test
