#pragma once
// The speech/quiet decision of the front end: the utterance level, the
// smoothed per-frame energy and zero-crossing tracks, the per-frame marks,
// and the extension of each stretch of speech over its fading edges.

#include <cstdint>
#include <vector>

namespace lexaro::engine {

// Mean of the four largest energies of the consecutive 256-sample blocks
// (block energy: sum over its samples of ((65536 x)^2 >> 31) >> 8, that is
// x^2 / 128, so a full-scale block stays below 2^31). Fewer than four
// blocks: the mean of those there are; none: 0.
int64_t utteranceLevel(const int16_t* samples, int count);

// Averages every value with its neighbours: a forward pass of halving with
// the next value and a backward pass with the previous one, in place. The
// interior becomes (v[t-1] + 2 v[t] + v[t+1]) / 4; the ends keep one-sided
// forms.
void smoothTrack(std::vector<int32_t>& values);

// Zero-crossing threshold of a speech frame (a quarter of the full scale).
constexpr int32_t kSpeechCrossingRate = 0x20000000;
// Frames of fading energy a stretch of speech may grow by at either end.
constexpr int kMaxSpeechExtension = 20;

// Marks frames as speech (1) or quiet (0) from their smoothed energies and
// zero-crossing rates and the utterance level:
//  - speech when energy > 0.08 level / 64, or crossing rate > a quarter;
//  - a speech frame between two quiet ones (or at an end next to a quiet
//    one) becomes quiet;
//  - every stretch of speech grows backwards from its start and forwards
//    from its end over at most 20 frames while the energy keeps falling
//    strictly, and never into a neighbouring stretch.
// `marks` receives one mark per frame; `scratch` is working space. Both
// keep their capacity between calls.
void markSpeech(const std::vector<int32_t>& energy, const std::vector<int32_t>& crossingRate,
                int64_t level, std::vector<uint8_t>& marks, std::vector<uint8_t>& scratch);

}  // namespace lexaro::engine
