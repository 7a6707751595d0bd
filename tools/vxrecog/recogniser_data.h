#pragma once
// What the command-line recogniser loads from its data folder, as the
// engine does from its own: the dictionary "r.phs", the letter-to-sound
// model "p.dat" with the unit inventory "units.txt" (optional: without them
// the ranked mode has no fallback for missing words), and the model sets
// "cd.hmm" and "cd1.hmm" (the second only needed for the alternative mode;
// without it the first stands in).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/phs_dictionary.h"
#include "engine/dictionary/unit_inventory.h"
#include "engine/models/model_set.h"

namespace lexaro::vxrecog {

struct RecogniserData {
    engine::PhsDictionaryPtr dictionary;
    std::optional<engine::UnitInventory> units;
    std::unique_ptr<engine::LetterToSound> letterToSound;
    std::unique_ptr<engine::ModelSet> firstSet;
    std::unique_ptr<engine::ModelSet> secondSet;  // null: the first stands in

    const engine::ModelSet& second() const { return secondSet ? *secondSet : *firstSet; }
};

// Loads the folder; nullopt with a message when something required is
// missing or damaged. Notes about optional parts go to `notes`.
std::optional<RecogniserData> loadRecogniserData(const std::filesystem::path& folder, bool needSecondSet,
                                                 std::string* error, std::string* notes);

}  // namespace lexaro::vxrecog
