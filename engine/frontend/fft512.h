#pragma once
// The front end's 512-point transform in fixed point: radix-2, in place,
// 32-bit data with Q30 twiddle factors and 64-bit products.
//
// Headroom: with inputs |x| < 2^23 and at most 256 of them non-zero (a
// zero-padded frame), every intermediate value is a partial sum of at most
// 256 inputs times unit-size factors and stays below 2^31, so no stage
// needs scaling.

#include <array>
#include <cstdint>

namespace lexaro::engine {

class Fft512 {
public:
    static constexpr int kSize = 512;

    Fft512();

    // Forward transform of re/im in place (natural order in and out).
    void forward(std::array<int32_t, kSize>& re, std::array<int32_t, kSize>& im) const;

private:
    std::array<int32_t, kSize / 2> cos_{};
    std::array<int32_t, kSize / 2> sin_{};
    std::array<uint16_t, kSize> bitReversed_{};
};

}  // namespace lexaro::engine
