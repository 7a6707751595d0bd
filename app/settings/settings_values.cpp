/*
 * Stores settings as registry strings: readSettingText accepts only string values of at most
 * kMaxSettingLength characters, readSettingNumber parses such a text with parseLong, and the
 * writers store numbers as decimalText and refuse any text longer than the reader takes.
 */
#include "app/settings/settings_values.h"

#include <algorithm>
#include <limits>

#include "platform/text.h"

namespace lexaro::settings {

namespace {
// 254 characters, that is, shorter than 255.
constexpr size_t kMaxSettingLength = 254;
}

std::optional<std::u16string> readSettingText(const platform::RegKey& key, std::string_view name) {
    auto value = key.value(name);
    // The type is checked before the text is fetched, so a DWORD or binary value of that name
    // counts as missing.
    if (!value || (value->type != platform::kRegSz && value->type != platform::kRegExpandSz)) return std::nullopt;
    auto text = key.getString(name);  // only zero-terminated texts come back
    if (!text || text->size() > kMaxSettingLength) return std::nullopt;
    return text;
}

int32_t parseLong(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t value = 0;
    // kLimit is 2^31 = 2147483648: capping the running value there keeps long digit strings from
    // overflowing, lets "-2147483648" come out exact and holds "99999999999" at 2147483647 and
    // "-99999999999" at -2147483648.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

std::optional<int32_t> readSettingNumber(const platform::RegKey& key, std::string_view name) {
    auto text = readSettingText(key, name);
    if (!text) return std::nullopt;
    // A text without digits parses as 0, so such a setting reads as 0 rather than as missing.
    return parseLong(*text);
}

std::u16string decimalText(int32_t value) { return platform::u16(std::to_string(value)); }

bool writeSettingText(platform::RegKey& key, std::string_view name, std::u16string_view text) {
    // Stored, a text the reader refuses would count as missing at the next
    // start and take every setting back to its default: keep the old value.
    if (text.size() > kMaxSettingLength) return false;
    return key.setString(name, text, platform::kRegSz);
}

bool writeSettingNumber(platform::RegKey& key, std::string_view name, int32_t value) {
    // An int32_t takes at most 11 characters, so a number is never refused for length.
    return writeSettingText(key, name, decimalText(value));
}

}  // namespace lexaro::settings
