/*
 * Reads the training texts into corpus lines. A shared line reader feeds two parsers, one for
 * plain sentence files and one for the phrasebook folder, and both trim each line and drop blanks
 * and comments. `appendLines` then merges a list of texts into the corpus, keeping the first copy
 * of each text.
 */
#include "tools/amtrain/corpus_text.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>

namespace lexaro::amtrain {

namespace {

// A string made only of blanks (or an empty one) gives an empty result, because no non-blank
// character is found.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Reads the whole file into memory. It fails only when the file cannot be opened, and then sets
// `error` if one was given.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

std::optional<std::vector<std::string>> readSentenceFile(const std::filesystem::path& path, std::string* error) {
    auto lines = readLines(path, error);
    if (!lines) return std::nullopt;
    std::vector<std::string> out;
    for (const std::string& raw : *lines) {
        std::string line = trimmed(raw);
        // The '#' test runs on the trimmed line, so indented comment lines are skipped too.
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
    }
    return out;
}

std::optional<std::vector<std::string>> readPhrasebookPhrases(const std::filesystem::path& folder,
                                                               std::string* error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The `error_code` overload does not throw. If the folder cannot be listed, `ec` is set, the
    // loop gets no entries and the check below reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Keeps regular files whose name is longer than four characters, starts with a digit and
        // ends in ".txt".
        if (entry.is_regular_file() && name.size() > 4 && std::isdigit(static_cast<unsigned char>(name[0])) &&
            entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    if (ec) {
        if (error) *error = "cannot list " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Sorting the paths makes the files, and so the phrases, come out in the same order on every
    // run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> phrases;
    for (const auto& file : files) {
        auto lines = readLines(file, error);
        // One unreadable file makes the whole result empty. `error` is already set by `readLines`.
        if (!lines) return std::nullopt;
        for (const std::string& raw : *lines) {
            std::string line = trimmed(raw);
            if (line.empty() || line[0] == '#' || line[0] == '@') continue;
            // With no '|' in the line, `find` returns npos and `substr` keeps the whole line as
            // the English field.
            std::string english = trimmed(line.substr(0, line.find('|')));
            if (!english.empty()) phrases.push_back(english);
        }
    }
    return phrases;
}

void appendLines(std::vector<CorpusLine>& corpus, const std::vector<std::string>& texts, int renditions) {
    // `present` is seeded with the corpus, and texts are added to it as they are appended. A
    // repeat inside `texts` is dropped as well, and the first copy keeps its `renditions`.
    std::unordered_set<std::string> present;
    for (const CorpusLine& line : corpus) present.insert(line.text);
    for (const std::string& text : texts)
        if (present.insert(text).second) corpus.push_back({text, renditions});
}

}  // namespace lexaro::amtrain
