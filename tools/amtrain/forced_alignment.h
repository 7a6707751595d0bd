#pragma once
// Viterbi alignment of an utterance's frames to the chain of states of its
// unit sequence, shaped like the engine's phrase model: pause, words,
// pause, where the search may begin after the leading pause and end before
// the trailing one. Every state has a self-loop and a transition to the
// next state only.

#include <cstdint>
#include <vector>

#include "tools/amtrain/hmm_set.h"

namespace lexaro::amtrain {

// The states of pause + units + pause, in order.
std::vector<int> phraseChain(const HmmSet& models, uint16_t pauseUnit, const std::vector<uint16_t>& units);

struct Alignment {
    bool ok = false;
    double logLikelihood = 0;
    std::vector<int> chainPosition;  // per frame
};

// `edgeStates`: the length of the optional pause at each end of the chain.
Alignment alignFrames(const HmmSet& models, const std::vector<int>& chain, int edgeStates, const int16_t* frames,
                      int frameCount);

// Frames spread evenly over the chain's states (the flat start), the
// pauses getting only a frame per state.
std::vector<int> uniformChainPositions(int chainLength, int edgeStates, int frameCount);

}  // namespace lexaro::amtrain
