/*
 * Turns a frame-major block of cepstra into rows three times as wide: each cepstrum, then its
 * first and then its second time difference, each multiplied by its weight in quarters, shifted
 * right by two and saturated to 32 bits. The constructor lays the weights out in the same order as
 * a row, so one index serves both. apply works out each difference from the whole column of one
 * coefficient, so it needs every frame at once.
 */
#include "engine/frontend/dyn_lifter.h"

#include <cstddef>

#include "engine/frontend/fixed_point.h"

namespace lexaro::engine {

DynLifter::DynLifter(int coefficients, int firstQuarters, int secondQuarters)
    : coefficients_(coefficients), weights_(3 * coefficients) {
    for (int i = 0; i < coefficients; ++i) {
        // A weight of 4 quarters leaves the cepstra unchanged after apply's shift by two.
        weights_[i] = 4;
        weights_[coefficients + i] = firstQuarters;
        weights_[2 * coefficients + i] = secondQuarters;
    }
}

namespace {

// First and second difference of one coefficient's sequence (stride n).
void differences(const int32_t* c, int frames, int n, int64_t& d, int64_t& e, int t) {
    // k counts frames; the column is read with stride n because each frame is a row of n
    // coefficients.
    auto at = [&](int k) -> int64_t { return c[static_cast<std::ptrdiff_t>(k) * n]; };
    const int T = frames;
    if (T == 1) {
        d = e = 0;
        return;
    }
    if (T == 2) {
        d = at(1) - at(0);
        e = 0;
        return;
    }
    // Example with four frames c = 0, 2, 4, 6 at t = 0: d = (8 - 0 - 4) >> 1 = 2.
    if (t == 0)
        d = (4 * at(1) - 3 * at(0) - at(2)) >> 1;
    else if (t == T - 1)
        d = (3 * at(T - 1) + at(T - 3) - 4 * at(T - 2)) >> 1;
    else
        d = (at(t + 1) - at(t - 1)) >> 1;

    // With three frames every t gets this same e, because the edge forms would reach a fourth
    // frame.
    if (T == 3)
        e = at(0) + at(2) - 2 * at(1);
    else if (t == 0)
        e = 2 * (at(0) + 2 * at(2)) - 5 * at(1) - at(3);
    else if (t == T - 1)
        e = 2 * (at(T - 1) + 2 * at(T - 3)) - 5 * at(T - 2) - at(T - 4);
    else
        e = at(t - 1) + at(t + 1) - 2 * at(t);
}

}  // namespace

void DynLifter::apply(const int32_t* cepstra, int frames, int32_t* out) const {
    const int n = coefficients_;
    for (int t = 0; t < frames; ++t) {
        int32_t* row = out + static_cast<std::ptrdiff_t>(t) * 3 * n;
        for (int i = 0; i < n; ++i) {
            int64_t d = 0, e = 0;
            differences(cepstra + i, frames, n, d, e, t);
            const int64_t c = cepstra[static_cast<std::ptrdiff_t>(t) * n + i];
            // Example: c = 100 at weight 4 gives 400 >> 2 = 100; a second difference of 10 at
            // weight 7 gives 70 >> 2 = 17.
            row[i] = fixed::saturate32((c * weights_[i]) >> 2);
            row[n + i] = fixed::saturate32((d * weights_[n + i]) >> 2);
            row[2 * n + i] = fixed::saturate32((e * weights_[2 * n + i]) >> 2);
        }
    }
}

}  // namespace lexaro::engine
