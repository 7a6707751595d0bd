#pragma once
// What the engine loads at start to turn phrases into units, from its data
// directory: the newest dictionary is installed and "r.phs" loaded; the unit
// inventory "units.txt" and the letter-to-sound model "p.dat" are loaded for
// the ranked mode's fallback.
//
//   auto lexicon = EngineLexicon::open(platform::programDir());
//   if (!lexicon) exit(-2);  // the loader has shown its message
//   PhraseTranscriber transcriber = lexicon->transcriber();

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/phrase_transcriber.h"
#include "engine/dictionary/phs_dictionary.h"

namespace lexaro::engine {

constexpr const char* kUnitInventoryFileName = "units.txt";
constexpr const char* kLetterToSoundFileName = "p.dat";

class EngineLexicon {
public:
    // Null when "r.phs" cannot be loaded (PhsLoad has reported why). A
    // missing or damaged "units.txt" or "p.dat" only leaves the ranked mode
    // without its fallback; why is in letterToSoundProblem().
    static std::unique_ptr<EngineLexicon> open(const std::filesystem::path& dataDirectory);

    const PhsDictionary* dictionary() const { return dictionary_.get(); }
    const LetterToSound* letterToSound() const { return letterToSound_.get(); }
    const std::string& letterToSoundProblem() const { return letterToSoundProblem_; }

    PhraseTranscriber transcriber() const { return PhraseTranscriber(dictionary_.get(), letterToSound_.get()); }

private:
    PhsDictionaryPtr dictionary_;
    std::unique_ptr<LetterToSound> letterToSound_;
    std::string letterToSoundProblem_;
};

}  // namespace lexaro::engine
