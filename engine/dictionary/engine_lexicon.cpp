#include "engine/dictionary/engine_lexicon.h"

#include <cstdio>

#include "engine/dictionary/dictionary_installer.h"

namespace lexaro::engine {

EngineLexicon::EngineLexicon(const std::filesystem::path& dataDirectory)
    : letterToSound_(dataDirectory / kLetterToSoundFileName, dataDirectory / kUnitInventoryFileName,
                     [](const std::string& problem) {
                         // Not fatal and nothing the user could act on: the
                         // ranked mode then enters unknown words as
                         // placeholders. Left for whoever runs the engine
                         // from a terminal.
                         std::fprintf(stderr, "voxeng: letter-to-sound unavailable: %s\n", problem.c_str());
                     }) {}

std::unique_ptr<EngineLexicon> EngineLexicon::open(const std::filesystem::path& dataDirectory) {
    installNewestDictionary(dataDirectory);
    auto lexicon = std::unique_ptr<EngineLexicon>(new EngineLexicon(dataDirectory));
    lexicon->dictionary_ = PhsLoad(dataDirectory / kDictionaryFileName);
    if (!lexicon->dictionary_) return nullptr;
    return lexicon;
}

}  // namespace lexaro::engine
