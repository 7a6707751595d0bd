/*
 * Reads, encodes and writes the CZJ layout, all little-endian: a version word, a character count,
 * that many UTF-16 characters, one more signed position than characters, and a glyph height.
 * readCzjFile checks the version and a nonzero count, and makes sure the whole body fits in the
 * file before decoding. writeCzjFile writes the encoding atomically and refuses content that fails
 * encodeCzj's checks.
 */
#include "phrasebook/data/czj_file.h"

#include "phrasebook/data/binary_io.h"

namespace lexaro::phrasebook {

std::optional<CzjContent> readCzjFile(const std::filesystem::path& path) {
    BoundedFile file;
    if (!file.open(path)) return std::nullopt;
    uint8_t head[8];
    if (!file.readAt(0, head, sizeof head)) return std::nullopt;
    CzjContent font;
    font.version = readLe32(head);
    uint32_t count = readLe32(head + 4);
    if (font.version != kCzjVersion || count == 0) return std::nullopt;
    // 2 bytes per character, 4 per position, one more position and H.
    uint64_t need = 8 + 6ull * count + 8;
    // A count of 10 needs 8 + 60 + 8 = 76 bytes. 6ull keeps the product in 64 bits for any 32-bit
    // count.
    if (!file.contains(0, need)) return std::nullopt;

    std::vector<uint8_t> body(need - 8);
    if (!file.readAt(8, body.data(), body.size())) return std::nullopt;
    font.characters.resize(count);
    for (uint32_t k = 0; k < count; ++k) font.characters[k] = static_cast<char16_t>(readLe16(&body[2 * k]));
    const uint8_t* pos = body.data() + 2ull * count;
    font.positions.resize(count + 1);
    for (uint32_t k = 0; k <= count; ++k) font.positions[k] = readLeI32(pos + 4ull * k);
    font.glyphHeight = readLeI32(pos + 4ull * (count + 1));
    return font;
}

std::vector<uint8_t> encodeCzj(const CzjContent& content) {
    // There must be exactly one more position than characters; otherwise the result is an empty
    // vector, which writeCzjFile treats as failure.
    if (content.characters.empty() || content.positions.size() != content.characters.size() + 1) return {};
    ByteWriter out;
    out.u32(content.version);
    out.u32(static_cast<uint32_t>(content.characters.size()));
    for (char16_t c : content.characters) out.u16(c);
    for (int32_t x : content.positions) out.i32(x);
    out.i32(content.glyphHeight);
    return std::move(out.bytes());
}

bool writeCzjFile(const std::filesystem::path& path, const CzjContent& content) {
    auto bytes = encodeCzj(content);
    return !bytes.empty() && writeFileAtomically(path, bytes);
}

}  // namespace lexaro::phrasebook
