#pragma once
// The shared codebook of the tied model ("cd1.hmm"). The engine picks, per
// frame, the single Gaussian of the codebook with the best weighted score
// and then costs every state by its stored probability of that Gaussian, so
// the tied model is a discrete model over the codebook: the codebook is
// grown by splitting and hard re-assignment (the rule the engine uses), and
// each state's probabilities are counted from the frames aligned to it,
// smoothed towards its phone and towards the whole corpus.

#include <cstdint>
#include <vector>

#include "tools/amtrain/hmm_set.h"
#include "tools/amtrain/utterance_set.h"

namespace lexaro::amtrain {

struct Codebook {
    std::vector<Gaussian> gaussians;  // weight: the prior of the codeword
    // The engine's choice for a frame: the largest ln(prior N(x)).
    int choose(const int16_t* frame) const;
};

struct CodebookOptions {
    int size = 512;
    int iterationsPerSize = 3;
    int sampleFrames = 120000;
    int threads = 2;
    FeatureVector varianceFloor{};
};

Codebook trainCodebook(const std::vector<Utterance>& utterances, const CodebookOptions& options);

struct TiedStateWeights {
    // [state][codeword], each row summing to 1.
    std::vector<std::vector<double>> probability;
};

// `stateOf` gives, per utterance, the model state of every frame (-1: none);
// `familyOf` groups states (e.g. same phone, same position) for smoothing.
TiedStateWeights countTiedWeights(const Codebook& codebook, const std::vector<Utterance>& utterances,
                                  const std::vector<std::vector<int>>& stateOf, int stateCount,
                                  const std::vector<int>& familyOf, int threads);

}  // namespace lexaro::amtrain
