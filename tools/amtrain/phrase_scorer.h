#pragma once
// Which of a few phrases an utterance is, by the engine's own model
// arithmetic (ModelSet's integer state costs, stay and leave costs) and
// the decoder's phrase shape and acceptance rule, but without pruning: a
// check of freshly trained models that needs no running engine.

#include <cstdint>
#include <vector>

#include "engine/models/model_set.h"

namespace lexaro::amtrain {

struct PhraseDecision {
    int best = -1;          // index of the cheapest phrase, -1: none reached its end
    bool accepted = false;  // by the default mode's rule
    std::vector<int64_t> costs;  // per phrase; INT64_MAX when it never reached its end
};

// `phrases`: unit sequences without pauses; `pauseUnit` is put at both ends.
PhraseDecision decidePhrase(const engine::ModelSet& models, uint16_t pauseUnit,
                            const std::vector<std::vector<uint16_t>>& phrases, const int16_t* frames, int frameCount);

}  // namespace lexaro::amtrain
