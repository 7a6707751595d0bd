/*
 * Seeds a 64-bit Mersenne Twister, either from a seed alone or from a seed mixed with up to three
 * numbers. Each purpose of a draw can then get its own stream, unaffected by how many numbers
 * other streams have used. normal() builds pairs of normal values from uniform() and hands out the
 * second one on the next call. weighted() walks the weights in order.
 */
#include "tools/amtrain/random_source.h"

#include <cmath>
#include <numbers>

namespace lexaro::amtrain {

namespace {

uint64_t mix(uint64_t x) {
    // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

RandomSource::RandomSource(uint64_t seed, uint64_t a, uint64_t b, uint64_t c)
    : engine_(mix(mix(mix(mix(seed) ^ a) ^ b) ^ c)) {}

double RandomSource::normal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    double u = 0;
    while (u <= 1e-300) u = uniform();
    double v = uniform();
    double r = std::sqrt(-2.0 * std::log(u));
    // Each pair of uniforms yields two independent normals. The sine one is kept and returned by
    // the next call, without new draws.
    spare_ = r * std::sin(2 * std::numbers::pi * v);
    hasSpare_ = true;
    return r * std::cos(2 * std::numbers::pi * v);
}

size_t RandomSource::weighted(std::span<const double> weights) {
    double total = 0;
    for (double w : weights) total += w;
    double x = uniform() * total;
    // x is subtracted past each weight until it falls below one. For example, weights {1, 3} with
    // x = 2.5 pass index 0 and stop at index 1 with x = 1.5.
    for (size_t i = 0; i < weights.size(); ++i) {
        if (x < weights[i]) return i;
        x -= weights[i];
    }
    // The fallback covers rounding that leaves x past the last weight, and weights that are all
    // zero. An empty span gives 0.
    return weights.empty() ? 0 : weights.size() - 1;
}

}  // namespace lexaro::amtrain
