#pragma once
// Fixed-point helpers of the front end: Q-format products and the
// logarithm of a filter-bank energy, integer arithmetic only.

#include <algorithm>
#include <cstdint>

namespace lexaro::engine::fixed {

// (a * b) >> 31 with rounding: a Q31 factor applied to a 32-bit value.
inline int32_t mulQ31(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b + (int64_t{1} << 30)) >> 31);
}

// (a * b) >> 30 with rounding, 64-bit result.
inline int64_t mulQ30(int64_t a, int64_t b) { return (a * b + (int64_t{1} << 29)) >> 30; }

inline int32_t saturate32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

inline int16_t saturate16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32767, 32767));
}

// log2(v) in Q30 for v >= 1, from the 257-entry mantissa table with
// linear interpolation between entries.
int64_t log2Q30(uint64_t v);

// The log of a filter-bank energy E on the 1024 * ln scale:
// 1024 ln(1 + 8.192 E) for 0 < E < 2^29, 1024 ln E + 2154 from 2^29 on;
// energies <= 0 stay as they are.
int32_t logEnergy(int32_t energy);

}  // namespace lexaro::engine::fixed
