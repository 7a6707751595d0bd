#include "engine/dictionary/phs_format.h"

#include <zlib.h>

namespace lexaro::engine::phs {

std::string foldWord(std::string_view word) {
    std::string folded(word);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

uint32_t hashWord(std::string_view word, uint32_t slotCount) {
    uint32_t h = 0;
    if (slotCount == 0) return 0;
    for (char c : word) h = (h * 256u + static_cast<unsigned char>(c)) % slotCount;
    return h;
}

uint32_t checkValue(std::span<const uint8_t> header, std::span<const uint8_t> slots,
                    std::span<const uint8_t> data) {
    // zlib's crc32 is the inverted register; inverting it again gives the
    // register itself, which is what the file stores.
    uLong crc = crc32_z(0L, Z_NULL, 0);
    crc = crc32_z(crc, header.data() + kCheckedFrom, header.size() - kCheckedFrom);
    crc = crc32_z(crc, slots.data(), slots.size());
    crc = crc32_z(crc, data.data(), data.size());
    return ~static_cast<uint32_t>(crc);
}

}  // namespace lexaro::engine::phs
