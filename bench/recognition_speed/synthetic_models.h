#pragma once
// A model set and phrase list of realistic size for timing the search:
// 48 units of three states, each state a mixture of eight 39-dimensional
// Gaussians spread like FullMFCC features (or 256 tied Gaussians), and
// phrases of 12 to 24 units. Seeded, so every run times the same work.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/models/model_set.h"

namespace lexaro::bench {

std::unique_ptr<engine::ModelSet> syntheticModels(bool tied);

struct SyntheticPhrase {
    std::string text;
    std::vector<uint16_t> units;
};
std::vector<SyntheticPhrase> syntheticPhrases(int count);

// A speech-like 16 kHz utterance: `seconds` of syllables of coloured noise
// and voiced tones, with quiet before and after.
std::vector<int16_t> syntheticUtterance(double seconds);

}  // namespace lexaro::bench
