/*
 * Turns a list of words with their phones and units into the bytes of a dictionary file, then
 * writes those bytes out. buildPhsImage checks each entry, folds its word and hashes it into a
 * bucket, then lays the buckets out in slot order in the data area. Each phone and unit is stored
 * minus its key. The header is filled last, because its check value covers the slot table and the
 * data area. writePhsFile only hands the finished image to platform::writeFileAtomically.
 */
#include "engine/dictionary/phs_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/dictionary/phs_format.h"
#include "platform/whole_file.h"

namespace lexaro::engine {

namespace {

// Trial division up to the square root; the product is taken in 64 bits so d * d cannot wrap for n
// near 2^32.
bool isPrime(uint32_t n) {
    if (n < 2) return false;
    for (uint32_t d = 2; uint64_t(d) * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// For example, 10 gives 11, the first prime tested.
uint32_t firstPrimeFrom(uint32_t n) {
    while (!isPrime(n)) ++n;
    return n;
}

// The pointer refers into the caller's `entries`, which must stay alive while the buckets are
// used.
struct Folded {
    std::string word;
    const PhsWordEntry* entry;
};

// memcmp order: the order readers walk a bucket in.
bool byteLess(const std::string& a, const std::string& b) {
    // Bytes compare as unsigned, and on a shared prefix the shorter word sorts first, so "ab"
    // comes before "abc".
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return c != 0 ? c < 0 : a.size() < b.size();
}

}  // namespace

std::optional<std::vector<uint8_t>> buildPhsImage(const std::vector<PhsWordEntry>& entries,
                                                  const PhsWriteOptions& options, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // The hash multiplies by 256 in 32 bits; keeping N below 2^24 keeps it exact.
    constexpr uint32_t kMaxSlots = 1u << 24;
    if (entries.size() >= kMaxSlots) return fail("too many words");
    uint32_t slotCount = options.slotCount != 0 ? options.slotCount
                                                : firstPrimeFrom(std::max<uint32_t>(2, uint32_t(entries.size())));
    if (slotCount >= kMaxSlots) return fail("too many hash slots");

    std::vector<std::vector<Folded>> buckets(slotCount);
    unsigned unitsPerChar = 0;
    for (const PhsWordEntry& e : entries) {
        if (e.word.empty()) return fail("empty word");
        if (e.word.find('\0') != std::string::npos) return fail("word contains a zero byte");
        if (e.phones.size() != e.units.size()) return fail("word '" + e.word + "': phones and units differ in number");
        if (e.units.size() > 255) return fail("word '" + e.word + "': more than 255 units");
        std::string folded = phs::foldWord(e.word);
        // Rounds up units per byte of the word; 5 units for a 2-byte word give (5 + 1) / 2 = 3.
        // The division is safe because empty words were rejected above.
        unsigned perChar = unsigned((e.units.size() + folded.size() - 1) / folded.size());
        unitsPerChar = std::max(unitsPerChar, perChar);
        // The bucket is chosen by the hash of the folded word, the same value readers compute
        // after folding their lookup word.
        buckets[phs::hashWord(folded, slotCount)].push_back({std::move(folded), &e});
    }
    if (unitsPerChar > 255) return fail("too many units per character");

    std::vector<uint8_t> slots(size_t(slotCount) * 4, 0);
    // Offset 0 means an empty slot, so the data area starts with two spare bytes.
    std::vector<uint8_t> data(2, 0);
    // Buckets are laid out in slot order; an empty slot keeps offset 0 in the zeroed table.
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        auto& bucket = buckets[slot];
        if (bucket.empty()) continue;
        // The bucket's entry count is stored in 16 bits.
        if (bucket.size() > std::numeric_limits<uint16_t>::max()) return fail("too many words in one hash slot");
        std::sort(bucket.begin(), bucket.end(), [](const Folded& a, const Folded& b) { return byteLess(a.word, b.word); });
        // Sorting puts equal folded words next to each other, so words that differ only in
        // capitals are caught here.
        for (size_t i = 1; i < bucket.size(); ++i)
            if (bucket[i].word == bucket[i - 1].word) return fail("word '" + bucket[i].word + "' appears twice");

        // Starts at 2 and grows only by the 2-byte count and by entries rounded to even sizes, so
        // every bucket and entry offset is even.
        uint32_t offset = uint32_t(data.size());
        phs::store32(&slots[size_t(slot) * 4], offset, options.bigEndian);
        data.resize(data.size() + 2);
        phs::store16(&data[offset], uint16_t(bucket.size()), options.bigEndian);
        for (const Folded& f : bucket) {
            const PhsWordEntry& e = *f.entry;
            size_t n = e.units.size();
            size_t at = data.size();
            // Zero-filling supplies the spare byte, the terminator and the padding. For 3 units
            // and "cat": phones at 2..4, units at 6..11, word at 12, terminator at 15, entry size
            // 16.
            data.resize(phs::evenUp(at + phs::wordOffset(n) + f.word.size() + 1), 0);
            // This equals `slot`; the key is derived from it and from the word's bytes.
            uint32_t hash = phs::hashWord(f.word, slotCount);
            data[at] = uint8_t(n);
            for (size_t i = 0; i < n; ++i) {
                uint32_t key = phs::keyOf(f.word, hash, i);
                // The stored value is the value minus the key, cut to 8 or 16 bits; a reader adds
                // the key back.
                data[at + 2 + i] = uint8_t(e.phones[i] - key);
                phs::store16(&data[at + phs::unitsOffset(n) + 2 * i], uint16_t(e.units[i] - key), options.bigEndian);
            }
            std::memcpy(&data[at + phs::wordOffset(n)], f.word.data(), f.word.size());
        }
        // Checked after every bucket, while the size is still a size_t.
        if (data.size() > std::numeric_limits<uint32_t>::max()) return fail("the data area is too large");
    }

    // Header fields are always little-endian; only the slot table and the data area follow
    // options.bigEndian.
    std::vector<uint8_t> image(phs::kHeaderSize, 0);
    std::memcpy(&image[phs::kMagicAt], phs::kMagic, 4);
    phs::store16(&image[phs::kVersionAt], phs::kVersion, false);
    phs::store32(&image[phs::kSlotCountAt], slotCount, false);
    image[phs::kUnitsPerCharAt] = uint8_t(unitsPerChar);
    image[phs::kByteOrderAt] = options.bigEndian ? phs::kBigEndian : phs::kLittleEndian;
    phs::store32(&image[phs::kDataSizeAt], uint32_t(data.size()), false);
    // Every other header field must be set first, because the check value covers header bytes 12
    // to 1023.
    phs::store32(&image[phs::kCheckValueAt], phs::checkValue(image, slots, data), false);
    // The result is the 1024-byte header, then the slot table, then the data area.
    image.insert(image.end(), slots.begin(), slots.end());
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

bool writePhsFile(const std::filesystem::path& path, const std::vector<uint8_t>& image, std::string* error) {
    if (platform::writeFileAtomically(path, image.data(), image.size())) return true;
    if (error) *error = path.string() + ": cannot write the file";
    return false;
}

}  // namespace lexaro::engine
