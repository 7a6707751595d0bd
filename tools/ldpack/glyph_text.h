#pragma once
// Texts of a right-to-left language as the device draws them: glyph by
// glyph from a bitmap font, the first character at the right edge, the
// pen moving left. Arabic letters join, so each letter is stored in the
// presentation form of its place in the word (initial, medial, final,
// isolated; lam-alef as one ligature), and the characters are stored in
// the order the pen meets them from the right. For pure Arabic that is the
// reading order; a run of digits or Latin text inside, which reads left to
// right, is stored reversed so that it comes out the right way round.
// Marks above and below letters (harakat) have no place of their own in a
// glyph-by-glyph drawing and are left out.

#include <string>
#include <string_view>

namespace lexaro::ldpack {

// The text prepared for drawing, or nothing on a shaping failure (with
// `error` saying why).
std::u16string prepareRightToLeftGlyphText(std::u16string_view logical, std::string* error = nullptr);

}  // namespace lexaro::ldpack
