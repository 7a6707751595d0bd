#include "engine/dictionary/engine_lexicon.h"

#include <cstdio>

#include "engine/dictionary/dictionary_installer.h"
#include "engine/dictionary/unit_inventory.h"

namespace lexaro::engine {

std::unique_ptr<EngineLexicon> EngineLexicon::open(const std::filesystem::path& dataDirectory) {
    installNewestDictionary(dataDirectory);
    auto lexicon = std::unique_ptr<EngineLexicon>(new EngineLexicon);
    lexicon->dictionary_ = PhsLoad(dataDirectory / kDictionaryFileName);
    if (!lexicon->dictionary_) return nullptr;

    std::string error;
    if (auto units = UnitInventory::load(dataDirectory / kUnitInventoryFileName, &error))
        lexicon->letterToSound_ = LetterToSound::load(dataDirectory / kLetterToSoundFileName, *units, &error);
    if (!lexicon->letterToSound_) {
        // Not fatal and nothing the user could act on: the ranked mode then
        // enters unknown words as placeholders. Left for whoever runs the
        // engine from a terminal.
        lexicon->letterToSoundProblem_ = error;
        std::fprintf(stderr, "voxeng: letter-to-sound unavailable: %s\n", error.c_str());
    }
    return lexicon;
}

}  // namespace lexaro::engine
