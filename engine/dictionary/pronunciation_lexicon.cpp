/*
 * Reads a pronouncing lexicon in text form, one word per line followed by phone names, into words
 * with phone codes from a UnitInventory. parseLexicon skips comment lines and blank lines, and
 * cuts trailing comments. It strips a numbered-variant suffix such as "(2)" from each word and
 * trailing stress digits from each phone. With firstPronunciationOnly, a line whose word folds to
 * one already kept is dropped. readLexicon reads the whole file and puts the path in front of any
 * message.
 */
#include "engine/dictionary/pronunciation_lexicon.h"

#include <unordered_set>

#include "engine/dictionary/phs_format.h"
#include "platform/whole_file.h"

namespace lexaro::engine {

namespace {

// Runs of space, tab or carriage return separate fields, so CRLF line endings work too; "A  AH0\r"
// gives "A" and "AH0".
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// "word(2)" -> "word"
std::string_view baseWord(std::string_view word) {
    // Needs a '(' that is not the first byte, at least one byte before the ')', and only digits in
    // between. "word(2)" gives "word", while "(2)" and "word()" stay as they are.
    if (word.size() > 3 && word.back() == ')') {
        size_t open = word.rfind('(');
        if (open != std::string_view::npos && open > 0 && open + 2 < word.size()) {
            bool digits = true;
            for (size_t i = open + 1; i + 1 < word.size(); ++i) digits = digits && word[i] >= '0' && word[i] <= '9';
            if (digits) return word.substr(0, open);
        }
    }
    return word;
}

// "AH0" gives "AH"; a name made only of digits becomes empty.
std::string_view withoutStress(std::string_view phone) {
    while (!phone.empty() && phone.back() >= '0' && phone.back() <= '9') phone.remove_suffix(1);
    return phone;
}

}  // namespace

std::optional<std::vector<LexiconEntry>> parseLexicon(std::string_view text, const UnitInventory& units,
                                                      const LexiconOptions& options, std::string* error) {
    std::vector<LexiconEntry> entries;
    std::unordered_set<std::string> seen;
    // Every line is counted, including comments and blank lines, so messages carry the line's
    // number in the file.
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // When the last line has no newline, pos becomes size + 1 and the loop ends.
        pos = end + 1;
        ++number;
        if (line.starts_with(";;;") || line.starts_with("#")) continue;
        // Only a '#' with a space before it starts a comment, so a '#' inside a word is kept.
        if (size_t comment = line.find(" #"); comment != std::string_view::npos) line = line.substr(0, comment);
        auto fields = fieldsOf(line);
        if (fields.empty()) continue;
        auto fail = [&](const std::string& message) -> std::optional<std::vector<LexiconEntry>> {
            if (error) *error = "line " + std::to_string(number) + ": " + message;
            return std::nullopt;
        };
        if (fields.size() < 2) return fail("word '" + std::string(fields[0]) + "' has no phones");
        LexiconEntry entry;
        entry.word = std::string(baseWord(fields[0]));
        for (size_t i = 1; i < fields.size(); ++i) {
            auto phone = units.phoneByName(withoutStress(fields[i]));
            // The message shows the phone as written, stress digits included.
            if (!phone) return fail("unknown phone '" + std::string(fields[i]) + "'");
            entry.phones.push_back(*phone);
        }
        // Phones are checked before duplicates are dropped, so a bad phone on a repeated word
        // still fails. "word(2)" counts as "word" here.
        if (options.firstPronunciationOnly && !seen.insert(phs::foldWord(entry.word)).second) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<LexiconEntry>> readLexicon(const std::filesystem::path& path, const UnitInventory& units,
                                                     const LexiconOptions& options, std::string* error) {
    std::string why;
    auto text = platform::readWholeFile(path, &why);
    if (!text) {
        if (error) *error = path.string() + ": cannot open the lexicon: " + why;
        return std::nullopt;
    }
    std::string parseError;
    auto entries = parseLexicon(*text, units, options, &parseError);
    if (!entries && error) *error = path.string() + ": " + parseError;
    return entries;
}

}  // namespace lexaro::engine
