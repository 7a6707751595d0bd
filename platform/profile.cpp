/*
 * Stores a program's per-user settings as registry values by delegating every call to RegKey in
 * the current-user hive. Each call builds the section's key path from base_ and opens a fresh key,
 * so nothing is cached between calls. Readers use RegKey::open, so reading never creates a
 * section. A missing section or entry gives the caller's default, or nullopt for binary data.
 * Writers use RegKey::create, so the first write to a section creates its key and any missing
 * parents.
 */
#include "platform/profile.h"

#include "platform/registry.h"

namespace lexaro::platform {

// With program "Notes" and company "Co", base_ becomes "Software\Co\Notes".
ProfileStore::ProfileStore(std::string program, std::string company)
    : base_("Software\\" + company + "\\" + program) {}

std::string ProfileStore::sectionPath(std::string_view section) const {
    // The section is appended unchecked, so "Fonts\Large" names a nested key two levels below
    // base_.
    return base_ + "\\" + std::string(section);
}

int ProfileStore::getInt(std::string_view section, std::string_view entry, int defaultValue) const {
    auto key = RegKey::open(Hive::CurrentUser, sectionPath(section));
    if (!key) return defaultValue;
    auto v = key->getDword(entry);
    // getDword accepts any 4-byte value, and the cast gives back the bits writeInt stored, so -1
    // is written as 0xFFFFFFFF and read back as -1.
    return v ? static_cast<int>(*v) : defaultValue;
}

bool ProfileStore::writeInt(std::string_view section, std::string_view entry, int value) {
    auto key = RegKey::create(Hive::CurrentUser, sectionPath(section));
    return key && key->setDword(entry, static_cast<uint32_t>(value));
}

std::u16string ProfileStore::getString(std::string_view section, std::string_view entry,
                                       std::u16string_view defaultValue) const {
    auto key = RegKey::open(Hive::CurrentUser, sectionPath(section));
    if (!key) return std::u16string(defaultValue);
    auto v = key->getString(entry);
    return v ? *v : std::u16string(defaultValue);
}

bool ProfileStore::writeString(std::string_view section, std::string_view entry,
                               std::u16string_view value) {
    auto key = RegKey::create(Hive::CurrentUser, sectionPath(section));
    return key && key->setString(entry, value);
}

std::optional<std::vector<uint8_t>> ProfileStore::getBinary(std::string_view section,
                                                            std::string_view entry) const {
    auto key = RegKey::open(Hive::CurrentUser, sectionPath(section));
    if (!key) return std::nullopt;
    auto v = key->value(entry);
    // Unlike RegKey::getBinary, this accepts only REG_BINARY data, so a string or DWORD stored
    // under the same name reads as absent.
    if (!v || v->type != kRegBinary) return std::nullopt;
    return v->data;
}

bool ProfileStore::writeBinary(std::string_view section, std::string_view entry,
                               const std::vector<uint8_t>& data) {
    auto key = RegKey::create(Hive::CurrentUser, sectionPath(section));
    return key && key->setBinary(entry, data);
}

bool ProfileStore::deleteEntry(std::string_view section, std::string_view entry) {
    // False both when the section key is missing and when it holds no such entry, and in either
    // case nothing is written.
    auto key = RegKey::open(Hive::CurrentUser, sectionPath(section));
    return key && key->deleteValue(entry);
}

}  // namespace lexaro::platform
