// The dictionary format as its definition gives it: hash, case folding, the
// cycling decoding key and the check value, checked against a file laid out
// by hand rather than by the writer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "engine/dictionary/phs_dictionary.h"
#include "engine/dictionary/phs_format.h"
#include "platform/message_box.h"
#include "tests/dictionary/phs_fixtures.h"

namespace lexaro::test {
namespace {

using namespace engine;

TEST(PhsFormat, HashIsTheWordAsABase256NumberModuloN) {
    struct Case {
        std::string word;
        uint32_t slots;
        uint32_t hash;
    } cases[] = {
        {"ox", 7, 4},
        {"hello", 13513, 12536},
        {"\xe9t\xe9", 13513, 3101},           // bytes above 127 count as unsigned
        {"abcdefgh", 20000003, 13833518},     // h * 256 wraps in 32 bits
        {"", 13513, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(phs::hashWord(c.word, c.slots), c.hash) << c.word;
}

TEST(PhsFormat, FoldingLowersAsciiCapitalsOnly) {
    EXPECT_EQ(phs::foldWord("Hello WORLD's"), "hello world's");
    EXPECT_EQ(phs::foldWord("\x90\xc9t\xc9"), "\x90\xc9t\xc9");  // other bytes stay
}

// One entry, laid out and encoded by the format's own formulas.
std::vector<uint8_t> handMadeDictionary(const std::string& word, const std::vector<uint8_t>& phones,
                                        const std::vector<uint16_t>& units, uint32_t slots) {
    uint32_t h = 0;
    for (unsigned char b : word) h = (h * 256 + b) % slots;
    size_t n = phones.size(), L = word.size();

    std::vector<uint8_t> data(4, 0);  // two spare bytes, then the bucket's count
    writeU16(data, 2, 1);
    size_t entry = data.size();
    size_t unitsAt = entry + ((n + 3) / 2) * 2;
    size_t wordAt = entry + ((3 * n + 1) / 2) * 2 + 2;
    data.resize(wordAt + L + 1 + ((wordAt + L + 1) % 2), 0);
    data[entry] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(word[L - 1 - (i % L)]);
        data[entry + 2 + i] = uint8_t(phones[i] - h + c);
        writeU16(data, unitsAt + 2 * i, uint16_t(units[i] - h + c));
    }
    std::memcpy(&data[wordAt], word.data(), L);

    std::vector<uint8_t> image(1024 + 4 * slots, 0);
    std::memcpy(image.data(), "Phs!", 4);
    writeU16(image, 4, 24);
    writeU32(image, 12, slots);
    image[16] = uint8_t((n + L - 1) / L);
    writeU32(image, 20, uint32_t(data.size()));
    writeU32(image, 1024 + 4 * h, 2);
    image.insert(image.end(), data.begin(), data.end());
    refreshCheckValue(image);
    return image;
}

TEST(PhsFormat, ReadsAHandMadeFileAndTheKeyCyclesOverAShortWord) {
    platform::ScriptedMessageBoxes boxes;
    // Five units on a two-letter word: the key runs x, o, x, o, x. Values
    // near the ends of their ranges catch a key applied with the wrong sign
    // or width.
    std::vector<uint8_t> phones{0, 254, 7, 128, 38};
    std::vector<uint16_t> units{0, 1023, 79, 65535, 300};
    auto path = writeTestFile("hand.phs", handMadeDictionary("ox", phones, units, 7));

    auto dict = PhsLoad(path);
    ASSERT_TRUE(dict);
    auto t = PhsTranscribeWord(dict.get(), "OX", true);
    ASSERT_TRUE(t);
    EXPECT_EQ(std::vector<uint8_t>(t->phones().begin(), t->phones().end()), phones);
    EXPECT_EQ(std::vector<uint16_t>(t->units().begin(), t->units().end()), units);
    EXPECT_EQ(t->word(), "OX");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(PhsFormat, CheckValueIsTheComplementOfTheUsualCrc) {
    auto image = sampleImage();
    uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), image.data() + 12, image.size() - 12);
    EXPECT_EQ(readU32(image, 8), ~uint32_t(crc));
}

TEST(PhsFormat, TranscriptionBufferPlacesUnitsAtTheNextEvenByte) {
    for (size_t n : {0u, 1u, 2u, 3u, 8u, 255u}) {
        PhsTranscription t(n);
        auto* phones = reinterpret_cast<const uint8_t*>(t.phones().data());
        auto* units = reinterpret_cast<const uint8_t*>(t.units().data());
        EXPECT_EQ(size_t(units - phones), (n + 1) / 2 * 2) << n;
        EXPECT_EQ(t.units().size(), n);
    }
}

}  // namespace
}  // namespace lexaro::test
