/*
 * Serialises a GreyImage as an uncompressed 24-bit BMP: a 14-byte file header and a 40-byte info
 * header, then the rows bottom-up, each grey value repeated as blue, green and red. writeBmpFile
 * encodes into memory and passes the bytes to an atomic file write.
 */
#include "tools/czjfont/bmp_file.h"

#include "phrasebook/data/binary_io.h"

namespace lexaro::czjfont {

std::vector<uint8_t> encodeBmp(const GreyImage& image) {
    // Each row is padded to a multiple of 4 bytes; e.g. width 5 gives 15 bytes, rounded up to 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
    const uint32_t headerBytes = 14 + 40;
    phrasebook::ByteWriter out;
    out.raw(reinterpret_cast<const uint8_t*>("BM"), 2);
    out.u32(headerBytes + pixelBytes);
    out.u32(0);
    out.u32(headerBytes);
    out.u32(40);
    out.i32(image.width);
    out.i32(image.height);  // positive: rows stored bottom-up
    out.u16(1);
    out.u16(24);
    out.u32(0);  // no compression
    out.u32(pixelBytes);
    out.i32(2835);  // 72 dpi
    out.i32(2835);
    out.u32(0);
    out.u32(0);
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            uint8_t v = image.pixels[static_cast<size_t>(y) * image.width + x];
            uint8_t bgr[3] = {v, v, v};
            out.raw(bgr, 3);
        }
        // Fills the rest of this row up to rowBytes with zero bytes.
        out.zeros(rowBytes - (out.size() - start));
    }
    return std::move(out.bytes());
}

bool writeBmpFile(const std::filesystem::path& path, const GreyImage& image) {
    return phrasebook::writeFileAtomically(path, encodeBmp(image));
}

}  // namespace lexaro::czjfont
