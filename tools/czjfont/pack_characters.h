#pragma once
// The characters a language pack draws with its bitmap font: every code
// unit of its phrase texts, sorted, once each. Control characters and
// surrogate halves have no glyph of their own and are left out.

#include <filesystem>
#include <optional>
#include <string>

namespace lexaro::czjfont {

std::optional<std::u16string> packCharacters(const std::filesystem::path& ldFile, std::string* error);

}  // namespace lexaro::czjfont
