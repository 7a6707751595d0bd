#include "engine/frontend/fft512.h"

#include <utility>

#include "engine/frontend/fixed_point.h"
#include "engine/frontend/frontend_tables.h"

namespace lexaro::engine {

Fft512::Fft512() {
    // Angle 2 pi k / 512 for k = 0..255 from the quarter wave (k = 0..128).
    const int32_t* q = tables::kQuarterSineQ30;
    for (int k = 0; k < kSize / 2; ++k) {
        if (k <= 128) {
            sin_[k] = q[k];
            cos_[k] = q[128 - k];
        } else {
            sin_[k] = q[256 - k];
            cos_[k] = -q[k - 128];
        }
    }
    for (int i = 0; i < kSize; ++i) {
        int r = 0;
        for (int bit = 0; bit < 9; ++bit)
            if (i & (1 << bit)) r |= 1 << (8 - bit);
        bitReversed_[i] = static_cast<uint16_t>(r);
    }
}

namespace {

// a, b <- a + t, a - t, with t the twiddled b.
inline void butterfly(std::array<int32_t, Fft512::kSize>& re, std::array<int32_t, Fft512::kSize>& im, int a, int b,
                      int64_t tr, int64_t ti) {
    const int64_t ar = re[a], ai = im[a];
    re[a] = static_cast<int32_t>(ar + tr);
    im[a] = static_cast<int32_t>(ai + ti);
    re[b] = static_cast<int32_t>(ar - tr);
    im[b] = static_cast<int32_t>(ai - ti);
}

}  // namespace

void Fft512::forward(std::array<int32_t, kSize>& re, std::array<int32_t, kSize>& im) const {
    for (int i = 0; i < kSize; ++i) {
        int j = bitReversed_[i];
        if (j > i) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    // Butterflies twiddle by w = e^{-i 2 pi k stride / 512}. Where w is 1
    // (k = 0) or -i (k = half / 2) the products are exact in Q30, so those
    // butterflies skip them with the same results; the rest go twiddle by
    // twiddle, each loaded once per stage.
    for (int half = 1; half < kSize; half <<= 1) {
        const int stride = kSize / (2 * half);
        for (int a = 0; a < kSize; a += 2 * half) {
            butterfly(re, im, a, a + half, re[a + half], im[a + half]);
        }
        if (half >= 2) {
            for (int a = half / 2; a < kSize; a += 2 * half) {
                butterfly(re, im, a, a + half, im[a + half], -int64_t{re[a + half]});
            }
        }
        for (int k = 1; k < half; ++k) {
            if (2 * k == half) continue;
            const int64_t wr = cos_[k * stride];
            const int64_t wi = -static_cast<int64_t>(sin_[k * stride]);
            for (int a = k; a < kSize; a += 2 * half) {
                const int b = a + half;
                butterfly(re, im, a, b, fixed::mulQ30(re[b], wr) - fixed::mulQ30(im[b], wi),
                          fixed::mulQ30(re[b], wi) + fixed::mulQ30(im[b], wr));
            }
        }
    }
}

}  // namespace lexaro::engine
