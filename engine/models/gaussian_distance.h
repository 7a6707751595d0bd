#pragma once
// The distance sums of the model scoring, the engine's innermost loop:
//
//   sum over k of t_k^2 >> 1   (per-state mixtures)
//   sum over k of t_k^2        (tied Gaussians)
//   with t_k = (s_k (m_k - x_k)) >> 12, limited to -2047..2047,
//
// in 32-bit integer arithmetic, over a Gaussian's means m and scale factors
// s and a frame x, all 16-bit. A state of a mixture set costs the smallest
// c_j + halved sum over its components, in one kernel call per state: the
// engine's hottest loop.
//
// Values are laid out in kScoredDimension slots (the model's dimension, at
// most 39, padded with zeros): a padded slot has scale 0 and adds nothing,
// whatever the frame holds there. On processors with AVX2 the sums run
// sixteen dimensions at a time; elsewhere a plain loop gives the same numbers.

#include <cstddef>
#include <cstdint>

namespace lexaro::engine {

inline constexpr int kScoredDimension = 40;
// A term of the sum is limited here: its square (4.2 million) already
// exceeds any state cost, and 40 of them still fit 32 bits.
inline constexpr int32_t kDistanceTermLimit = 2047;

// The largest scale of narrow values; the models' scale factors never
// exceed 3238.
inline constexpr int16_t kNarrowScaleLimit = 4095;

// A frame ready for scoring: its values in the first slots, zeros after.
struct ScoringFrame {
    alignas(32) int16_t values[kScoredDimension] = {};
    // Set by the model set that prepared the frame when its values and the
    // set's are narrow (see DistanceKernels::bestHalved).
    bool narrow = false;
};

// A component of a state's mixture: its constant and its Gaussian.
struct MixtureComponent {
    int32_t constant;
    int32_t gaussian;
};

struct DistanceKernels {
    uint32_t (*halved)(const int16_t* mean, const int16_t* scale, const int16_t* frame);
    uint32_t (*whole)(const int16_t* mean, const int16_t* scale, const int16_t* frame);
    // min over the components of constant + halved sum; means and scales
    // hold kScoredDimension values per Gaussian. At least one component.
    // narrow: every mean minus the frame fits 16 bits and every scale lies
    // in 0..kNarrowScaleLimit, which spares the kernel its checks.
    int64_t (*bestHalved)(const MixtureComponent* components, size_t count, const int16_t* means,
                          const int16_t* scales, const int16_t* frame, bool narrow);
};

// The fastest kernels this processor runs.
const DistanceKernels& distanceKernels();
// The plain ones (every processor), to check the others against.
const DistanceKernels& plainDistanceKernels();

}  // namespace lexaro::engine
