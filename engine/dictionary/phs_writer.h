#pragma once
// Builds pronunciation dictionary files (layout in phs_format.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexaro::engine {

struct PhsWordEntry {
    std::string word;             // 8-bit text; folded when written
    std::vector<uint8_t> phones;  // phone bytes
    std::vector<uint16_t> units;  // one unit per phone
};

struct PhsWriteOptions {
    // Hash slots; 0 chooses the smallest prime not below the word count.
    uint32_t slotCount = 0;
    bool bigEndian = false;
};

// The bytes of a dictionary holding the entries. Fails with a message for
// an empty word, a word containing a zero byte, two words that fold to the
// same text, more than 255 units, phones and units of different lengths, or
// a bucket or data area too large for the format.
std::optional<std::vector<uint8_t>> buildPhsImage(const std::vector<PhsWordEntry>& entries,
                                                  const PhsWriteOptions& options, std::string* error);

// Writes an image so that readers never see a half-written file.
bool writePhsFile(const std::filesystem::path& path, const std::vector<uint8_t>& image, std::string* error);

}  // namespace lexaro::engine
