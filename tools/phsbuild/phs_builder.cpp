/*
 * Prepares lexicon entries for a pronunciation dictionary. mergeLexicons runs first and keeps the
 * first pronunciation of each case-folded word across the lexicons, in their order.
 * dictionaryEntries then drops words holding a phrase or text separator, which no lookup could
 * reach, and attaches each kept word's units from the inventory. It counts stored and dropped
 * words in the report.
 */
#include "tools/phsbuild/phs_builder.h"

#include <unordered_set>

#include "engine/dictionary/phrase_transcriber.h"
#include "engine/dictionary/phs_dictionary.h"
#include "engine/dictionary/phs_format.h"

namespace lexaro::phsbuild {

bool isReachableWord(std::string_view word) {
    // A word is unreachable if it holds any character of either separator set.
    return word.find_first_of(engine::kPhraseSeparators) == std::string_view::npos &&
           word.find_first_of(engine::kPhsTextSeparators) == std::string_view::npos;
}

std::vector<engine::LexiconEntry> mergeLexicons(const std::vector<std::vector<engine::LexiconEntry>>& lexicons) {
    std::vector<engine::LexiconEntry> merged;
    std::unordered_set<std::string> seen;
    // seen holds folded spellings, and insert(...).second is false for a repeat. So "READ" in a
    // second lexicon after "read" in the first is dropped, while the kept entry keeps its own
    // spelling.
    for (const auto& lexicon : lexicons)
        for (const engine::LexiconEntry& e : lexicon)
            if (seen.insert(engine::phs::foldWord(e.word)).second) merged.push_back(e);
    return merged;
}

std::vector<engine::PhsWordEntry> dictionaryEntries(const std::vector<engine::LexiconEntry>& lexicon,
                                                    const engine::UnitInventory& units, BuildReport* report) {
    BuildReport counts;
    std::vector<engine::PhsWordEntry> entries;
    entries.reserve(lexicon.size());
    for (const engine::LexiconEntry& e : lexicon) {
        if (!isReachableWord(e.word)) {
            ++counts.unreachable;
            continue;
        }
        // Lexicon phones come through the same inventory, so they all map.
        auto mapped = units.unitsOfWord(e.phones);
        // When no units are found the word is still stored, with an empty unit list, so the word
        // count matches the entries.
        entries.push_back({e.word, e.phones, mapped ? std::move(*mapped) : std::vector<uint16_t>()});
    }
    counts.words = entries.size();
    if (report) *report = counts;
    return entries;
}

}  // namespace lexaro::phsbuild
