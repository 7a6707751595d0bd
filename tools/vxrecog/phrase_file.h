#pragma once
// The phrase list of the command-line recogniser: one phrase per line of a
// UTF-8 file (a byte-order mark is ignored, line ends may be CR LF); the
// first line has table index 0. Empty lines keep their index.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::vxrecog {

struct ListedPhrase {
    std::string utf8;  // as written in the file
    std::string oem;   // in the OEM code page, as the engine gets it
};

std::optional<std::vector<ListedPhrase>> readPhraseFile(const std::filesystem::path& path, std::string* error);

}  // namespace lexaro::vxrecog
