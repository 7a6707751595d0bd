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

CheckValueSum::CheckValueSum() : crc_(crc32_z(0L, Z_NULL, 0)) {}

void CheckValueSum::add(std::span<const uint8_t> bytes) { crc_ = crc32_z(crc_, bytes.data(), bytes.size()); }

// zlib's crc32 is the inverted register; inverting it again gives the
// register itself, which is what the file stores.
uint32_t CheckValueSum::value() const { return ~static_cast<uint32_t>(crc_); }

uint32_t checkValue(std::span<const uint8_t> header, std::span<const uint8_t> slots,
                    std::span<const uint8_t> data) {
    CheckValueSum sum;
    sum.add(header.subspan(kCheckedFrom));
    sum.add(slots);
    sum.add(data);
    return sum.value();
}

}  // namespace lexaro::engine::phs
