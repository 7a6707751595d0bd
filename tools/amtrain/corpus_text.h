#pragma once
// The texts of the training corpus: sentence files (one sentence a line),
// the phrasebook's English phrases and the voice commands, each with the
// number of times it is to be spoken.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::amtrain {

struct CorpusLine {
    std::string text;
    int renditions = 1;  // how many differently spoken copies to make
};

// Lines of a plain sentence file; blank lines and lines starting with '#'
// are skipped. Nothing (and `error` says why) when the file cannot be read.
std::optional<std::vector<std::string>> readSentenceFile(const std::filesystem::path& path, std::string* error);

// The English phrases (first '|' field) of every phrasebook source file in
// `folder` ("NNN-*.txt"; '@' lines are topic headers, '#' comments).
std::optional<std::vector<std::string>> readPhrasebookPhrases(const std::filesystem::path& folder,
                                                               std::string* error);

// Appends each text with `renditions`, leaving out texts already present
// (compared as written).
void appendLines(std::vector<CorpusLine>& corpus, const std::vector<std::string>& texts, int renditions);

}  // namespace lexaro::amtrain
