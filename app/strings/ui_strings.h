#pragma once
// UiStrings: the interface texts by number. An interface-language file,
// when one is loaded, comes first; a number it lacks falls back to the
// built-in English table; a number neither has reads as an empty text.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "app/strings/interface_language_file.h"

namespace lexaro::app {

class UiStrings {
public:
    UiStrings() = default;

    // Replaces the texts by those of an interface-language file. When the
    // file cannot be read the built-in texts are used and false returned.
    bool load(const std::filesystem::path& file);
    // Back to the built-in texts alone.
    void useBuiltIn();

    // The text of the first entry with this id in the loaded file, else the
    // built-in text, else empty. Line breaks are CR LF.
    std::u16string text(long id) const;
    std::string utf8(long id) const;

    // The loaded file, empty while the built-in texts are in use.
    const std::filesystem::path& file() const { return file_; }
    const UiStringList& fileEntries() const { return entries_; }

private:
    std::filesystem::path file_;
    UiStringList entries_;
    std::unordered_map<long, size_t> firstById_;
};

// The program's one table (start-up loads it; pages read it).
UiStrings& uiStrings();

}  // namespace lexaro::app
