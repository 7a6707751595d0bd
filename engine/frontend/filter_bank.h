#pragma once
// The 22 triangular filters over transform bins 1..255 (31.25 Hz apart).
// Filter j rises from edge j to edge j + 1 and falls to edge j + 2; it
// covers the bins from floor(left / 31.25) + 1 up to the last bin below its
// right edge, with Q31 weights (1.0 stored as 0x7FFFFFFF).

#include <array>
#include <cstdint>
#include <vector>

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

private:
    std::array<Filter, kFilters> filters_;
};

}  // namespace lexaro::engine
