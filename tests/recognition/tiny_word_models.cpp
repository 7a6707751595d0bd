/*
 * Builds per-word Gaussian state models from feature frames and packs them into a
 * ModelDescription. The constructor hands each word a run of consecutive unit codes,
 * addTrainingUtterance stores each text's units with its frames, and train estimates one diagonal
 * Gaussian per unit state. Training first uses global statistics for the initial states and a
 * variance floor, then a uniform segmentation, then repeated Viterbi alignment through align.
 * Self-loop transitions come from the mean stay length per state, and a single-state pause unit is
 * added last.
 */
#include "tests/recognition/tiny_word_models.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/decoder/phrase_net.h"

namespace lexaro::engine::test {

namespace {

// Features are flat vectors: frame t occupies values t*kDim to t*kDim+38.
constexpr int kDim = 39;
constexpr int kStatesPerUnit = 3;

struct Gaussian {
    std::vector<double> mean = std::vector<double>(kDim, 0.0);
    std::vector<double> variance = std::vector<double>(kDim, 1.0);

    // Diagonal Gaussian log density summed over the kDim values that x points at; every variance
    // must be positive, which the floor in train ensures.
    double logLikelihood(const int16_t* x) const {
        double sum = 0;
        for (int k = 0; k < kDim; ++k) {
            double d = x[k] - mean[k];
            sum -= 0.5 * (std::log(2 * M_PI * variance[k]) + d * d / variance[k]);
        }
        return sum;
    }
};

// Running sums and sums of squares give a state's mean and variance without keeping the frames.
struct Accumulator {
    std::vector<double> sum = std::vector<double>(kDim, 0.0), square = std::vector<double>(kDim, 0.0);
    double count = 0;
    void add(const int16_t* x) {
        for (int k = 0; k < kDim; ++k) {
            sum[k] += x[k];
            square[k] += static_cast<double>(x[k]) * x[k];
        }
        count += 1;
    }
    Gaussian gaussian(const std::vector<double>& floor) const {
        Gaussian g;
        for (int k = 0; k < kDim; ++k) {
            g.mean[k] = count > 0 ? sum[k] / count : 0;
            // The variance is E[x²] minus the squared mean; with one frame or none it is the
            // floor. The result is then raised to the floor, so it never drops below it.
            double v = count > 1 ? square[k] / count - g.mean[k] * g.mean[k] : floor[k];
            g.variance[k] = std::max(v, floor[k]);
        }
        return g;
    }
};

// Frames of an utterance assigned to its chain (pause, word states, pause)
// by the Viterbi path under `states`: left to right, every word state at
// least one frame, the pauses at either end optional.
std::vector<int> align(const std::vector<int16_t>& features, const std::vector<int>& chain,
                       const std::vector<Gaussian>& states) {
    // Integer division drops a trailing partial frame.
    const int T = static_cast<int>(features.size() / kDim);
    const int S = static_cast<int>(chain.size());
    const double minusInf = -std::numeric_limits<double>::infinity();
    // Both tables are T rows of S chain positions, row-major; moved is the back-pointer, 1 when
    // the best path came from position s-1.
    std::vector<double> score(static_cast<size_t>(T) * S, minusInf);
    std::vector<uint8_t> moved(static_cast<size_t>(T) * S, 0);
    for (int t = 0; t < T; ++t) {
        for (int s = 0; s < S; ++s) {
            double emit = states[chain[s]].logLikelihood(&features[static_cast<size_t>(t) * kDim]);
            if (t == 0) {
                // Only chain position 0, the leading pause, or position 1, the first word state,
                // may hold frame 0.
                score[s] = s <= 1 ? emit : minusInf;  // start in the pause or after it
                continue;
            }
            double stay = score[static_cast<size_t>(t - 1) * S + s];
            double move = s > 0 ? score[static_cast<size_t>(t - 1) * S + s - 1] : minusInf;
            // Ties favour staying, so a state holds its frames as long as the scores are equal.
            moved[static_cast<size_t>(t) * S + s] = move > stay;
            score[static_cast<size_t>(t) * S + s] = std::max(stay, move) + emit;
        }
    }
    // End in the last word state or in the final pause.
    const double* last = &score[static_cast<size_t>(T - 1) * S];
    // The chain always has at least two entries, since it is pause ... pause. On a tie the path
    // ends in the final pause.
    int s = last[S - 1] >= last[S - 2] ? S - 1 : S - 2;
    std::vector<int> assignment(T, 0);
    for (int t = T - 1; t >= 0; --t) {
        assignment[t] = s;
        // Each step either stays or came from the previous position, so backtracking lowers s by
        // at most one per frame.
        if (t > 0 && moved[static_cast<size_t>(t) * S + s]) --s;
    }
    return assignment;
}

}  // namespace

// Codes are given in the order of `words`; a repeated word keeps its first codes. With firstUnit
// 100, "rise" gets 100 and 101, "fall" 102 and 103, and "wobble" (6 letters, 3 units) 104 to 106.
TinyWordModels::TinyWordModels(const std::vector<std::string>& words, uint16_t firstUnit)
    : firstUnit_(firstUnit), nextUnit_(firstUnit) {
    for (const std::string& w : words) {
        if (words_.count(w)) continue;
        int units = std::max<int>(2, static_cast<int>(w.size()) / 2);
        std::vector<uint16_t> codes;
        for (int u = 0; u < units; ++u) codes.push_back(nextUnit_++);
        words_[w] = codes;
    }
}

std::vector<uint16_t> TinyWordModels::unitsOf(std::string_view text) const {
    std::vector<uint16_t> units;
    std::istringstream in{std::string(text)};
    std::string word;
    // Words are split on whitespace; one unknown word empties the whole result, and empty text
    // also gives no units.
    while (in >> word) {
        auto it = words_.find(word);
        if (it == words_.end()) return {};
        units.insert(units.end(), it->second.begin(), it->second.end());
    }
    return units;
}

// rankedMode is not used.
TranscribedPhrase TinyWordModels::transcribe(std::string_view text, bool) const {
    std::vector<uint16_t> units = unitsOf(text);
    // The placeholder is unit 1 with the text " " and the final field set to true.
    if (units.empty()) return {{1}, " ", true};
    return {units, std::string(text), false};
}

void TinyWordModels::addTrainingUtterance(std::string_view text, std::span<const int16_t> features) {
    // Text with an unknown word is stored with no units; train still counts its frames in the
    // global statistics but skips it when estimating states.
    utterances_.push_back({unitsOf(text), {features.begin(), features.end()}});
}

ModelDescription TinyWordModels::train(int realignments) const {
    const int unitCount = nextUnit_ - firstUnit_;
    const uint16_t firstUnit = firstUnit_;
    // Unit u (counted from firstUnit) owns states u*3 to u*3+2, and the pause comes last; for
    // seven units the pause is state 21 and stateCount is 22.
    const int pause = unitCount * kStatesPerUnit;  // the pause's state, after all word states
    const int stateCount = pause + 1;
    auto chainOf = [&](const Utterance& u) {
        std::vector<int> chain = {pause};
        for (uint16_t unit : u.units)
            for (int k = 0; k < kStatesPerUnit; ++k) chain.push_back((unit - firstUnit) * kStatesPerUnit + k);
        chain.push_back(pause);
        return chain;
    };

    // Global statistics: the first pause model and the variance floor.
    Accumulator all;
    for (const Utterance& u : utterances_)
        for (size_t f = 0; f + kDim <= u.features.size(); f += kDim) all.add(&u.features[f]);
    std::vector<double> unitFloor(kDim, 1.0);
    // A floor of 1 is used only for this first global estimate.
    Gaussian global = all.gaussian(unitFloor);
    std::vector<double> floor(kDim);
    // Each dimension's floor is 2% of the global variance, but never below 3600, so no standard
    // deviation is below 60.
    for (int k = 0; k < kDim; ++k) floor[k] = std::max(0.02 * global.variance[k], 60.0 * 60.0);

    // Uniform segmentation over the word states, then Viterbi re-alignment
    // with optional pauses.
    std::vector<Gaussian> states(stateCount, global);
    std::vector<double> frames(stateCount, 0), visits(stateCount, 0);
    // Round 0 is the uniform split and rounds 1 to realignments are Viterbi passes; the default
    // gives five estimation passes in all.
    for (int round = 0; round <= realignments; ++round) {
        std::vector<Accumulator> acc(stateCount);
        std::fill(frames.begin(), frames.end(), 0);
        std::fill(visits.begin(), visits.end(), 0);
        for (const Utterance& u : utterances_) {
            std::vector<int> chain = chainOf(u);
            const int words = static_cast<int>(chain.size()) - 2;
            const int T = static_cast<int>(u.features.size() / kDim);
            // Skips utterances without units and those with fewer frames than word states.
            if (words <= 0 || T < words) continue;
            std::vector<int> assignment(T);
            // In the uniform split the pauses get no frames. For T=12 and 6 word states, frames
            // 0-1 go to position 1, frames 2-3 to position 2, and so on up to frames 10-11 at
            // position 6.
            if (round == 0)
                for (int t = 0; t < T; ++t) assignment[t] = 1 + t * words / T;
            else
                assignment = align(u.features, chain, states);
            for (int t = 0; t < T; ++t) {
                int s = chain[assignment[t]];
                acc[s].add(&u.features[static_cast<size_t>(t) * kDim]);
                frames[s] += 1;
                // A visit is a run of consecutive frames in one chain position, so frames/visits
                // is the mean stay. Both counts are cleared each round, so only the last round's
                // counts reach selfLoop.
                if (t == 0 || assignment[t] != assignment[t - 1]) visits[s] += 1;
            }
        }
        // A state with at most one frame keeps its previous estimate.
        for (int s = 0; s < stateCount; ++s)
            if (acc[s].count > 1) states[s] = acc[s].gaussian(floor);
    }

    ModelDescription d;
    d.kind = ModelKind::Mixtures;
    d.dimension = kDim;
    // Each training state becomes one Gaussian plus one state with a single component of weight 1,
    // so Gaussian ids and state indexes match the training numbering.
    auto addState = [&](const Gaussian& g) {
        ModelGaussian mg;
        mg.id = static_cast<uint32_t>(d.gaussians.size());
        for (int k = 0; k < kDim; ++k) {
            mg.means.push_back(modelMean(g.mean[k]));
            mg.inverseVariances.push_back(modelInverseVariance(g.variance[k]));
        }
        d.gaussians.push_back(mg);
        ModelState state;
        state.components.push_back({1.0f, mg.id});
        d.states.push_back(state);
        return static_cast<uint16_t>(d.states.size() - 1);
    };
    for (int s = 0; s < stateCount; ++s) addState(states[s]);
    auto selfLoop = [&](int s) {
        // A mean stay of d frames gives a self-loop of 1-1/d, clamped to 0.3..0.95. For example,
        // 10 frames in 2 visits gives d=5 and 0.8, and a state never visited gets 2.0 and so 0.5.
        double duration = visits[s] > 0 ? frames[s] / visits[s] : 2.0;
        return transitionValue(std::clamp(1.0 - 1.0 / duration, 0.3, 0.95));
    };
    for (int u = 0; u < unitCount; ++u) {
        ModelUnit unit;
        unit.code = static_cast<uint16_t>(firstUnit + u);
        for (int k = 0; k < kStatesPerUnit; ++k) {
            int s = u * kStatesPerUnit + k;
            unit.states.push_back(static_cast<uint16_t>(s));
            unit.transitions.push_back(selfLoop(s));
        }
        d.units.push_back(unit);
    }
    d.units.push_back({kPhrasePauseUnit, {static_cast<uint16_t>(pause)}, {selfLoop(pause)}});
    // Runs only once every Gaussian is in d.
    foldGaussianNormalisers(d);
    return d;
}

}  // namespace lexaro::engine::test
