#pragma once
// The installed language packs: each subkey of HKEY_LOCAL_MACHINE
// "SOFTWARE\Talvenor\Languages" is one pack, its string "Path" the full
// path of the pack's ".ld" file.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace lexaro::settings {

constexpr const char* kLanguagesKey = R"(SOFTWARE\Talvenor\Languages)";

// The file name after the last backslash (or slash) without its last three
// characters (".ld"); a path shorter than two characters gives "".
std::u16string languageDisplayName(std::u16string_view path);

// Display name -> path, sorted by name, one entry per name (the first
// subkey in enumeration order wins); packs without a name are left out.
std::map<std::u16string, std::u16string> installedLanguages();

// Registers a pack under "SOFTWARE\Talvenor\Languages\<name>"; false for an
// empty name or one holding a key separator.
bool registerLanguagePack(std::string_view name, const std::filesystem::path& ldFile);
// Registers every ".ld" file in `folder` under its base name; the count.
int registerLanguagePacksIn(const std::filesystem::path& folder);

}  // namespace lexaro::settings
