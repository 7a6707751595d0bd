/*
 * Collects the distinct UTF-16 code units used in the phrase texts of one language file, without
 * control characters, DEL or surrogate halves, or returns nothing with the file name and reason in
 * `error` when reading fails.
 */
#include "tools/czjfont/pack_characters.h"

#include <set>

#include "phrasebook/data/language_file_reader.h"

namespace lexaro::czjfont {

std::optional<std::u16string> packCharacters(const std::filesystem::path& ldFile, std::string* error) {
    auto read = phrasebook::readLanguageFile(ldFile);
    if (!read.ok()) {
        if (error) *error = ldFile.string() + ": " + read.problem;
        return std::nullopt;
    }
    std::set<char16_t> used;
    for (const auto& topic : read.content.topics)
        for (const auto& phrase : topic.phrases)
            for (char16_t c : phrase.text)
                if (c >= 0x20 && !(c >= 0xD800 && c <= 0xDFFF) && c != 0x7F) used.insert(c);
    // std::set iterates in ascending order, so the result is sorted and holds each unit once.
    return std::u16string(used.begin(), used.end());
}

}  // namespace lexaro::czjfont
