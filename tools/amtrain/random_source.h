#pragma once
// A seeded random source whose numbers do not depend on the standard
// library's distributions, so that a training run is the same everywhere.

#include <cstdint>
#include <random>
#include <span>
#include <string_view>

namespace lexaro::amtrain {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : engine_(seed) {}
    // Seeded from a base seed and a few numbers that name what is drawn for.
    RandomSource(uint64_t seed, uint64_t a, uint64_t b = 0, uint64_t c = 0);

    // [0, 1)
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // [0, n)
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(uniform() * static_cast<double>(n)); }
    bool chance(double p) { return uniform() < p; }
    // Standard normal (Box-Muller).
    double normal();
    // An index drawn in proportion to `weights`.
    size_t weighted(std::span<const double> weights);

private:
    std::mt19937_64 engine_;
    bool hasSpare_ = false;
    double spare_ = 0;
};

}  // namespace lexaro::amtrain
