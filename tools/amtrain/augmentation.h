#pragma once
// What a real microphone adds to clean synthetic speech: silence around
// the words, background noise (white, pink, babble made of other
// utterances) at a signal-to-noise ratio, telephone-like or microphone-like
// band limits, a little room reverberation and a gain. All at 16000 Hz.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/amtrain/random_source.h"

namespace lexaro::amtrain {

enum class NoiseKind { None, White, Pink, Babble };
enum class BandLimit { Full, Telephone, Microphone };

struct Augmentation {
    double leadSeconds = 0;   // silence before the speech
    double trailSeconds = 0;  // and after it
    NoiseKind noise = NoiseKind::None;
    double snrDb = 30;        // speech power over noise power
    BandLimit band = BandLimit::Full;
    double reverbSeconds = 0;  // decay time of the room (0: none)
    double gainDb = 0;

    std::string describe() const;
};

// Draws the conditions of one training copy: about a fifth stay clean, the
// rest get noise (white most often; three in four between 0 and 20 dB SNR,
// the others up to 30 dB); some get band limits or reverberation.
Augmentation drawAugmentation(RandomSource& random);

// Power of a signal, mean of the squared samples.
double signalPower(const std::vector<int16_t>& samples);

// Applies `a` to clean speech. Babble is mixed from `babbleSources` (other
// clean utterances); the random source places the noise.
std::vector<int16_t> augment(const std::vector<int16_t>& speech, const Augmentation& a,
                             const std::vector<std::vector<int16_t>>& babbleSources, RandomSource& random);

// White noise at `snrDb` below the power of `samples`, added in place
// (the bench's noisy condition uses the same definition).
void addWhiteNoise(std::vector<int16_t>& samples, double snrDb, RandomSource& random);

}  // namespace lexaro::amtrain
