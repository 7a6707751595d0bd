/*
 * Averages the quiet frames' filter-bank values into a noise spectrum, then scales each band by a
 * Q31 gain from one half up to just under one, set by its time-smoothed distance from that noise.
 */
#include "engine/frontend/noise_gain.h"

#include <cstdlib>

#include "engine/frontend/fixed_point.h"
#include "engine/frontend/speech_marks.h"

namespace lexaro::engine {

void noiseSpectrum(const std::vector<int32_t>& bank, int filters, const std::vector<uint8_t>& marks,
                   std::vector<int32_t>& noise) {
    noise.assign(filters, 0);
    int64_t quiet = 0;
    for (uint8_t mark : marks) quiet += mark ? 0 : 1;
    // With no quiet frames the noise stays all zero, and the division below is never reached.
    if (quiet == 0) return;
    for (int j = 0; j < filters; ++j) {
        int64_t sum = 0;
        for (size_t t = 0; t < marks.size(); ++t)
            if (!marks[t]) sum += bank[t * filters + j];
        noise[j] = static_cast<int32_t>((sum + quiet / 2) / quiet);
    }
}

int32_t noiseGainQ31(int64_t distance, int64_t noise) {
    if (distance < 0) distance = 0;
    if (noise < 0) noise = 0;
    // g in Q31, below 1 because of the +1.
    int64_t g = (distance << 31) / (noise + distance + 1);
    // Example: distance 0 gives exactly 2^30, a gain of 0.5; a distance equal to the noise gives g
    // near 2^30, so a gain near 0.75.
    return static_cast<int32_t>((int64_t{1} << 30) + g / 2);
}

void applyNoiseGain(std::vector<int32_t>& bank, int filters, const std::vector<int32_t>& noise,
                    std::vector<int32_t>& distance) {
    const size_t frames = bank.size() / filters;
    distance.resize(frames);
    for (int j = 0; j < filters; ++j) {
        for (size_t t = 0; t < frames; ++t)
            distance[t] = fixed::saturate32(std::llabs(int64_t{bank[t * filters + j]} - noise[j]));
        smoothTrack(distance);
        for (size_t t = 0; t < frames; ++t) {
            int32_t& value = bank[t * filters + j];
            value = fixed::mulQ31(value, noiseGainQ31(distance[t], noise[j]));
        }
    }
}

}  // namespace lexaro::engine
