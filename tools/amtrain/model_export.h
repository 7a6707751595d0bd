#pragma once
// The trained models in the engine's file formats: "cd.hmm" with a mixture
// per state (format 1) and "cd1.hmm" with the tied codebook (format 101).
// The placeholder unit, which stands for a phrase that could not be
// transcribed, gets a state that costs so much that it never wins.

#include <cstdint>

#include "engine/models/model_writer.h"
#include "tools/amtrain/hmm_set.h"
#include "tools/amtrain/tied_codebook.h"

namespace lexaro::amtrain {

engine::ModelDescription mixtureModel(const HmmSet& models, uint16_t placeholderUnit);

engine::ModelDescription tiedModel(const HmmSet& models, const Codebook& codebook, const TiedStateWeights& weights,
                                   uint16_t placeholderUnit);

}  // namespace lexaro::amtrain
