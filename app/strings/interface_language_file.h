#pragma once
// Interface-language files ("Lang<Name>.txt" beside the program): numbered
// interface texts in UTF-16LE, one "<id>.<text>" line each, lines ended by
// CR LF. A "\n" (backslash, n) inside a text stands for a line break.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::app {

struct UiStringEntry {
    long id = 0;
    std::u16string text;
};
using UiStringList = std::vector<UiStringEntry>;

// Only this much of a file is read; anything after it is ignored.
constexpr size_t kInterfaceLanguageMaxBytes = 262144;

// The id before the first full stop, read the way the C library's wcstol
// reads a decimal number: leading blanks, an optional sign, the digits up
// to the first non-digit; no digits give 0, overflow saturates.
long parseStringId(std::u16string_view text);

// Every two-character sequence "\n" becomes CR LF.
std::u16string expandLineBreaks(std::u16string_view text);

// The pairs of a file's decoded text, in file order. A leading byte-order
// mark counts as a blank; only lines followed by CR LF are used; a line
// without a full stop is skipped.
UiStringList parseInterfaceLanguageText(std::u16string_view text);

// Reads and parses a file (at most kInterfaceLanguageMaxBytes of it);
// nullopt when it cannot be read.
std::optional<UiStringList> readInterfaceLanguageFile(const std::filesystem::path& path);

}  // namespace lexaro::app
