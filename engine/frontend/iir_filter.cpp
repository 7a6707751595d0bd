/*
 * Runs the Q30 second-order recursion in place over a strided sequence. Forward and backward
 * passes each start from zero history, and step shifts the caller's history after each output.
 */
#include "engine/frontend/iir_filter.h"

#include <cstddef>

#include "engine/frontend/fixed_point.h"

namespace lexaro::engine {

int32_t IirFilter::step(int32_t x, int32_t& x1, int32_t& x2, int32_t& y1, int32_t& y2) const {
    int64_t acc = int64_t{c_.b0} * x + int64_t{c_.b1} * x1 + int64_t{c_.b2} * x2 -
                  int64_t{c_.a1} * y1 - int64_t{c_.a2} * y2;
    // Adding 2^29 makes the shift by 30 round to nearest instead of down; the result is then
    // limited to 32 bits.
    int32_t y = fixed::saturate32((acc + (int64_t{1} << 29)) >> 30);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void IirFilter::forward(int32_t* values, int count, int stride) const {
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int n = 0; n < count; ++n) {
        int32_t& v = values[static_cast<std::ptrdiff_t>(n) * stride];
        v = step(v, x1, x2, y1, y2);
    }
}

void IirFilter::backward(int32_t* values, int count, int stride) const {
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Walking from the last element feeds outputs back in reverse time.
    for (int n = count - 1; n >= 0; --n) {
        int32_t& v = values[static_cast<std::ptrdiff_t>(n) * stride];
        v = step(v, x1, x2, y1, y2);
    }
}

}  // namespace lexaro::engine
