/*
 * Parses the compiled-in English string source once, on first use, into a list in source order
 * plus an id-to-index map for lookups.
 */
#include "app/strings/builtin_strings.h"

#include <unordered_map>

#include "app/strings/string_table_source.h"

namespace lexaro::app {

// Generated from strings_en.txt by the build.
extern const char kBuiltInStringTableSource[];

namespace {

struct BuiltInTable {
    UiStringList entries;
    std::unordered_map<long, size_t> byId;
    std::vector<std::string> problems;

    BuiltInTable() {
        auto source = parseStringTableSource(kBuiltInStringTableSource);
        problems = std::move(source.problems);
        for (const auto& entry : source.entries) {
            // emplace leaves an existing key alone, so a repeated id would resolve to its first
            // entry.
            byId.emplace(entry.id, entries.size());
            entries.push_back({entry.id, expandLineBreaks(entry.text)});
        }
    }
};

const BuiltInTable& table() {
    // A function-local static is built once, on the first call, with thread-safe initialisation.
    static const BuiltInTable instance;
    return instance;
}

}  // namespace

const UiStringList& builtInStrings() { return table().entries; }

const std::vector<std::string>& builtInStringProblems() { return table().problems; }

std::u16string builtInString(long id) {
    const auto& t = table();
    auto it = t.byId.find(id);
    return it == t.byId.end() ? std::u16string() : t.entries[it->second].text;
}

}  // namespace lexaro::app
