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

}  // namespace lexaro::engine
