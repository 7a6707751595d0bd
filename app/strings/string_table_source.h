#pragma once
// The editable form of a string table: UTF-8 text, one "<id>.<text>" line
// each, "\n" (backslash, n) for a line break inside a text, "#" lines and
// empty lines as notes. The built-in English table and the translations
// are kept in this form; the translations become interface-language files.

#include <string>
#include <string_view>
#include <vector>

namespace lexaro::app {

struct StringSourceEntry {
    long id = 0;
    std::u16string text;  // as written: "\n" not yet expanded
    int line = 0;         // 1-based line in the source
};

struct StringTableSource {
    std::vector<StringSourceEntry> entries;  // in source order
    std::vector<std::string> problems;       // "line N: ..." for each bad line
};

// A line must start with the decimal id (digits only) followed by a full
// stop. Bad lines and repeated ids are reported and left out.
StringTableSource parseStringTableSource(std::string_view utf8);

// The interface-language file of a source: the entries' lines in source
// order, each ended by CR LF, as UTF-16LE with a byte-order mark.
std::vector<unsigned char> interfaceLanguageFileBytes(const StringTableSource& source);

}  // namespace lexaro::app
