#pragma once
// Trains the letter-to-sound model from a pronunciation lexicon: aligns
// letters to phones, then estimates a backoff n-gram model of the aligned
// graphone sequences.

#include <optional>
#include <string>
#include <vector>

#include "engine/dictionary/lts_model.h"
#include "engine/dictionary/pronunciation_lexicon.h"
#include "engine/dictionary/unit_inventory.h"
#include "tools/ltstrain/backoff_ngram.h"
#include "tools/ltstrain/graphone_aligner.h"

namespace lexaro::ltstrain {

struct TrainingOptions {
    AlignerOptions aligner;
    NgramOptions ngram;
};

struct TrainingReport {
    size_t words = 0;      // lexicon entries used
    size_t skipped = 0;    // entries with other characters than letters, "'" and "-"
    size_t unaligned = 0;  // entries no alignment could cover
    size_t graphones = 0;
    size_t nodes = 0;
    size_t arcs = 0;
};

// Whether a lexicon word takes part in training: small letters a-z, the
// apostrophe and the hyphen only (abbreviations with dots and words with
// digits teach the model nothing about plain words).
bool isTrainingWord(std::string_view foldedWord);

std::optional<engine::LtsModel> trainLetterToSound(const std::vector<engine::LexiconEntry>& lexicon,
                                                   const engine::UnitInventory& units,
                                                   const TrainingOptions& options, TrainingReport* report,
                                                   std::string* error);

}  // namespace lexaro::ltstrain
