/*
 * Turns a model file's doubles into clamped integer costs and 16-bit fixed-point values. Every
 * function goes through truncLimited, which clamps before truncating so that out-of-range results
 * saturate rather than wrap. The log-based costs send a zero, negative or NaN input to
 * kStateCostCap before any logarithm is taken.
 */
#include "engine/models/model_conversions.h"

#include <algorithm>
#include <cmath>

namespace lexaro::engine {

namespace {

int32_t truncLimited(double value, double low, double high) {
    // std::clamp returns a NaN unchanged, and converting NaN to an integer is undefined, so NaN is
    // sent to the upper limit.
    if (std::isnan(value)) return static_cast<int32_t>(high);
    return static_cast<int32_t>(std::trunc(std::clamp(value, low, high)));
}

}  // namespace

int32_t componentConstant(double weight) {
    if (!(weight > 0)) return kStateCostCap;
    return truncLimited(-1024.0 * std::log(weight), -kStateCostCap, kStateCostCap);
}

int16_t fixedMean(double mean) { return static_cast<int16_t>(truncLimited(128.0 * mean, -32768, 32767)); }

int16_t scaleFactor(double inverseVariance) {
    double limited = std::clamp(inverseVariance, 0.0, 10.0);
    return static_cast<int16_t>(truncLimited(1024.0 * std::sqrt(limited), 0, 32767));
}

int32_t stayCost(double x) { return truncLimited(1024.0 * x, 0, kStateCostCap); }

int32_t leaveCost(double x) {
    if (!(x > 0)) return kStateCostCap;  // a self-loop of probability 1 never leaves
    // -ln(1 - e^-x) = -log1p(-e^-x), accurate for large x as well.
    return truncLimited(-1024.0 * std::log1p(-std::exp(-x)), 0, kStateCostCap);
}

int32_t tiedGaussianWeight(double weight) {
    return truncLimited(-2048.0 * weight, -2.0 * kStateCostCap, 2.0 * kStateCostCap);
}

int32_t tiedStateCost(double weight) {
    if (!(weight > 0)) return kStateCostCap;
    return truncLimited(-1024.0 * std::log(weight), 0, kStateCostCap);
}

}  // namespace lexaro::engine
