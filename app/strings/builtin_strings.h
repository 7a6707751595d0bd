#pragma once
// The built-in English string table (app/strings/strings_en.txt, compiled
// in): the texts every interface language falls back to.

#include <string>
#include <vector>

#include "app/strings/interface_language_file.h"

namespace lexaro::app {

// Every built-in text, in the order of the table, line breaks expanded.
const UiStringList& builtInStrings();

// The built-in text of an id; empty when the table has no such id.
std::u16string builtInString(long id);

// Lines of the compiled-in source that are not part of the table (bad
// lines, repeated numbers); empty for a sound table.
const std::vector<std::string>& builtInStringProblems();

}  // namespace lexaro::app
