#pragma once
// How settings values are stored in the registry: every value a string
// (REG_SZ), numbers and flags as decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace lexaro::settings {

constexpr const char* kSettingsKey = R"(SOFTWARE\Talvenor\Lexaro)";

// A readable setting is REG_SZ or REG_EXPAND_SZ, zero-terminated and
// shorter than 255 characters; anything else counts as missing.
std::optional<std::u16string> readSettingText(const platform::RegKey& key, std::string_view name);
// The text parsed as a long integer the way strtol does: leading blanks and
// a sign allowed, parsing stops at the first non-digit, no digits give 0;
// values beyond 32 bits are held at the nearest limit.
int32_t parseLong(std::u16string_view text);
std::optional<int32_t> readSettingNumber(const platform::RegKey& key, std::string_view name);

std::u16string decimalText(int32_t value);
// A text longer than a reader takes is not written (false; the stored value
// stays as it was).
bool writeSettingText(platform::RegKey& key, std::string_view name, std::u16string_view text);
bool writeSettingNumber(platform::RegKey& key, std::string_view name, int32_t value);

}  // namespace lexaro::settings
