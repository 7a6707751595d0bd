/*
 * A handle on one program's settings that holds nothing but the key prefix. Every call goes to the
 * shared registry, so values written by another process are seen on the next read.
 */
#pragma once
// The per-user profile store of a program: integer, string and binary
// entries by section, kept under HKEY_CURRENT_USER
// "Software\Talvenor Lexaro\<program>\<section>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexaro::platform {

class ProfileStore {
public:
    // The company name only shapes the key path, and both names are joined without checks.
    explicit ProfileStore(std::string program, std::string company = "Talvenor Lexaro");

    int getInt(std::string_view section, std::string_view entry, int defaultValue) const;
    bool writeInt(std::string_view section, std::string_view entry, int value);

    std::u16string getString(std::string_view section, std::string_view entry,
                             std::u16string_view defaultValue = {}) const;
    bool writeString(std::string_view section, std::string_view entry, std::u16string_view value);

    std::optional<std::vector<uint8_t>> getBinary(std::string_view section, std::string_view entry) const;
    bool writeBinary(std::string_view section, std::string_view entry, const std::vector<uint8_t>& data);

    bool deleteEntry(std::string_view section, std::string_view entry);

    // Public so that callers can reach a section's key through RegKey directly.
    std::string sectionPath(std::string_view section) const;

private:
    // The key prefix "Software\<company>\<program>", fixed for the store's lifetime.
    std::string base_;
};

}  // namespace lexaro::platform
