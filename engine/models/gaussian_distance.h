#pragma once
// The distance sums of the model scoring, the engine's innermost loop:
//
//   sum over k of t_k^2 >> 1   (per-state mixtures)
//   sum over k of t_k^2        (tied Gaussians)
//   with t_k = (s_k (m_k - x_k)) >> 12, limited to -2047..2047,
//
// in 32-bit integer arithmetic, over a Gaussian's means m and scale factors
// s and a frame x, all 16-bit. Each is computed whole, without stopping
// early: with eight dimensions per instruction the whole sum costs less
// than the tests that would stop it, and the result is the same.
//
// Values are laid out in kScoredDimension slots (the model's dimension, at
// most 39, padded with zeros): a padded slot has scale 0 and adds nothing,
// whatever the frame holds there. On processors with AVX2 the sums run
// eight dimensions at a time; elsewhere a plain loop gives the same numbers.

#include <cstdint>

namespace lexaro::engine {

inline constexpr int kScoredDimension = 40;
// A term of the sum is limited here: its square (4.2 million) already
// exceeds any state cost, and 40 of them still fit 32 bits.
inline constexpr int32_t kDistanceTermLimit = 2047;

// A frame ready for scoring: its values in the first slots, zeros after.
struct ScoringFrame {
    alignas(32) int16_t values[kScoredDimension] = {};
};

struct DistanceKernels {
    uint32_t (*halved)(const int16_t* mean, const int16_t* scale, const int16_t* frame);
    uint32_t (*whole)(const int16_t* mean, const int16_t* scale, const int16_t* frame);
};

// The fastest kernels this processor runs.
const DistanceKernels& distanceKernels();
// The plain ones (every processor), to check the others against.
const DistanceKernels& plainDistanceKernels();

}  // namespace lexaro::engine
