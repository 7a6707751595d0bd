#pragma once
// Builds one language's pack from the phrasebook sources: the shared tree
// (topic ids are positions, parents and context topics as in the
// sources), that language's names and texts, and each phrase's sound.
// Right-to-left languages get their phrase texts prepared for glyph-by-
// glyph drawing (glyph_text.h); topic names stay as written, since the
// topic tree draws them with the system's own fonts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phrasebook/data/language_file_writer.h"
#include "tools/ldpack/phrase_sources.h"

namespace lexaro::ldpack {

// The stored sound of a phrase text in a language: empty for none,
// nothing (with the error) when it cannot be made.
using PhraseSoundSource =
    std::function<std::optional<std::vector<uint8_t>>(const SourceLanguage&, std::u16string_view, std::string*)>;

struct PackBuildResult {
    phrasebook::LanguagePack pack;
    std::vector<std::string> errors;
    int phrasesWithoutSound = 0;
    // Where speech gave no sound although sounds were asked for.
    std::vector<std::string> silentPhrases;
    bool ok() const { return errors.empty(); }
};

// Without a sound source every phrase is stored without sound.
PackBuildResult buildLanguagePack(const PhraseSources& sources, size_t language, const PhraseSoundSource& sounds);

}  // namespace lexaro::ldpack
