#pragma once
// The bitmap font file (".czj") of a special-script language: the
// characters it can draw and where each glyph lies in the strip bitmap
// (".bmp" with the same base name).
//
//   0        4       version (1)
//   4        4       character count C (not 0)
//   8        2*C     the characters, UTF-16 code units
//   8+2C     4*(C+1) x positions: glyph k spans pos[k] .. pos[k+1] (exclusive)
//   12+6C    4       glyph height H in pixels

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::phrasebook {

constexpr uint32_t kCzjVersion = 1;

struct CzjContent {
    uint32_t version = kCzjVersion;
    std::u16string characters;
    std::vector<int32_t> positions;  // characters.size() + 1 entries
    int32_t glyphHeight = 0;
};

// Nothing when the file is missing, shorter than its counts say, of another
// version, or has no characters.
std::optional<CzjContent> readCzjFile(const std::filesystem::path& path);

// The file's bytes; empty when the content is inconsistent (no characters,
// or a position list that is not one longer than the character list).
std::vector<uint8_t> encodeCzj(const CzjContent& content);
bool writeCzjFile(const std::filesystem::path& path, const CzjContent& content);

}  // namespace lexaro::phrasebook
