#pragma once
// Second-order recursive filter over a sequence of cepstral values, run
// forwards and then backwards (each time from zero state) so that the
// result has no phase shift.
//
// y[n] = (b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]) >> 30

#include <cstdint>

namespace lexaro::engine {

struct IirCoefficients {
    int32_t b0, b1, b2;  // Q30
    int32_t a1, a2;      // Q30, feedback
};

// The band-pass that removes the slowly varying (channel) part of each
// cepstral coefficient: 0.3467 (1 - z^-2) / (1 - 1.2875 z^-1 + 0.3065 z^-2).
constexpr IirCoefficients kCepstralBandPass{372266290, 0, -372266290, -1382442598, 329101869};

class IirFilter {
public:
    explicit IirFilter(IirCoefficients c = kCepstralBandPass) : c_(c) {}

    // values[0], values[stride], ... values[(count - 1) * stride], in place.
    void forward(int32_t* values, int count, int stride) const;
    void backward(int32_t* values, int count, int stride) const;
    void zeroPhase(int32_t* values, int count, int stride) const {
        forward(values, count, stride);
        backward(values, count, stride);
    }

private:
    int32_t step(int32_t x, int32_t& x1, int32_t& x2, int32_t& y1, int32_t& y2) const;

    IirCoefficients c_;
};

}  // namespace lexaro::engine
