/*
 * Reads and checks the phrasebook's text sources from one folder. languages.txt lists one language
 * per line. Each NNN-slug.txt file is one topic: @parent and @name directives, then phrase lines
 * of bar-separated texts, one per language, plus a last column of context topic ids. SourceReader
 * appends each problem it finds to the result and keeps going, so one run reports as many problems
 * as it can. References between topics are checked only after all topics are read.
 */
#include "tools/ldpack/phrase_sources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "phrasebook/data/language_file_format.h"
#include "platform/text.h"
#include "tools/common/number_text.h"

namespace lexaro::ldpack {

namespace fs = std::filesystem;
using namespace lexaro::phrasebook::ldformat;

namespace {

// Cap on context topics per phrase; the pack builder copies at most this many.
constexpr size_t kMaxContextTopics = 10;

std::string trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return std::string(text.substr(b, e - b));
}

// Splits on every '|', so n bars give n+1 trimmed columns; a line without a bar is one column, and
// a trailing bar adds an empty one.
std::vector<std::string> splitColumns(std::string_view line) {
    std::vector<std::string> columns;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        columns.push_back(trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return columns;
}

// Valid UTF-8 converts without replacement characters that the bytes did
// not spell themselves.
bool validUtf8(std::string_view bytes, const std::u16string& converted) {
    return converted.find(u'\uFFFD') == std::u16string::npos || bytes.find("\xEF\xBF\xBD") != std::string_view::npos;
}

// A failure to open is reported through `ok`. Each line loses a trailing CR, so CRLF files read
// like LF ones, and a UTF-8 byte-order mark is removed from the first line.
std::vector<std::string> readLines(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    return lines;
}

// Blank lines and lines whose first non-blank character is '#' are skipped in every source file.
bool ignorable(const std::string& line) {
    std::string t = trim(line);
    return t.empty() || t.front() == '#';
}

// Appends what it reads, and every diagnostic, to the SourcesReadResult it is given, which must
// outlive it. readLanguages must run before readTopics, because topic lines are checked against
// the language count.
class SourceReader {
public:
    explicit SourceReader(SourcesReadResult& result) : result_(result) {}

    void readLanguages(const fs::path& folder) {
        bool ok;
        auto lines = readLines(folder / "languages.txt", ok);
        if (!ok) return error("languages.txt", 0, 0, "cannot be read");
        for (size_t i = 0; i < lines.size(); ++i) {
            if (ignorable(lines[i])) continue;
            std::istringstream fields(lines[i]);
            SourceLanguage lang;
            std::string extra;
            int line = static_cast<int>(i + 1);
            // A line needs exactly three whitespace-separated fields; a missing field or a fourth
            // one is an error.
            if (!(fields >> lang.column >> lang.packName >> lang.voice) || (fields >> extra)) {
                error("languages.txt", line, 0, "expected '<column name> <pack language name> <voice>'");
                continue;
            }
            // The length is counted in UTF-16 code units, not in bytes.
            if (platform::utf8ToUtf16(lang.packName).size() > kMaxLanguageNameLength)
                error("languages.txt", line, 2, "pack language name longer than " +
                                                    std::to_string(kMaxLanguageNameLength) + " characters");
            // A repeated pack name or column name is reported, but the language is still appended,
            // so its column still counts.
            for (const auto& other : sources().languages)
                if (other.packName == lang.packName || other.column == lang.column)
                    error("languages.txt", line, 0, "language '" + lang.column + "' listed twice");
            sources().languages.push_back(std::move(lang));
        }
        if (sources().languages.empty()) error("languages.txt", 0, 0, "lists no language");
    }

    void readTopics(const fs::path& folder) {
        // A three-digit id, then lowercase slug words joined by single hyphens; e.g.
        // '004-at-the-hotel.txt' gives id 4.
        static const std::regex kTopicFile(R"((\d{3})-[a-z0-9]+(-[a-z0-9]+)*\.txt)");
        std::vector<std::pair<int, std::string>> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().string();
            // Only regular .txt files other than languages.txt are treated as topic files;
            // anything else in the folder is ignored.
            if (!entry.is_regular_file() || entry.path().extension() != ".txt" || name == "languages.txt") continue;
            std::smatch m;
            if (!std::regex_match(name, m, kTopicFile)) {
                error(name, 0, 0, "topic files are named NNN-slug.txt (lowercase slug)");
                continue;
            }
            files.emplace_back(std::stoi(m[1].str()), name);
        }
        // A listing error ends the topic pass; files gathered before the error are not read.
        if (ec) return error(folder.string(), 0, 0, "cannot be listed");
        std::sort(files.begin(), files.end());
        if (files.size() > static_cast<size_t>(kMaxTopics)) return error(folder.string(), 0, 0, "too many topics");
        // Ids must be exactly 0, 1, 2, … after sorting; e.g. files 000, 001 and 003 stop at 003
        // with 2 expected, and no topic is read.
        for (size_t expected = 0; expected < files.size(); ++expected) {
            if (files[expected].first != static_cast<int>(expected)) {
                error(files[expected].second, 0, 0,
                      "topic id " + std::to_string(files[expected].first) + " where " + std::to_string(expected) +
                          " was expected (ids are consecutive from 000)");
                return;
            }
        }
        // Topics are read in id order, so that each topic's position in `topics` matches its id;
        // the reference checks below index `topics` by id.
        for (const auto& [id, name] : files) readTopic(folder / name, static_cast<int16_t>(id));
        checkReferences();
    }

private:
    PhraseSources& sources() { return result_.sources; }

    void error(const std::string& file, int line, int column, std::string message) {
        result_.errors.push_back({file, line, column, std::move(message)});
    }

    // The index one past the last language is the context column; e.g. with 3 languages, column
    // index 3 is labelled ' (context topics)'.
    std::string languageLabel(size_t column) const {
        const auto& langs = result_.sources.languages;
        return column < langs.size() ? " (" + langs[column].column + ")" : " (context topics)";
    }

    // Texts of one line, one per language; false after reporting what is wrong.
    bool readTexts(const std::string& file, int line, const std::vector<std::string>& columns, size_t maxLength,
                   std::vector<std::u16string>& texts) {
        bool ok = true;
        const size_t languages = sources().languages.size();
        // Reads only the first `languages` columns. On phrase lines the extra last column holds
        // the context ids and is handled by the caller.
        for (size_t c = 0; c < languages && c < columns.size(); ++c) {
            const int column = static_cast<int>(c + 1);
            std::u16string text = platform::utf8ToUtf16(columns[c]);
            if (!validUtf8(columns[c], text)) {
                error(file, line, column, "invalid UTF-8" + languageLabel(c));
                ok = false;
            } else if (text.empty()) {
                error(file, line, column, "no text for this language" + languageLabel(c));
                ok = false;
            } else if (text.size() > maxLength) {
                error(file, line, column, "text of " + std::to_string(text.size()) + " characters, at most " +
                                              std::to_string(maxLength) + languageLabel(c));
                ok = false;
            }
            // Each text is kept even when it is reported, so positions in `texts` stay in step
            // with the language order.
            texts.push_back(std::move(text));
        }
        return ok;
    }

    bool checkColumnCount(const std::string& file, int line, size_t have, size_t want) {
        if (have == want) return true;
        // The first column that is missing or too many tells where the
        // languages part ways.
        int column = static_cast<int>(std::min(have, want) + 1);
        error(file, line, column,
              std::to_string(have) + " columns, expected " + std::to_string(want) +
                  (have < want ? ": missing from column " + std::to_string(column) + languageLabel(have)
                               : ": unexpected column " + std::to_string(column)));
        return false;
    }

    void readTopic(const fs::path& path, int16_t id) {
        const std::string file = path.filename().string();
        const size_t languages = sources().languages.size();
        SourceTopic topic;
        topic.file = file;
        topic.id = id;
        bool haveParent = false, haveName = false;
        bool ok;
        auto lines = readLines(path, ok);
        if (!ok) return error(file, 0, 0, "cannot be read");
        for (size_t i = 0; i < lines.size(); ++i) {
            const int line = static_cast<int>(i + 1);
            const std::string& text = lines[i];
            if (ignorable(text)) continue;
            // The prefix is matched without a following space, so the number is whatever follows
            // the first seven characters.
            if (text.starts_with("@parent")) {
                int parent = 0;
                if (haveParent) error(file, line, 0, "second @parent");
                else if (!toolcommon::parseNumber(trim(std::string_view(text).substr(7)), parent) || parent < -1 ||
                         parent > kMaxTopics)
                    error(file, line, 0, "@parent needs -1 or a topic id");
                else topic.parentId = static_cast<int16_t>(parent);
                // Set even after a bad value, so a 'no @parent' error is not reported on top of
                // it.
                haveParent = true;
            } else if (text.starts_with("@name ")) {
                if (haveName) error(file, line, 0, "second @name");
                haveName = true;
                auto columns = splitColumns(std::string_view(text).substr(6));
                if (checkColumnCount(file, line, columns.size(), languages))
                    readTexts(file, line, columns, kMaxTopicNameLength, topic.names);
            } else if (text.starts_with("@")) {
                error(file, line, 0, "unknown directive " + text.substr(0, text.find(' ')));
            } else {
                // The phrase is still read and checked, so its own problems are reported too.
                if (!haveParent || !haveName) error(file, line, 0, "phrase before @parent and @name");
                readPhrase(file, line, text, topic);
            }
        }
        if (!haveParent) error(file, 0, 0, "no @parent");
        if (!haveName) error(file, 0, 0, "no @name");
        if (topic.phrases.size() > static_cast<size_t>(kMaxPhrasesPerTopic))
            error(file, 0, 0, "more than " + std::to_string(kMaxPhrasesPerTopic) + " phrases");
        sources().topics.push_back(std::move(topic));
    }

    void readPhrase(const std::string& file, int line, const std::string& text, SourceTopic& topic) {
        const size_t languages = sources().languages.size();
        auto columns = splitColumns(text);
        // Language columns plus one trailing column of space-separated context topic ids, which
        // may be empty.
        if (!checkColumnCount(file, line, columns.size(), languages + 1)) return;
        SourcePhrase phrase;
        phrase.line = line;
        bool ok = readTexts(file, line, columns, kMaxPhraseTextLength, phrase.texts);
        const int contextColumn = static_cast<int>(languages + 1);
        std::istringstream ids(columns.back());
        std::string token;
        while (ids >> token) {
            int id;
            // Only the range is checked here; e.g. '12' passes even with ten topics, and
            // checkReferences then reports it.
            if (!toolcommon::parseNumber(token, id) || id < 0 || id > kMaxTopics) {
                error(file, line, contextColumn, "context topic '" + token + "' is not a topic id");
                ok = false;
            } else {
                phrase.contextTopics.push_back(static_cast<int16_t>(id));
            }
        }
        if (phrase.contextTopics.size() > kMaxContextTopics) {
            error(file, line, contextColumn, std::to_string(phrase.contextTopics.size()) +
                                                 " context topics, at most " + std::to_string(kMaxContextTopics));
            ok = false;
        }
        // A phrase with any problem is left out; its errors are already recorded.
        if (ok) topic.phrases.push_back(std::move(phrase));
    }

    void checkReferences() {
        const auto& topics = sources().topics;
        const int count = static_cast<int>(topics.size());
        for (const SourceTopic& topic : topics) {
            // A parent is wrong if it lies beyond the last topic or is the topic itself; only a
            // valid parent is followed to look for loops.
            if (topic.parentId != -1 && (topic.parentId >= count || topic.parentId == topic.id))
                error(topic.file, 0, 0, "parent " + std::to_string(topic.parentId) + " is not another topic");
            else if (leadsBackToItself(topic))
                error(topic.file, 0, 0, "its parents lead back to it: no group at the top reaches it");
            const int contextColumn = static_cast<int>(sources().languages.size() + 1);
            for (const SourcePhrase& phrase : topic.phrases)
                for (int16_t id : phrase.contextTopics)
                    if (id >= count)
                        error(topic.file, phrase.line, contextColumn,
                              "context topic " + std::to_string(id) + " does not exist");
        }
    }

    // Whether following the parents from this topic comes back to it; a
    // topic on such a loop is in no tree the program can show.
    bool leadsBackToItself(const SourceTopic& topic) {
        const auto& topics = sources().topics;
        int at = topic.parentId;
        // Follows at most topics.size()+1 parents, which ends the walk even on a loop that does
        // not pass through this topic; it also stops at -1 or an out-of-range id.
        for (size_t steps = 0; at >= 0 && at < static_cast<int>(topics.size()) && steps <= topics.size(); ++steps) {
            if (at == topic.id) return true;
            at = topics[at].parentId;
        }
        return false;
    }

    SourcesReadResult& result_;
};

}  // namespace

int PhraseSources::phraseCount() const {
    int n = 0;
    for (const auto& t : topics) n += static_cast<int>(t.phrases.size());
    return n;
}

std::string SourceDiagnostic::toString() const {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line);
    if (column > 0) where += ": column " + std::to_string(column);
    return where + ": " + message;
}

SourcesReadResult readPhraseSources(const fs::path& folder) {
    SourcesReadResult result;
    SourceReader reader(result);
    reader.readLanguages(folder);
    // Topics are read only if languages.txt gave no problem, since every topic line is checked
    // against its language list.
    if (result.ok()) reader.readTopics(folder);
    return result;
}

int findLanguage(const PhraseSources& sources, std::string_view name) {
    for (size_t i = 0; i < sources.languages.size(); ++i)
        if (sources.languages[i].packName == name || sources.languages[i].column == name) return static_cast<int>(i);
    return -1;
}

}  // namespace lexaro::ldpack
