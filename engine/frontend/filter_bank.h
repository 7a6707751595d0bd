#pragma once
// The 22 triangular filters over transform bins 1..255 (31.25 Hz apart).
// Filter j rises from edge j to edge j + 1 and falls to edge j + 2; it
// covers the bins from floor(left / 31.25) + 1 up to the last bin below its
// right edge, with Q31 weights (1.0 stored as 0x7FFFFFFF).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/frontend/fft512.h"

namespace lexaro::engine {

class FilterBank {
public:
    static constexpr int kFilters = 22;
    static constexpr int kBins = 256;  // bins 0..255 of the 512-point transform

    FilterBank();

    struct Filter {
        int firstBin = 0;
        std::vector<int32_t> weightsQ31;  // one per bin from firstBin on
    };
    const Filter& filter(int j) const { return filters_[j]; }

    // Energies of one frame from its power spectrum (bins 0..255; bin 0
    // unused). Sums are exact in 64 bits, the results rounded and limited
    // to the 32-bit range.
    void apply(const std::array<uint64_t, kBins>& power, int32_t* energies) const;

    // The power spectrum (bins 0..255) of a transformed frame whose samples
    // were taken in units of 1/256 sample and Hamming-windowed. Scaled so
    // that the filter-bank energies of a frame sum to about its block
    // energy (the sum of x^2 / 128 over its 256 samples, the scale of the
    // utterance level that the speech decision compares them with): the
    // window's loss of energy is made up.
    static void power(const std::array<int32_t, Fft512::kSize>& re, const std::array<int32_t, Fft512::kSize>& im,
                      std::array<uint64_t, kBins>& out);
    // 256 / (the sum of the squared window values), Q14.
    static constexpr uint64_t kWindowEnergyGainQ14 = 41387;

private:
    std::array<Filter, kFilters> filters_;
};

}  // namespace lexaro::engine
