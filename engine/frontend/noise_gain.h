#pragma once
// Noise estimate and noise-dependent gain of the filter-bank energies.
//
// The gain of a filter-bank value grows with how far the band stands out
// of the noise: with r = (smoothed |value - noise|) / noise,
// g = r / (1 + r), computed as d / (noise + d + 1) so that it is defined
// for a noise value of 0 and stays below 1, and gain = 0.5 + g / 2. Bands
// at the noise floor are halved (-0.69 on the ln scale), bands well above
// it pass unchanged.

#include <cstdint>
#include <vector>

namespace lexaro::engine {

// Noise spectra are taken only from more quiet frames than this.
constexpr int kMinQuietFramesForNoise = 8;

// Per-filter mean (rounded) of the filter-bank values of the quiet frames.
// `bank` holds `filters` values per frame; marks are 1 for speech.
void noiseSpectrum(const std::vector<int32_t>& bank, int filters, const std::vector<uint8_t>& marks,
                   std::vector<int32_t>& noise);

// The gain in Q31 for a band's smoothed distance to the noise and its noise value.
int32_t noiseGainQ31(int64_t distance, int64_t noise);

// Applies the gain to every frame's filter-bank values in place (distances
// smoothed over time per filter first). `scratch` is working space.
void applyNoiseGain(std::vector<int32_t>& bank, int filters, const std::vector<int32_t>& noise,
                    std::vector<int32_t>& scratch);

}  // namespace lexaro::engine
