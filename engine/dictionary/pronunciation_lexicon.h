#pragma once
// Pronunciation lexicons in the CMU dictionary's text format, the source of
// the shipped dictionary and of the letter-to-sound training:
//
//   word PH1 PH2 ...
//   word(2) PH1 PH2 ...      an alternative pronunciation
//
// Phones may carry stress digits (AH0, EY1), which are dropped. Lines that
// start with ";;;" or "#" are comments; text after a " #" on a line is too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/unit_inventory.h"

namespace lexaro::engine {

struct LexiconEntry {
    std::string word;             // as written, without the "(2)" mark
    std::vector<PhoneId> phones;  // through the unit inventory
};

struct LexiconOptions {
    // Keep only the first pronunciation of each word (after case folding).
    bool firstPronunciationOnly = true;
};

// Reads a lexicon, in file order. Fails with a message naming the line for
// a phone the inventory lacks or a line without phones.
std::optional<std::vector<LexiconEntry>> readLexicon(const std::filesystem::path& path, const UnitInventory& units,
                                                     const LexiconOptions& options, std::string* error);
std::optional<std::vector<LexiconEntry>> parseLexicon(std::string_view text, const UnitInventory& units,
                                                      const LexiconOptions& options, std::string* error);

}  // namespace lexaro::engine
