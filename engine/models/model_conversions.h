#pragma once
// Conversion of a model file's floating-point values into the integer
// costs and 16-bit values that scoring works with. Costs are on the
// -1024 x natural-log scale: lower is better.
//
// Values outside what the formulas can represent are limited rather than
// wrapped: a zero weight costs the cap, a zero transition value never
// leaves its state, and so on. Non-finite values never get here (the
// reader rejects them).

#include <cstdint>

namespace lexaro::engine {

// The cap of a single state's acoustic cost: 3000 frames of it still fit
// a signed 32-bit sum.
constexpr int32_t kStateCostCap = 715827;

// trunc(-1024 ln weight), limited to -cap..cap; weight <= 0 gives the cap.
int32_t componentConstant(double weight);
// trunc(128 mean), limited to the 16-bit range.
int16_t fixedMean(double mean);
// trunc(1024 sqrt(min(inverse variance, 10))), limited to 0..32767.
int16_t scaleFactor(double inverseVariance);
// Transition value x (-ln of the self-loop probability) to the stay cost
// trunc(1024 x) and the leave cost trunc(-1024 ln(1 - e^-x)), both
// limited to 0..cap.
int32_t stayCost(double x);
int32_t leaveCost(double x);
// Tied Gaussians: the per-Gaussian weight trunc(-2048 weight), limited to
// -2 cap..2 cap, and a state's cost for a Gaussian, trunc(-1024 ln w)
// limited to 0..cap.
int32_t tiedGaussianWeight(double weight);
int32_t tiedStateCost(double weight);

}  // namespace lexaro::engine
