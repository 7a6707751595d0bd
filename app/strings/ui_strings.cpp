/*
 * Holds the entries of a loaded interface-language file with an index from id to the first entry
 * carrying it, and answers each lookup from that index before the built-in table.
 */
#include "app/strings/ui_strings.h"

#include "app/strings/builtin_strings.h"
#include "platform/text.h"

namespace lexaro::app {

bool UiStrings::load(const std::filesystem::path& file) {
    // Clearing first means a failed load leaves the built-in texts, not the previous file's.
    useBuiltIn();
    auto entries = readInterfaceLanguageFile(file);
    if (!entries) return false;
    entries_ = std::move(*entries);
    // emplace keeps an existing key, so a repeated id resolves to its first entry.
    for (size_t i = 0; i < entries_.size(); ++i) firstById_.emplace(entries_[i].id, i);
    file_ = file;
    return true;
}

void UiStrings::useBuiltIn() {
    file_.clear();
    entries_.clear();
    firstById_.clear();
}

std::u16string UiStrings::text(long id) const {
    auto it = firstById_.find(id);
    if (it != firstById_.end()) return entries_[it->second].text;
    return builtInString(id);
}

std::string UiStrings::utf8(long id) const { return platform::utf16ToUtf8(text(id)); }

UiStrings& uiStrings() {
    static UiStrings instance;
    return instance;
}

}  // namespace lexaro::app
