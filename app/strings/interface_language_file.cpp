/*
 * Turns interface-language file text into id and text pairs. The reader checks the path and reads
 * the decoded UTF-16LE text, and the parser splits it at CR LF. Each line is cut at its first full
 * stop: parseStringId reads the number before the stop, and expandLineBreaks rewrites the text
 * after it.
 */
#include "app/strings/interface_language_file.h"

#include <climits>

#include "platform/text.h"

namespace lexaro::app {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

}  // namespace

long parseStringId(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so LONG_MIN stays representable.
    long value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        long digit = text[i] - u'0';
        // Checks before multiplying that value * 10 - digit stays at or above LONG_MIN; after an
        // overflow, the remaining digits are still consumed but ignored.
        if (value < (LONG_MIN + digit) / 10) {
            overflow = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (overflow) return negative ? LONG_MIN : LONG_MAX;
    if (negative) return value;
    // Only a positive number equal to LONG_MIN's magnitude cannot be negated, so it saturates. For
    // example, " +7x" reads 7 and an empty text reads 0.
    return value == LONG_MIN ? LONG_MAX : -value;
}

std::u16string expandLineBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            out += u"\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

UiStringList parseInterfaceLanguageText(std::u16string_view text) {
    std::u16string owned(text);
    // Turning the mark into a space lets parseStringId skip it as a blank, so the first line's id
    // still reads.
    if (!owned.empty() && owned.front() == u'\xFEFF') owned.front() = u' ';

    UiStringList entries;
    size_t start = 0;
    for (;;) {
        size_t end = owned.find(u"\r\n", start);
        if (end == std::u16string::npos) break;  // the unterminated rest is not a line
        std::u16string_view line(owned.data() + start, end - start);
        // Only the first full stop splits the line, so "12.Save. Now" gives id 12 and text "Save.
        // Now".
        size_t stop = line.find(u'.');
        if (stop != std::u16string_view::npos) {
            entries.push_back({parseStringId(line.substr(0, stop)), expandLineBreaks(line.substr(stop + 1))});
        }
        start = end + 2;
    }
    return entries;
}

std::optional<UiStringList> readInterfaceLanguageFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto text = platform::readUtf16LeFile(path, kInterfaceLanguageMaxBytes);
    if (!text) return std::nullopt;
    return parseInterfaceLanguageText(*text);
}

}  // namespace lexaro::app
