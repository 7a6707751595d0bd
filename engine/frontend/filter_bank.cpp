#include "engine/frontend/filter_bank.h"

#include <algorithm>

#include "engine/frontend/frontend_tables.h"

namespace lexaro::engine {

FilterBank::FilterBank() {
    // Frequencies in quarter hertz so that bin k sits exactly at 125 k.
    for (int j = 0; j < kFilters; ++j) {
        const int64_t left = 4 * int64_t{tables::kFilterEdgesHz[j]};
        const int64_t centre = 4 * int64_t{tables::kFilterEdgesHz[j + 1]};
        const int64_t right = 4 * int64_t{tables::kFilterEdgesHz[j + 2]};
        Filter& f = filters_[j];
        f.firstBin = static_cast<int>(left / 125) + 1;
        for (int k = f.firstBin; k < kBins && 125 * int64_t{k} < right; ++k) {
            const int64_t freq = 125 * int64_t{k};
            int64_t w = freq <= centre ? ((freq - left) << 31) / (centre - left)
                                       : ((right - freq) << 31) / (right - centre);
            f.weightsQ31.push_back(static_cast<int32_t>(std::clamp<int64_t>(w, 0, INT32_MAX)));
        }
    }
}

void FilterBank::apply(const std::array<uint64_t, kBins>& power, int32_t* energies) const {
    for (int j = 0; j < kFilters; ++j) {
        const Filter& f = filters_[j];
        uint64_t sum = 0;
        for (size_t i = 0; i < f.weightsQ31.size(); ++i)
            sum += power[f.firstBin + i] * static_cast<uint64_t>(f.weightsQ31[i]);
        uint64_t e = (sum + (uint64_t{1} << 30)) >> 31;
        energies[j] = static_cast<int32_t>(std::min<uint64_t>(e, INT32_MAX));
    }
}

void FilterBank::power(const std::array<int32_t, Fft512::kSize>& re, const std::array<int32_t, Fft512::kSize>& im,
                       std::array<uint64_t, kBins>& out) {
    // |X|^2 is below 2^63; its low 16 bits are far below the result's
    // resolution, and dropping them keeps the product with the gain in 64 bits.
    for (int k = 0; k < kBins; ++k) {
        const uint64_t p = static_cast<uint64_t>(int64_t{re[k]} * re[k]) + static_cast<uint64_t>(int64_t{im[k]} * im[k]);
        out[k] = ((p >> 16) * kWindowEnergyGainQ14 + (uint64_t{1} << 28)) >> 29;
    }
}

}  // namespace lexaro::engine
