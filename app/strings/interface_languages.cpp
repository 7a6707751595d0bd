/*
 * Finds the interface-language files of a folder and maps menu commands onto them.
 * listInterfaceLanguages scans the folder once, keeps the regular files whose names match the
 * Lang…txt pattern in any letter case, sorts them and caps the list. interfaceLanguageForCommand
 * then indexes that same list, so the menu and the handler of its commands must use one listing
 * for the n-th command to mean the n-th file.
 */
#include "app/strings/interface_languages.h"

#include <algorithm>

#include "platform/text.h"

namespace lexaro::app {

namespace fs = std::filesystem;

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::equalsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The length test comes first because text.size() - suffix.size() would wrap around for a shorter
// text.
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           platform::equalsIgnoreAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::vector<InterfaceLanguage> listInterfaceLanguages(const fs::path& folder) {
    constexpr std::string_view kPrefix = "Lang";
    constexpr std::string_view kSuffix = ".txt";
    std::vector<InterfaceLanguage> languages;
    std::error_code ec;
    // The error_code overloads do not throw, so a folder that cannot be opened or a failed step
    // ends the loop and keeps what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // A failed type query counts as not a regular file, and typeError is not reported.
        if (!it->is_regular_file(typeError)) continue;
        std::string fileName = it->path().filename().string();
        // Requiring more than prefix plus suffix length drops "Lang.txt", whose name would be
        // empty.
        if (fileName.size() <= kPrefix.size() + kSuffix.size()) continue;
        if (!startsWithIgnoringCase(fileName, kPrefix) || !endsWithIgnoringCase(fileName, kSuffix)) continue;
        // For "LangGerman.txt", 14 characters long, this takes 14 - 4 - 4 = 6 characters from
        // position 4, giving "German".
        std::string name = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
        languages.push_back({platform::utf8ToUtf16(name), it->path()});
    }
    // Names equal after case folding are ordered by file name, so the order does not depend on the
    // order the directory is read in.
    std::sort(languages.begin(), languages.end(), [](const auto& a, const auto& b) {
        auto la = platform::asciiLower(a.name), lb = platform::asciiLower(b.name);
        if (la != lb) return la < lb;
        return a.file.filename() < b.file.filename();
    });
    // Trimming comes after sorting, so the files kept are the first 36 by name.
    if (languages.size() > kMaxInterfaceLanguageFiles) languages.resize(kMaxInterfaceLanguageFiles);
    return languages;
}

std::u16string interfaceLanguageFileName(const InterfaceLanguage& language) {
    return platform::utf8ToUtf16(language.file.filename().string());
}

const InterfaceLanguage* interfaceLanguageForCommand(const std::vector<InterfaceLanguage>& list,
                                                     int command) {
    // English's command lies below the first file command and gives nullptr here; command 31803
    // gives n = 2, the third entry, when the list has at least three.
    if (command < kCommandFirstInterfaceLanguage || command > kCommandLastInterfaceLanguage) return nullptr;
    size_t n = static_cast<size_t>(command - kCommandFirstInterfaceLanguage);
    return n < list.size() ? &list[n] : nullptr;
}

}  // namespace lexaro::app
