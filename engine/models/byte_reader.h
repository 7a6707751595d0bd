#pragma once
// Bounds-checked little-endian reads from a file image. A read past the end
// or past a section's limit sets the failed flag and yields 0, so that
// parsers check once at the end of a step instead of after every field.

#include <cstdint>
#include <cstring>
#include <span>

namespace lexaro::engine {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }
    size_t position() const { return position_; }
    size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }

    // Moves to an absolute position; past the end fails.
    void seek(size_t position) {
        if (position > bytes_.size()) failed_ = true;
        else position_ = position;
    }
    void skip(size_t count) { take(count); }

    // True when `count` items of `size` bytes are still there (no overflow).
    bool has(uint64_t count, uint64_t size) const {
        if (failed_) return false;
        if (size != 0 && count > UINT64_MAX / size) return false;
        return count * size <= bytes_.size() - position_;
    }

    uint8_t u8() {
        const uint8_t* p = take(1);
        return p ? p[0] : 0;
    }
    uint16_t u16() {
        const uint8_t* p = take(2);
        return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        return p ? static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24)
                 : 0;
    }
    float f32() {
        uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // True when the next bytes equal `tag` (which are then consumed).
    bool expect(const char (&tag)[5]) {
        const uint8_t* p = take(4);
        return p && std::memcmp(p, tag, 4) == 0;
    }

private:
    const uint8_t* take(size_t count) {
        if (failed_ || count > bytes_.size() - position_) {
            failed_ = true;
            return nullptr;
        }
        const uint8_t* p = bytes_.data() + position_;
        position_ += count;
        return p;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace lexaro::engine
