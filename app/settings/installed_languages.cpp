/*
 * Reads and writes the registry list of language packs: installedLanguages walks the subkeys under
 * kLanguagesKey, turns each "Path" string into a display name with languageDisplayName and maps
 * that name to the path, while registerLanguagePack creates such a subkey and
 * registerLanguagePacksIn does so for each ".ld" file of a folder.
 */
#include "app/settings/installed_languages.h"

#include "platform/registry.h"

namespace lexaro::settings {

using platform::Hive;
using platform::RegKey;

std::u16string languageDisplayName(std::u16string_view path) {
    if (path.size() < 2) return {};
    size_t slash = path.find_last_of(u"\\/");
    // Both separators count, so "C:\Packs/German.ld" gives the file "German.ld" and the name
    // "German"; the last three characters are cut whatever they are.
    std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    if (file.size() < 3) return {};
    return std::u16string(file.substr(0, file.size() - 3));
}

std::map<std::u16string, std::u16string> installedLanguages() {
    std::map<std::u16string, std::u16string> packs;
    auto languages = RegKey::open(Hive::LocalMachine, kLanguagesKey);
    if (!languages) return packs;
    for (const std::string& name : languages->subkeys()) {
        auto pack = languages->openSubkey(name);
        if (!pack) continue;
        auto path = pack->getString("Path");
        if (!path) continue;
        // A nameless entry could not be told apart in the language lists.
        std::u16string display = languageDisplayName(*path);
        // emplace leaves an existing entry alone, so of two packs with one name the first
        // enumerated stays; a file named just ".ld" gives an empty name and is skipped.
        if (!display.empty()) packs.emplace(std::move(display), *path);
    }
    return packs;
}

int registerLanguagePacksIn(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the loop at once and gives 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".ld") continue;
        // The extension test is case-sensitive, so "German.LD" is passed over; the count holds
        // only packs whose key and value were written.
        if (registerLanguagePack(entry.path().stem().string(), entry.path())) ++count;
    }
    return count;
}

bool registerLanguagePack(std::string_view name, const std::filesystem::path& ldFile) {
    // A separator would file the pack under a nested key, which the list of
    // installed packs never looks at.
    if (name.empty() || name.find_first_of("\\/") != std::string_view::npos) return false;
    auto key = RegKey::create(Hive::LocalMachine, std::string(kLanguagesKey) + "\\" + std::string(name));
    return key && key->setString("Path", ldFile.u16string());
}

}  // namespace lexaro::settings
