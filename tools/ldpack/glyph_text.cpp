/*
 * Prepares a right-to-left text for the device's renderer in four steps. Nonspacing marks are
 * dropped, ICU shapes the Arabic letters into presentation forms, ICU's bidi algorithm reorders
 * the result into visual order with mirroring, and the visual string is reversed by code point. A
 * failure at any ICU step gives an empty string, with the step's name and ICU's error name in
 * `error`; the helpers in the anonymous namespace serve only this one chain.
 */
#include "tools/ldpack/glyph_text.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace lexaro::ldpack {

namespace {

bool failed(UErrorCode status, const char* what, std::string* error) {
    if (U_SUCCESS(status)) return false;
    if (error) *error = std::string(what) + ": " + u_errorName(status);
    return true;
}

// Steps by whole code point so that a mark outside the BMP is tested as one character; each kept
// code point is copied as its original one or two units.
std::u16string withoutMarks(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        size_t start = i;
        U16_NEXT(text.data(), i, text.size(), c);
        if (u_charType(c) != U_NON_SPACING_MARK) out.append(text.substr(start, i - start));
    }
    return out;
}

// Reverses by code point, keeping surrogate pairs intact.
std::u16string reversed(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = text.size(); i > 0;) {
        size_t end = i;
        UChar32 c;
        // U16_PREV moves i back to the start of the previous code point, so the slice [i, end) is
        // one whole character and a surrogate pair is never split.
        U16_PREV(text.data(), 0, i, c);
        (void)c;
        out.append(text.substr(i, end - i));
    }
    return out;
}

}  // namespace

std::u16string prepareRightToLeftGlyphText(std::u16string_view logical, std::string* error) {
    std::u16string text = withoutMarks(logical);
    if (text.empty()) return text;

    UErrorCode status = U_ZERO_ERROR;
    const uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE;
    std::vector<UChar> shaped(text.size() * 2 + 16);
    int32_t shapedLength = u_shapeArabic(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                         shaped.data(), static_cast<int32_t>(shaped.size()), options, &status);
    if (failed(status, "Arabic shaping", error)) return {};

    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), ubidi_close);
    ubidi_setPara(bidi.get(), shaped.data(), shapedLength, UBIDI_RTL, nullptr, &status);
    if (failed(status, "bidirectional layout", error)) return {};
    std::vector<UChar> visual(static_cast<size_t>(shapedLength) * 2 + 16);
    int32_t visualLength = ubidi_writeReordered(bidi.get(), visual.data(), static_cast<int32_t>(visual.size()),
                                                UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    if (failed(status, "bidirectional reordering", error)) return {};

    // Visual order runs from the left; the pen starts at the right.
    return reversed(std::u16string_view(reinterpret_cast<const char16_t*>(visual.data()), visualLength));
}

}  // namespace lexaro::ldpack
