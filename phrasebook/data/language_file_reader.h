#pragma once
// Reads a language file (".ld", layout in language_file_format.h) into
// topics and phrases. Sounds are only located (offset and size), never
// read here.
//
// A file is taken whole or not at all. It is invalid, and nothing of it is
// used, when any of these holds:
//   - it is shorter than its header, or its topic directory runs past its end;
//   - it has more than 32767 topics;
//   - a topic record, a phrase head, a phrase text or a sound lies (even in
//     part) outside the file;
//   - a topic's id is not its position in the directory (ids are positions:
//     the two languages of a pair match topics by id);
//   - a topic's phrase count is negative or above 32767;
//   - a phrase text has 2048 or more code units (the device reads texts
//     through a 4096-byte buffer).
// A topic count of 0 or less means a language without topics. Names are
// read up to their terminator or the end of their field. A text is kept up
// to its first zero code unit, as the device shows it. Parent and context
// ids are kept as stored: one naming no topic simply finds none.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "phrasebook/data/topic.h"

namespace lexaro::phrasebook {

enum class LanguageFileStatus { Ok, CannotOpen, Invalid };

struct LanguageFileContent {
    std::u16string languageName;
    std::vector<Topic> topics;
};

struct LanguageFileReadResult {
    LanguageFileStatus status = LanguageFileStatus::CannotOpen;
    std::string problem;  // what makes the file invalid, for tools and tests
    LanguageFileContent content;
    bool ok() const { return status == LanguageFileStatus::Ok; }
};

LanguageFileReadResult readLanguageFile(const std::filesystem::path& path);

}  // namespace lexaro::phrasebook
