#pragma once
// The interface languages on offer: the built-in English and one per
// "Lang<Name>.txt" file in the program folder. The main menu lists them as
// commands 31800 (English) and 31801 + n (the n-th file of the list).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::app {

constexpr int kCommandInterfaceLanguageEnglish = 31800;
constexpr int kCommandFirstInterfaceLanguage = 31801;
constexpr int kCommandLastInterfaceLanguage = 31836;
constexpr size_t kMaxInterfaceLanguageFiles =
    kCommandLastInterfaceLanguage - kCommandFirstInterfaceLanguage + 1;

struct InterfaceLanguage {
    std::u16string name;       // file name without "Lang" and ".txt"
    std::filesystem::path file;
};

// The interface-language files of a folder, sorted by name (letter case
// ignored first) so that the menu and the choice always agree on n. Names
// match "Lang*.txt" without regard to letter case; a file with an empty
// name is left out; at most kMaxInterfaceLanguageFiles are listed.
std::vector<InterfaceLanguage> listInterfaceLanguages(const std::filesystem::path& folder);

// The value the UILangFile setting stores for a listed language: its file's
// own name, which may differ in letter case from "Lang<name>.txt" (file
// names here are case-sensitive).
std::u16string interfaceLanguageFileName(const InterfaceLanguage& language);

// The entry a menu command stands for, or nullptr (English, or out of range).
const InterfaceLanguage* interfaceLanguageForCommand(const std::vector<InterfaceLanguage>& list,
                                                     int command);

}  // namespace lexaro::app
