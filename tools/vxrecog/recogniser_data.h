#pragma once
// What the command-line recogniser loads from its data folder, as the
// engine does from its own: the dictionary "r.phs", the model sets "cd.hmm"
// and "cd1.hmm" (the second only needed for the alternative mode; without
// it the first stands in), and, on the first word the ranked mode finds
// missing, the letter-to-sound model "p.dat" with the unit inventory
// "units.txt" (optional: without them missing words fail).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/dictionary/deferred_letter_to_sound.h"
#include "engine/dictionary/phs_dictionary.h"
#include "engine/models/model_set.h"

namespace lexaro::vxrecog {

struct RecogniserData {
    engine::PhsDictionaryPtr dictionary;
    std::unique_ptr<engine::DeferredLetterToSound> letterToSound;
    std::unique_ptr<engine::ModelSet> firstSet;
    std::unique_ptr<engine::ModelSet> secondSet;  // null: the first stands in

    const engine::ModelSet& second() const { return secondSet ? *secondSet : *firstSet; }
};

// Loads the folder; nullopt with a message when something required is
// missing or damaged. `onLetterToSoundFailure` hears why the converter
// could not be loaded, if a word ever needs it.
std::optional<RecogniserData> loadRecogniserData(const std::filesystem::path& folder, bool needSecondSet,
                                                 std::string* error,
                                                 std::function<void(const std::string&)> onLetterToSoundFailure);

}  // namespace lexaro::vxrecog
