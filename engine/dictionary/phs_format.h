#pragma once
// Layout of a pronunciation dictionary file (".phs"), shared by its reader
// and its writer.
//
//   0     4   magic "Phs!"
//   4     2   version, 24
//   8     4   check value: the CRC-32 register (reflected polynomial
//             0xEDB88320) started at 0xFFFFFFFF and run over header bytes
//             12..1023, the slot table and the data area, without the final
//             inversion (the complement of the usual CRC-32 of those bytes)
//   12    4   N, the number of hash slots
//   16    1   the largest number of units per character of any word
//   17    1   byte order of the slot table and the 16-bit data: 0 little-
//             endian, 1 big-endian
//   20    4   D, the size of the data area
//   1024  4N  slot table: each slot's bucket offset in the data area, 0 = empty
//   ...   D   data area
//
// A bucket is a 16-bit entry count and the entries, each at an even offset,
// in ascending byte order of their words. An entry with n units holds n, a
// spare byte, the n encoded phone bytes, at offset (n + 3) & ~1 the n encoded
// 16-bit units, and right after them the zero-terminated word. The next entry
// starts at the first even offset after the terminator.
//
// Words are stored case-folded (see foldWord) and hashed with
// h = (h * 256 + byte) mod N over their bytes. Phones and units are stored
// with a key that cycles through the word's bytes from its end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lexaro::engine::phs {

constexpr size_t kHeaderSize = 1024;
constexpr char kMagic[4] = {'P', 'h', 's', '!'};
constexpr uint16_t kVersion = 24;

constexpr size_t kMagicAt = 0;
constexpr size_t kVersionAt = 4;
constexpr size_t kCheckValueAt = 8;
constexpr size_t kSlotCountAt = 12;
constexpr size_t kUnitsPerCharAt = 16;
constexpr size_t kByteOrderAt = 17;
constexpr size_t kDataSizeAt = 20;
constexpr size_t kCheckedFrom = 12;  // first header byte the check value covers

// What a text transcription puts between two words: this phone byte (no
// phone may use it) with this unit.
constexpr uint8_t kPausePhone = 255;
constexpr uint16_t kPauseUnitValue = 0xFFFF;

constexpr uint8_t kLittleEndian = 0;
constexpr uint8_t kBigEndian = 1;

// Slot count of a dictionary object before any file is read.
constexpr uint32_t kDefaultSlotCount = 13513;

// Lookups fold ASCII capitals to small letters and leave every other byte as
// it is (the handheld's narrow-string lower-casing in its "C" locale), so
// dictionaries store their words in small letters.
std::string foldWord(std::string_view word);

// The word's hash, which is also its slot. 32-bit arithmetic, bytes unsigned.
uint32_t hashWord(std::string_view word, uint32_t slotCount);

// Entry layout for n units.
constexpr size_t unitsOffset(size_t n) { return (n + 3) & ~size_t(1); }
constexpr size_t wordOffset(size_t n) { return ((3 * n + 1) & ~size_t(1)) + 2; }
constexpr size_t evenUp(size_t offset) { return (offset + 1) & ~size_t(1); }

// The key of position i of a word's transcription: the word's hash minus its
// byte at L - 1 - (i mod L), so the key cycles when the word is shorter than
// its transcription. Stored value + key = phone (mod 256) or unit (mod 65536);
// the writer stores value - key. The word must not be empty.
inline uint32_t keyOf(std::string_view word, uint32_t hash, size_t i) {
    auto c = static_cast<unsigned char>(word[word.size() - 1 - (i % word.size())]);
    return hash - c;
}

// The check value of a dictionary's parts (see above).
uint32_t checkValue(std::span<const uint8_t> header, std::span<const uint8_t> slots,
                    std::span<const uint8_t> data);

// The same, fed piece by piece: the header's bytes from 12 on, the slot
// table, the data area.
class CheckValueSum {
public:
    CheckValueSum();
    void add(std::span<const uint8_t> bytes);
    uint32_t value() const;

private:
    unsigned long crc_;
};

// Little- and big-endian field access.
inline uint16_t load16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}
inline uint32_t load32(const uint8_t* p, bool bigEndian) {
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
inline void store16(uint8_t* p, uint16_t v, bool bigEndian) {
    if (bigEndian) {
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
    } else {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
}
inline void store32(uint8_t* p, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) p[bigEndian ? 3 - i : i] = uint8_t(v >> (8 * i));
}

}  // namespace lexaro::engine::phs
