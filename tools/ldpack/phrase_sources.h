#pragma once
// The phrasebook's sources: languages.txt (one line per language: column
// name, pack language name, eSpeak NG voice) and one UTF-8 file per topic,
// "NNN-slug.txt", NNN being the topic id (000, 001, ... without gaps):
//
//   # comment
//   @parent -1                      (-1 = top-level group, else a topic id)
//   @name Greetings | Salutations | ...     (one name per language)
//   Hello. | Bonjour. | ... | 12 31         (texts per language, then up to
//                                            ten context-topic ids)
//
// Columns are separated by "|". All languages share one tree, so a
// language that lacks a text shows as an empty or missing column; every
// such difference is reported by file, line and column.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lexaro::ldpack {

struct SourceLanguage {
    std::string column;    // the column's name in the sources
    std::string packName;  // the language name in the pack and the file name
    std::string voice;     // eSpeak NG voice
};

struct SourcePhrase {
    int line = 0;
    std::vector<std::u16string> texts;  // one per language
    std::vector<int16_t> contextTopics;
};

struct SourceTopic {
    std::string file;
    int16_t id = 0;
    int16_t parentId = -1;
    std::vector<std::u16string> names;  // one per language
    std::vector<SourcePhrase> phrases;
};

struct PhraseSources {
    std::vector<SourceLanguage> languages;
    std::vector<SourceTopic> topics;  // position = id
    int phraseCount() const;
};

// Where a source is wrong. Line 0: the whole file; column 0: the whole
// line, else the 1-based column (a language, or the context column).
struct SourceDiagnostic {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
    std::string toString() const;
};

struct SourcesReadResult {
    PhraseSources sources;
    std::vector<SourceDiagnostic> errors;
    bool ok() const { return errors.empty(); }
};

SourcesReadResult readPhraseSources(const std::filesystem::path& folder);

// The index of the language whose pack or column name is `name`, or -1.
int findLanguage(const PhraseSources& sources, std::string_view name);

}  // namespace lexaro::ldpack
