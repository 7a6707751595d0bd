#pragma once
// Time differences of the cepstra and their lifter weights.
//
// For a sequence c[0..T-1] of one coefficient:
//   first difference  d[t] = (c[t+1] - c[t-1]) / 2,
//     d[0] = (4 c[1] - 3 c[0] - c[2]) / 2, d[T-1] = (3 c[T-1] + c[T-3] - 4 c[T-2]) / 2;
//   second difference e[t] = c[t-1] + c[t+1] - 2 c[t],
//     e[0] = 2 (c[0] + 2 c[2]) - 5 c[1] - c[3], and its mirror at T-1;
// halvings are arithmetic shifts. Sequences too short for the edge forms
// use the next simpler ones: with three frames every e is the central
// difference of the three; with two, d is c[1] - c[0] and e is 0; a single
// frame has d = e = 0.
//
// The weights are in quarters. The cepstra keep weight 4/4. After the
// band-pass, the first differences spread about 0.3 and the second about
// 0.2 times as widely as the cepstra they come from; the engine's
// configuration (13 coefficients, first differences 4/4, second
// differences 7/4) brings both to about a third of the cepstra's spread,
// well above the models' variance floor (40 output units), with the peaks
// of clean speech below half the 16-bit output range.

#include <cstdint>
#include <vector>

namespace lexaro::engine {

class DynLifter {
public:
    // `coefficients` values per frame; `firstQuarters` and `secondQuarters`:
    // the weights of the first and second differences, in quarters.
    DynLifter(int coefficients, int firstQuarters, int secondQuarters);

    int coefficients() const { return coefficients_; }
    int valuesPerFrame() const { return 3 * coefficients_; }
    // Weight of each of the 3 x coefficients output values, in quarters.
    const std::vector<int32_t>& weights() const { return weights_; }

    // cepstra: `frames` rows of `coefficients` values. out: `frames` rows of
    // 3 x coefficients weighted values (cepstra, first, second differences).
    void apply(const int32_t* cepstra, int frames, int32_t* out) const;

private:
    int coefficients_;
    std::vector<int32_t> weights_;
};

}  // namespace lexaro::engine
