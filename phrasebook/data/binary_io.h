#pragma once
// Little-endian fields of the phrasebook's binary files, and a file reader
// that refuses every read outside the file instead of trusting offsets and
// counts stored in it.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace lexaro::phrasebook {

inline uint16_t readLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int16_t readLeI16(const uint8_t* p) { return static_cast<int16_t>(readLe16(p)); }
inline int32_t readLeI32(const uint8_t* p) { return static_cast<int32_t>(readLe32(p)); }

inline void writeLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends little-endian fields to a growing byte buffer.
class ByteWriter {
public:
    void u16(uint16_t v) {
        uint8_t b[2];
        writeLe16(b, v);
        bytes_.insert(bytes_.end(), b, b + 2);
    }
    void u32(uint32_t v) {
        uint8_t b[4];
        writeLe32(b, v);
        bytes_.insert(bytes_.end(), b, b + 4);
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void raw(const uint8_t* data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }
    void raw(const std::vector<uint8_t>& data) { raw(data.data(), data.size()); }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // A UTF-16 text in a fixed field of `fieldBytes`, zero-padded; the text
    // must leave room for its terminator (callers check the length).
    void fixedText(std::u16string_view text, size_t fieldBytes) {
        size_t start = bytes_.size();
        for (char16_t c : text) u16(c);
        bytes_.resize(start + fieldBytes, 0);
    }
    size_t size() const { return bytes_.size(); }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads whole fields at absolute offsets. Every read that would touch a
// byte beyond the end of the file fails, so corrupt offsets and counts
// can never make a caller read memory it does not own.
class BoundedFile {
public:
    BoundedFile() = default;
    ~BoundedFile() { close(); }
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    uint64_t size() const { return size_; }
    // True when [offset, offset + count) lies inside the file.
    bool contains(uint64_t offset, uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    bool readAt(uint64_t offset, void* out, size_t count);

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace lexaro::phrasebook

namespace lexaro::phrasebook {

// platform::writeFileAtomically for a byte vector: the whole file goes
// under a temporary name beside it and is renamed into place, so a reader
// never sees a half-written file and a failed write leaves the old file.
bool writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace lexaro::phrasebook
