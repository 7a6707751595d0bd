#pragma once
// One training pass: align every utterance to its chain (in parallel), then
// gather each state's statistics in utterance order (so the result does not
// depend on the number of threads) and re-estimate mixtures and self-loops.
// Also the growth of mixtures by splitting their components.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/amtrain/hmm_set.h"
#include "tools/amtrain/utterance_set.h"

namespace lexaro::amtrain {

struct PassOptions {
    int threads = 2;
    int edgeStates = kStatesPerUnit;
    bool flatStart = false;  // use even segmentation instead of alignment
    // Per-dimension variance floor, in feature units squared.
    FeatureVector varianceFloor{};
    double minimumWeight = 1e-4;  // lighter components are dropped
};

struct PassResult {
    int aligned = 0;
    int failed = 0;
    double logLikelihoodPerFrame = 0;
};

// Chains of all utterances (built by the caller from the current units).
using ChainOf = std::function<std::vector<int>(size_t utterance)>;

// Per utterance its chain positions (empty when alignment failed).
std::vector<std::vector<int>> alignAll(const HmmSet& models, const std::vector<Utterance>& utterances,
                                       const ChainOf& chainOf, const PassOptions& options, PassResult& result);

// Re-estimates every state that received frames; states without frames
// keep their model.
void reestimate(HmmSet& models, const std::vector<Utterance>& utterances, const ChainOf& chainOf,
                const std::vector<std::vector<int>>& positions, const PassOptions& options);

PassResult trainingPass(HmmSet& models, const std::vector<Utterance>& utterances, const ChainOf& chainOf,
                        const PassOptions& options);

// Splits components of each state until it has `target(occupancy)`
// components (never more than twice as many as before): the heaviest
// component is split first, its two halves moved apart by 0.2 standard
// deviations.
void growMixtures(HmmSet& models, const std::function<int(int state, const StateModel&)>& target);

// Mean and variance of all frames, per dimension.
void globalStatistics(const std::vector<Utterance>& utterances, FeatureVector& mean, FeatureVector& variance);

}  // namespace lexaro::amtrain
