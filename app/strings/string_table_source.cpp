/*
 * Parses the editable string-table text into numbered entries and writes those entries out as an
 * interface-language file. The parser walks the input line by line, collecting good lines in order
 * and a message for each rejected one. interfaceLanguageFileBytes takes that parsed result, so a
 * line reported as a problem is absent from the file.
 */
#include "app/strings/string_table_source.h"

#include <set>

#include "platform/text.h"

namespace lexaro::app {

StringTableSource parseStringTableSource(std::string_view utf8) {
    StringTableSource result;
    std::set<long> seen;
    // Editors may start a UTF-8 file with a byte-order mark; it is no text.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    int lineNumber = 0;
    size_t start = 0;
    // The <= lets a last line without a newline be read; after text that ends in a newline, one
    // more empty line is read and skipped.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view line = utf8.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        // At most nine digits keeps the value within what std::stol can hold in a long of 32 bits,
        // so "1234567890.x" is reported instead of parsed.
        if (digits == 0 || digits > 9 || digits >= line.size() || line[digits] != '.') {
            result.problems.push_back(where + "expected <number>.<text>");
            continue;
        }
        long id = std::stol(std::string(line.substr(0, digits)));
        // The first line with an id wins; a later line with the same id is reported and dropped.
        if (!seen.insert(id).second) {
            result.problems.push_back(where + "number " + std::to_string(id) + " appears twice");
            continue;
        }
        result.entries.push_back({id, platform::utf8ToUtf16(line.substr(digits + 1)), lineNumber});
    }
    return result;
}

std::vector<unsigned char> interfaceLanguageFileBytes(const StringTableSource& source) {
    std::u16string text(1, u'\xFEFF');
    for (const auto& entry : source.entries) {
        // The id is made of ASCII digits only, so widening each char gives its UTF-16 form.
        for (char c : std::to_string(entry.id)) text += static_cast<char16_t>(c);
        text += u'.';
        text += entry.text;
        text += u"\r\n";
    }
    auto bytes = platform::utf16ToLeBytes(text, false);
    return {bytes.begin(), bytes.end()};
}

}  // namespace lexaro::app
