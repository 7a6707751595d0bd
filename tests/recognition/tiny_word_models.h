#pragma once
// Tiny word models for tests that really recognise: every word of a small
// vocabulary gets its own units of three states with one Gaussian each,
// trained on FullMFCC features by uniform segmentation and a few rounds of
// Viterbi re-alignment. The pause is one broad Gaussian over all speech.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/phrase_transcriber.h"
#include "engine/models/model_writer.h"

namespace lexaro::engine::test {

class TinyWordModels {
public:
    // Unit codes from `firstUnit` on; a word of n letters gets max(2, n / 2) units.
    explicit TinyWordModels(const std::vector<std::string>& words, uint16_t firstUnit = 100);

    // The units of a text of known words separated by blanks (empty if a
    // word is unknown).
    std::vector<uint16_t> unitsOf(std::string_view text) const;
    const std::map<std::string, std::vector<uint16_t>>& words() const { return words_; }
    // A transcriber over the vocabulary: unknown words give the placeholder.
    TranscribedPhrase transcribe(std::string_view text, bool rankedMode) const;

    // One utterance of `text`: its feature frames (39 values each).
    void addTrainingUtterance(std::string_view text, std::span<const int16_t> features);
    ModelDescription train(int realignments = 4) const;

private:
    struct Utterance {
        std::vector<uint16_t> units;
        std::vector<int16_t> features;
    };
    std::map<std::string, std::vector<uint16_t>> words_;
    uint16_t firstUnit_;
    uint16_t nextUnit_;
    std::vector<Utterance> utterances_;
};

}  // namespace lexaro::engine::test
