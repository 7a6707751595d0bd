#pragma once
// Turns a pronunciation lexicon into dictionary entries: each word's phones
// mapped to units through the unit inventory.

#include <string>
#include <vector>

#include "engine/dictionary/phs_writer.h"
#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"

namespace lexaro::phsbuild {

struct BuildReport {
    size_t words = 0;
    // Words holding a character that splits phrases and texts into words:
    // no lookup could ever ask for them.
    size_t unreachable = 0;
};

// Whether a lookup can ever ask for the word (it holds no character at
// which phrases or texts are split).
bool isReachableWord(std::string_view word);

// Several lexicons as one: a word keeps its pronunciation from the first
// lexicon that has it (words compared case-folded).
std::vector<engine::LexiconEntry> mergeLexicons(const std::vector<std::vector<engine::LexiconEntry>>& lexicons);

std::vector<engine::PhsWordEntry> dictionaryEntries(const std::vector<engine::LexiconEntry>& lexicon,
                                                    const engine::UnitInventory& units, BuildReport* report);

}  // namespace lexaro::phsbuild
