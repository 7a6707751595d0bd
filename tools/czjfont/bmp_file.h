#pragma once
// Writes a grey image as an uncompressed 24-bit Windows bitmap, the kind
// the device loads as a device-independent bitmap.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/czjfont/glyph_strip.h"

namespace lexaro::czjfont {

std::vector<uint8_t> encodeBmp(const GreyImage& image);
bool writeBmpFile(const std::filesystem::path& path, const GreyImage& image);

}  // namespace lexaro::czjfont
