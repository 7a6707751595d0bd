#pragma once
// Pronunciations of whole sentences for training: the words split and
// case-folded exactly as the engine splits a phrase, each looked up in the
// pronunciation lexicon. Phones are kept per word, so that the units can be
// derived again whenever the unit table gains context-dependent rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"

namespace lexaro::amtrain {

using engine::PhoneId;
using WordPhones = std::vector<PhoneId>;

class SentencePhones {
public:
    // Entries of later lexicons replace those of earlier ones.
    void addLexicon(const std::vector<engine::LexiconEntry>& entries);

    // The phones of every word of `text`; nothing when a word is missing
    // (its folded form goes to `missingWord`).
    std::optional<std::vector<WordPhones>> lookUp(std::string_view text, std::string* missingWord = nullptr) const;

    size_t wordCount() const { return words_.size(); }

private:
    std::unordered_map<std::string, WordPhones> words_;
};

// The unit sequence the engine's transcriber makes of these words (no
// pauses: the decoder adds them at the ends). Nothing if a phone has no unit.
std::optional<std::vector<uint16_t>> unitsOfWords(const engine::UnitInventory& inventory,
                                                  std::span<const WordPhones> words);

}  // namespace lexaro::amtrain
