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

void Fft512::forward(std::array<int32_t, kSize>& re, std::array<int32_t, kSize>& im) const {
    for (int i = 0; i < kSize; ++i) {
        int j = bitReversed_[i];
        if (j > i) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (int half = 1; half < kSize; half <<= 1) {
        int stride = kSize / (2 * half);  // twiddle step for this stage
        for (int start = 0; start < kSize; start += 2 * half) {
            for (int k = 0; k < half; ++k) {
                int a = start + k;
                int b = a + half;
                int64_t wr = cos_[k * stride];
                int64_t wi = -static_cast<int64_t>(sin_[k * stride]);  // e^{-i angle}
                int64_t tr = fixed::mulQ30(re[b], wr) - fixed::mulQ30(im[b], wi);
                int64_t ti = fixed::mulQ30(re[b], wi) + fixed::mulQ30(im[b], wr);
                int64_t ar = re[a];
                int64_t ai = im[a];
                re[a] = static_cast<int32_t>(ar + tr);
                im[a] = static_cast<int32_t>(ai + ti);
                re[b] = static_cast<int32_t>(ar - tr);
                im[b] = static_cast<int32_t>(ai - ti);
            }
        }
    }
}

}  // namespace lexaro::engine
