#pragma once
// Constant tables of the front end, fixed once so that every build computes
// bit-identical features (the acoustic models are trained on them). The
// recognition tests re-derive each table from its formula.

#include <cstdint>

namespace lexaro::engine::tables {

// Hamming window 0.54 - 0.46 cos(2 pi n / 255), n = 0..255, in Q31.
extern const int32_t kHammingQ31[256];

// sin(pi/2 * k/128), k = 0..128, in Q30: a quarter wave from which the
// transform's twiddle factors are built.
extern const int32_t kQuarterSineQ30[129];

// cos(pi k / 44), k = 0..87, in Q30: cos(pi i (j - 1/2) / 22) is entry
// i (2j - 1) mod 88.
extern const int32_t kCepstralCosineQ30[88];

// log2(1 + i/256), i = 0..256, in Q30.
extern const int32_t kLog2MantissaQ30[257];

// ln 2 in Q31.
constexpr int64_t kLn2Q31 = 1488522236;

// The 24 filter-bank edges in Hz: seven linear ones from 0 Hz in steps of
// 125 Hz, sixteen equally spaced on the mel scale from 875 Hz (mel values
// tabulated per hertz and rounded: mel(875) = 914, mel(8000) = 2840, step
// (2840 - 914) / 16 = 120; each edge is the first hertz whose mel value
// reaches its target), and 8000 Hz.
constexpr int kFilterEdgesHz[24] = {0,    125,  250,  375,  500,  625,  750,  875,
                                    1052, 1249, 1467, 1711, 1982, 2283, 2618, 2991,
                                    3405, 3867, 4380, 4950, 5585, 6291, 7077, 8000};

}  // namespace lexaro::engine::tables
