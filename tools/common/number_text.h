#pragma once
// A number written as text (a command-line value, a column of a source
// file). The whole text must be the number: from_chars alone would take
// "12abc" for 12 and leave the rest unread.

#include <charconv>
#include <string_view>

namespace lexaro::toolcommon {

// True when `text` is exactly one number of this type; `value` is written
// only then.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace lexaro::toolcommon
