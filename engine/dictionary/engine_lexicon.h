#pragma once
// What the engine loads at start to turn phrases into units, from its data
// directory: the newest dictionary is installed and "r.phs" loaded. The
// ranked mode's fallback for missing words, the letter-to-sound model
// "p.dat" with the unit inventory "units.txt", is loaded only when a word
// first needs it.
//
//   auto lexicon = EngineLexicon::open(platform::programDir());
//   if (!lexicon) exit(-2);  // the loader has shown its message
//   PhraseTranscriber transcriber = lexicon->transcriber();

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/dictionary/deferred_letter_to_sound.h"
#include "engine/dictionary/letter_to_sound.h"
#include "engine/dictionary/phrase_transcriber.h"
#include "engine/dictionary/phs_dictionary.h"

namespace lexaro::engine {

constexpr const char* kUnitInventoryFileName = "units.txt";
constexpr const char* kLetterToSoundFileName = "p.dat";

class EngineLexicon {
public:
    // Null when "r.phs" cannot be loaded (PhsLoad has reported why).
    static std::unique_ptr<EngineLexicon> open(const std::filesystem::path& dataDirectory);

    const PhsDictionary* dictionary() const { return dictionary_.get(); }
    // The converter, loaded on the first call. A missing or damaged
    // "units.txt" or "p.dat" only leaves the ranked mode without its
    // fallback (null here); why is in letterToSoundProblem().
    const LetterToSound* letterToSound() const { return letterToSound_.get(); }
    const std::string& letterToSoundProblem() const { return letterToSound_.problem(); }

    // Loads the converter when a phrase first needs it.
    PhraseTranscriber transcriber() const { return PhraseTranscriber(dictionary_.get(), letterToSound_); }

private:
    explicit EngineLexicon(const std::filesystem::path& dataDirectory);

    PhsDictionaryPtr dictionary_;
    DeferredLetterToSound letterToSound_;
};

}  // namespace lexaro::engine
