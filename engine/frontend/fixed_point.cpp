#include "engine/frontend/fixed_point.h"

#include <bit>

#include "engine/frontend/frontend_tables.h"

namespace lexaro::engine::fixed {

int64_t log2Q30(uint64_t v) {
    if (v == 0) return 0;
    int msb = 63 - std::countl_zero(v);
    uint64_t normalised = v << (63 - msb);  // leading one at bit 63
    unsigned index = static_cast<unsigned>((normalised >> 55) & 0xFF);
    uint64_t between = (normalised >> 23) & 0xFFFFFFFFu;  // next 32 bits
    int64_t low = tables::kLog2MantissaQ30[index];
    int64_t high = tables::kLog2MantissaQ30[index + 1];
    int64_t fraction = low + (((high - low) * static_cast<int64_t>(between)) >> 32);
    return (static_cast<int64_t>(msb) << 30) + fraction;
}

namespace {

// 1024 ln(x), rounded, from log2(x) in Q30 (below 2^36 for any 64-bit x):
// ln in Q24 is (log2 in Q24) x (ln 2 in Q31) >> 31, a product below 2^61.
int32_t scaledLn(int64_t log2q30) {
    int64_t lnQ24 = ((log2q30 >> 6) * tables::kLn2Q31 + (int64_t{1} << 30)) >> 31;
    return static_cast<int32_t>((lnQ24 * 1024 + (int64_t{1} << 23)) >> 24);
}

}  // namespace

int32_t logEnergy(int32_t energy) {
    if (energy <= 0) return energy;
    if (energy >= (int32_t{1} << 29)) return scaledLn(log2Q30(static_cast<uint64_t>(energy))) + 2154;
    // 1 + 8.192 E = (1000 + 8192 E) / 1000; 8192 E stays below 2^42.
    uint64_t scaled = 1000 + (static_cast<uint64_t>(energy) << 13);
    static const int64_t kLog2Of1000 = log2Q30(1000);
    return scaledLn(log2Q30(scaled) - kLog2Of1000);
}

}  // namespace lexaro::engine::fixed
