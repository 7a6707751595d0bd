/*
 * Stores the trained states and turns them into something that can score a frame. prepare() folds
 * each Gaussian's weight and variances into one constant and a float half-precision vector.
 * toScoringFrame() turns an integer frame into the same zero-padded float layout. The two scorers
 * then give a state's score, either as the log-sum over its components or as its best component
 * alone. prepare() must run after any change to a weight, mean or variance and before scoring, or
 * the scorers read stale values.
 */
#include "tools/amtrain/hmm_set.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lexaro::amtrain {

// The returned index is the state's id, which addUnit's state lists and every other caller use to
// name it.
int HmmSet::addState(StateModel state) {
    states_.push_back(std::move(state));
    return static_cast<int>(states_.size()) - 1;
}

size_t HmmSet::gaussianCount() const {
    size_t n = 0;
    for (const auto& s : states_) n += s.mixture.size();
    return n;
}

void HmmSet::prepare() {
    // Each dimension adds ln(2 pi) + ln variance, so logConstant becomes ln w - 1/2 sum ln(2 pi
    // v_d), the Gaussian's normaliser in log form.
    const double log2pi = std::log(2 * std::numbers::pi);
    for (auto& s : states_) {
        for (auto& g : s.mixture) {
            double sum = 0;
            for (int d = 0; d < kFeatureDimension; ++d) {
                sum += log2pi + std::log(g.variance[d]);
                g.halfPrecision[d] = static_cast<float>(0.5 / g.variance[d]);
                g.scoringMean[d] = static_cast<float>(g.mean[d]);
            }
            // Flooring the weight at 1e-300 keeps the log finite for a component whose weight has
            // fallen to zero.
            g.logConstant = std::log(std::max(g.weight, 1e-300)) - 0.5 * sum;
        }
    }
}

void toScoringFrame(const int16_t* frame, ScoringFrame& out) {
    for (int d = 0; d < kFeatureDimension; ++d) out[d] = frame[d];
    // The padding lanes are zeroed so that they match the zero padding in scoringMean and
    // halfPrecision.
    for (int d = kFeatureDimension; d < kPaddedDimension; ++d) out[d] = 0;
}

double componentLogLikelihood(const Gaussian& g, const ScoringFrame& frame) {
    // Padded entries have zero precision and add nothing.
    float sum = 0;
    for (int d = 0; d < kPaddedDimension; ++d) {
        const float diff = frame[d] - g.scoringMean[d];
        sum += diff * diff * g.halfPrecision[d];
    }
    // The result is ln(w N(x)) = logConstant - sum (x_d - m_d)^2 / (2 v_d), accumulated in float
    // over the padded length.
    return g.logConstant - sum;
}

double HmmSet::componentLogLikelihoods(int state, const ScoringFrame& frame, std::vector<double>& out) const {
    const auto& mixture = states_[state].mixture;
    out.resize(mixture.size());
    double best = -INFINITY;
    for (size_t j = 0; j < mixture.size(); ++j) {
        out[j] = componentLogLikelihood(mixture[j], frame);
        best = std::max(best, out[j]);
    }
    // Shifting by the best value keeps exp from underflowing. For example, components at -1000 and
    // -1001 give sum = 1 + e^-1 ≈ 1.368 and a result of about -999.69.
    double sum = 0;
    for (double v : out) sum += std::exp(v - best);
    return best + std::log(sum);
}

double HmmSet::bestLogLikelihood(int state, const ScoringFrame& frame) const {
    double best = -INFINITY;
    for (const Gaussian& g : states_[state].mixture) best = std::max(best, componentLogLikelihood(g, frame));
    return best;
}

}  // namespace lexaro::amtrain
