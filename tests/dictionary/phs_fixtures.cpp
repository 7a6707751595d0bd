/*
 * Builds sample dictionaries with the writer, saves bytes under the test's device root, and offers
 * little-endian field access so a test can damage an image, re-sign it with refreshCheckValue and
 * then load it. The offset helpers assume a 1024-byte header, followed by four bytes for each
 * slot.
 */
#include "tests/dictionary/phs_fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "tests/support/device_fixture.h"

namespace lexaro::test {

engine::UnitInventory shippedUnits() {
    std::string error;
    auto inv = engine::UnitInventory::load(binDir() / "units.txt", &error);
    EXPECT_TRUE(inv) << error;
    return *inv;
}

std::vector<engine::PhsWordEntry> sampleWords() {
    return {
        {"hello", {15, 2, 20, 24}, {25, 12, 30, 34}},
        {"world", {35, 11, 20, 8}, {45, 21, 30, 18}},
        {"ox", {3, 19, 28, 2, 22}, {13, 29, 38, 512, 1023}},
        {"a", {2}, {12}},
        {"don't", {8, 24, 22, 30}, {18, 34, 32, 40}},
        {"tea", {30, 17}, {40, 27}},
        {"zebra", {37, 17, 6, 27, 2}, {47, 27, 16, 37, 12}},
    };
}

// This throws instead of asserting, because gtest's fatal assertions cannot return a value.
std::vector<uint8_t> sampleImage(bool bigEndian, uint32_t slotCount) {
    std::string error;
    auto image = engine::buildPhsImage(sampleWords(), {slotCount, bigEndian}, &error);
    if (!image) throw std::runtime_error(error);
    return *image;
}

std::filesystem::path writeTestFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::path path = testDeviceRoot() / name;
    // Truncating makes sure a shorter image fully replaces an earlier file of the same name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// For example, the bytes 01 02 00 00 give 0x0201, which is 513.
uint32_t readU32(const std::vector<uint8_t>& image, size_t offset) {
    return uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 | uint32_t(image[offset + 2]) << 16 |
           uint32_t(image[offset + 3]) << 24;
}

void writeU32(std::vector<uint8_t>& image, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = uint8_t(value >> (8 * i));
}

void writeU16(std::vector<uint8_t>& image, size_t offset, uint16_t value) {
    image[offset] = uint8_t(value);
    image[offset + 1] = uint8_t(value >> 8);
}

void refreshCheckValue(std::vector<uint8_t>& image) {
    // The usual CRC-32 of everything from byte 12 on, complemented.
    uLong crc = crc32_z(0L, Z_NULL, 0);
    // Bytes 0 to 11 lie outside the check, including the check value stored at offset 8.
    crc = crc32_z(crc, image.data() + 12, image.size() - 12);
    writeU32(image, 8, ~uint32_t(crc));
}

size_t slotTableAt() { return 1024; }

// The slot count is at offset 12, so 7 slots put the data area at 1024 + 28 = 1052.
size_t dataAreaAt(const std::vector<uint8_t>& image) { return 1024 + size_t(readU32(image, 12)) * 4; }

}  // namespace lexaro::test
