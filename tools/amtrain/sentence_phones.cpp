/*
 * Maps case-folded words to phone sequences, merging lexicons in call order, and turns a sentence
 * into per-word phones and then into one flat unit sequence; a missing word or unit voids the
 * whole result.
 */
#include "tools/amtrain/sentence_phones.h"

#include "engine/dictionary/phrase_transcriber.h"
#include "engine/dictionary/phs_format.h"

namespace lexaro::amtrain {

void SentencePhones::addLexicon(const std::vector<engine::LexiconEntry>& entries) {
    std::unordered_map<std::string, bool> replaced;
    for (const auto& entry : entries) {
        std::string folded = engine::phs::foldWord(entry.word);
        // Within one lexicon the first pronunciation of a word wins, as in
        // the dictionary builder; a later lexicon overrides earlier ones.
        if (replaced.emplace(folded, true).second) words_[folded] = entry.phones;
    }
}

std::optional<std::vector<WordPhones>> SentencePhones::lookUp(std::string_view text, std::string* missingWord) const {
    std::vector<WordPhones> out;
    for (std::string_view word : engine::PhraseTranscriber::splitWords(text)) {
        std::string folded = engine::phs::foldWord(word);
        auto it = words_.find(folded);
        if (it == words_.end()) {
            // Only the first missing word is reported; the scan stops there.
            if (missingWord) *missingWord = folded;
            return std::nullopt;
        }
        out.push_back(it->second);
    }
    // Text with no words also gives nothing, and leaves missingWord untouched.
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::vector<uint16_t>> unitsOfWords(const engine::UnitInventory& inventory,
                                                  std::span<const WordPhones> words) {
    std::vector<uint16_t> units;
    for (const WordPhones& word : words) {
        auto wordUnits = inventory.unitsOfWord(word);
        // One word without units voids the whole sentence rather than being dropped.
        if (!wordUnits) return std::nullopt;
        units.insert(units.end(), wordUnits->begin(), wordUnits->end());
    }
    return units;
}

}  // namespace lexaro::amtrain
