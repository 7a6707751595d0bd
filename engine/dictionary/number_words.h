#pragma once
// English words for numbers written in digits, so that "12" can be spoken.

#include <string>
#include <string_view>
#include <vector>

namespace lexaro::engine {

// "12" -> twelve; "2024" -> two thousand twenty four. Digit strings longer
// than nine digits or with a leading zero ("007", phone numbers) are read
// digit by digit. Anything but the digits 0-9 gives an empty result.
std::vector<std::string> numberWords(std::string_view digits);

}  // namespace lexaro::engine
