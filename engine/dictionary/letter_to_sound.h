#pragma once
// The letter-to-sound converter for words missing from the dictionary: finds
// the most likely graphone sequence of a word under the joint-sequence model
// of "p.dat" (lts_model.h) and maps its phones through the unit inventory.
//
// Words are 8-bit text in the OEM code page. They are case-folded like
// dictionary lookups; letters with diacritics are read as their base letter
// (é as e); a word of digits only is read as an English number ("12" as
// "twelve"). Characters the model never saw are skipped. A word left with
// no letters gives an empty result.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/lts_model.h"
#include "engine/dictionary/unit_inventory.h"

namespace lexaro::engine {

class LetterToSound {
public:
    // Null with a message when the model cannot be read or names a phone
    // the inventory lacks.
    static std::unique_ptr<LetterToSound> load(const std::filesystem::path& modelPath, const UnitInventory& units,
                                               std::string* error);
    static std::unique_ptr<LetterToSound> fromModel(LtsModel model, const UnitInventory& units, std::string* error);

    // The word's phones, or empty when it cannot be pronounced.
    std::vector<PhoneId> phones(std::string_view word) const;
    // The word's units (phones mapped in their word context), or empty.
    std::vector<uint16_t> units(std::string_view word) const;

    const UnitInventory& inventory() const { return units_; }

private:
    LetterToSound(LtsModel model, UnitInventory units, std::vector<PhoneId> phoneIds);

    // The word as the spoken words it stands for, each as model letters.
    std::vector<std::string> wordsOf(std::string_view word) const;
    // Folded, transliterated, and cut down to the letters the model knows.
    std::string normalise(std::string_view word) const;
    // The best graphone sequence's phones for normalised letters.
    std::vector<PhoneId> phonesOfLetters(std::string_view letters) const;

    LtsModel model_;
    UnitInventory units_;
    std::vector<PhoneId> phoneIds_;  // model phone index -> inventory phone
    // Per first letter: the tokens whose letters start with it.
    std::vector<std::vector<uint16_t>> tokensByFirstLetter_;
    bool knownLetter_[256] = {};
};

}  // namespace lexaro::engine
