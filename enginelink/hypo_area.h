#pragma once
// Typed access to the shared area's words (32-bit little-endian, unaligned)
// for both sides of the protocol.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "enginelink/hypo_protocol.h"

namespace lexaro::enginelink {

class HypoArea {
public:
    HypoArea(uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool valid() const { return data_ != nullptr && size_ >= kTextAreaOffset; }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

    uint32_t word(size_t offset) const {
        uint32_t v = 0;
        if (offset + 4 <= size_) std::memcpy(&v, data_ + offset, 4);
        return le(v);
    }
    void setWord(size_t offset, uint32_t value) {
        value = le(value);
        if (offset + 4 <= size_) std::memcpy(data_ + offset, &value, 4);
    }

    uint32_t command() const { return word(kCommandOffset); }
    void setCommand(uint32_t v) { setWord(kCommandOffset, v); }
    uint32_t mode() const { return word(kModeOffset); }
    void setMode(uint32_t v) { setWord(kModeOffset, v); }

    size_t entryOffset(uint32_t index) const { return kTableOffset + size_t(index) * kEntryBytes; }
    uint32_t entryWord(uint32_t index, size_t field) const { return word(entryOffset(index) + field); }
    void setEntryWord(uint32_t index, size_t field, uint32_t v) { setWord(entryOffset(index) + field, v); }

private:
    static uint32_t le(uint32_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return __builtin_bswap32(v);
#else
        return v;
#endif
    }
    uint8_t* data_;
    size_t size_;
};

// One phrase of a list as the engine reads it.
struct PhraseEntry {
    uint32_t index = 0;  // position in the table
    uint32_t phraseId = 0;
    std::u16string text;
};

struct PhraseList {
    uint32_t mode = HYPO_MODE_DEFAULT;
    std::vector<PhraseEntry> phrases;
};

// Reads the phrase list the owner wrote. The table is the client's word,
// so it is checked rather than trusted: a count above 128, a text offset
// outside the area or a text without its terminator makes the whole list
// read as empty, never a read past the area.
PhraseList readPhraseList(const HypoArea& area);

// In ranked mode the engine first writes each entry's index into the Rank
// of the first entry with the same PhraseId.
void writeInitialRanks(HypoArea& area, const PhraseList& list);

}  // namespace lexaro::enginelink
