/*
 * Turns a string of digits into English words. Bad input gives nothing; long strings or strings
 * with a leading zero are read digit by digit. Otherwise the value splits into millions, thousands
 * and the rest, and belowThousand speaks each part.
 */
#include "engine/dictionary/number_words.h"

#include <cstdint>

namespace lexaro::engine {

namespace {

constexpr const char* kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                 "five",    "six",     "seven",     "eight",    "nine",
                                 "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                 "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// 1..999
void belowThousand(uint32_t n, std::vector<std::string>* out) {
    // Example: 342 gives "three", "hundred", then 42 gives "forty" and "two". A part of 0 adds no
    // words.
    if (n >= 100) {
        out->push_back(kOnes[n / 100]);
        out->push_back("hundred");
        n %= 100;
    }
    if (n >= 20) {
        out->push_back(kTens[n / 10]);
        n %= 10;
        if (n > 0) out->push_back(kOnes[n]);
    } else if (n > 0) {
        out->push_back(kOnes[n]);
    }
}

}  // namespace

std::vector<std::string> numberWords(std::string_view digits) {
    std::vector<std::string> words;
    if (digits.empty()) return words;
    for (char c : digits)
        if (c < '0' || c > '9') return words;

    // Example: "007" gives zero zero seven, and so does any ten-digit string, digit by digit.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) {
        for (char c : digits) words.push_back(kOnes[c - '0']);
        return words;
    }
    uint32_t n = 0;
    for (char c : digits) n = n * 10 + uint32_t(c - '0');
    // belowThousand says nothing for 0, so a lone "0" needs its own word.
    if (n == 0) return {"zero"};
    // At most nine digits means n < 10^9, so the millions part is at most 999. Example: 1000000
    // gives "one million", and nothing follows.
    if (n >= 1000000) {
        belowThousand(n / 1000000, &words);
        words.push_back("million");
        n %= 1000000;
    }
    // Example: 2024 gives "two thousand", then 24 gives "twenty four".
    if (n >= 1000) {
        belowThousand(n / 1000, &words);
        words.push_back("thousand");
        n %= 1000;
    }
    belowThousand(n, &words);
    return words;
}

}  // namespace lexaro::engine
