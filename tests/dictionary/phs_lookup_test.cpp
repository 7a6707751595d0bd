// Looking words up, decoding their transcriptions, texts of several words
// and the two byte orders.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/dictionary/phs_dictionary.h"
#include "platform/message_box.h"
#include "tests/dictionary/phs_fixtures.h"

namespace lexaro::test {
namespace {

using namespace engine;

std::vector<uint16_t> unitsOf(const PhsTranscription& t) { return {t.units().begin(), t.units().end()}; }
std::vector<uint8_t> phonesOf(const PhsTranscription& t) { return {t.phones().begin(), t.phones().end()}; }
std::vector<uint8_t> bytesOf(std::span<const uint8_t> part) { return {part.begin(), part.end()}; }
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PhsDictionaryPtr loadImage(const std::vector<uint8_t>& image, const std::string& name = "dict.phs") {
    std::u16string error;
    auto dict = PhsLoadSilently(writeTestFile(name, image), &error);
    EXPECT_TRUE(dict) << std::string(error.begin(), error.end());
    return dict;
}

// Every sample word decodes to what was written, whatever the slot count
// (1 puts every word into one bucket, so the walk passes smaller words and
// stops at larger ones).
TEST(PhsLookup, EveryWordDecodesToItsTranscription) {
    for (uint32_t slots : {0u, 1u, 2u, 13513u}) {
        auto dict = loadImage(sampleImage(false, slots));
        ASSERT_TRUE(dict);
        for (const PhsWordEntry& e : sampleWords()) {
            auto t = PhsTranscribeWord(dict.get(), e.word, false);
            ASSERT_TRUE(t) << e.word << " with " << slots << " slots";
            EXPECT_EQ(phonesOf(*t), e.phones) << e.word;
            EXPECT_EQ(unitsOf(*t), e.units) << e.word;
            EXPECT_FALSE(t->word());
        }
        for (const char* absent : {"", "b", "hellp", "hello!", "zzz", "aa", "oxo"})
            EXPECT_EQ(PhsFind(dict.get(), absent), nullptr) << absent << " with " << slots << " slots";
    }
}

TEST(PhsLookup, FoldsCapitalsAndKeepsTheCallersSpelling) {
    auto dict = loadImage(sampleImage());
    auto t = PhsTranscribeWord(dict.get(), "HeLLo", true);
    ASSERT_TRUE(t);
    EXPECT_EQ(unitsOf(*t), (std::vector<uint16_t>{25, 12, 30, 34}));
    EXPECT_EQ(t->word(), "HeLLo");
    EXPECT_EQ(PhsFind(dict.get(), "DON'T"), PhsFind(dict.get(), "don't"));
}

TEST(PhsLookup, ReportsAMissingWord) {
    platform::ScriptedMessageBoxes boxes;
    auto dict = loadImage(sampleImage());
    EXPECT_FALSE(PhsTranscribeWord(dict.get(), "Bonjour", false));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "cannot find transcription for word 'Bonjour'");
    EXPECT_EQ(boxes.caption(0), "VeZir");
    // The word is 8-bit OEM text (code page 437 here): 0x82 is e acute.
    EXPECT_FALSE(PhsTranscribeWord(dict.get(), "caf\x82", false));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.text(1), "cannot find transcription for word 'caf\xc3\xa9'");
}

// Offset 0 of the data area holds a complete bucket with the word, but the
// word's slot is empty: a reader that took offset 0 for a bucket would
// find it.
TEST(PhsLookup, AnEmptySlotIsAbsentWithoutReadingTheDataArea) {
    auto image = sampleImage(false, 1);
    size_t data = dataAreaAt(image);
    uint32_t bucket = readU32(image, 1024);
    ASSERT_EQ(bucket, 2u);
    // Move the bucket two bytes down to offset 0 and empty the only slot.
    image.erase(image.begin() + long(data), image.begin() + long(data) + 2);
    image.insert(image.end(), {0, 0});
    writeU32(image, 1024, 0);
    refreshCheckValue(image);
    auto dict = loadImage(image);
    ASSERT_TRUE(dict);
    EXPECT_EQ(PhsFind(dict.get(), "a"), nullptr);
    EXPECT_EQ(PhsFind(dict.get(), "hello"), nullptr);
}

TEST(PhsLookup, BigEndianFileReadsLikeItsLittleEndianTwin) {
    auto little = loadImage(sampleImage(false), "le.phs");
    auto big = loadImage(sampleImage(true), "be.phs");
    ASSERT_TRUE(little && big);
    EXPECT_NE(sampleImage(false), sampleImage(true));
    for (const PhsWordEntry& e : sampleWords()) {
        auto a = PhsTranscribeWord(little.get(), e.word, false);
        auto b = PhsTranscribeWord(big.get(), e.word, false);
        ASSERT_TRUE(a && b) << e.word;
        EXPECT_EQ(phonesOf(*a), phonesOf(*b)) << e.word;
        EXPECT_EQ(unitsOf(*a), unitsOf(*b)) << e.word;
    }
    EXPECT_EQ(big->storedCheckValue(), 0u);
    EXPECT_NE(little->storedCheckValue(), 0u);
    EXPECT_EQ(big->header[17], 0);
    EXPECT_EQ(bytesOf(big->slots), bytesOf(little->slots));
    EXPECT_EQ(bytesOf(big->data), bytesOf(little->data));
}

TEST(PhsLookup, ConvertingByteOrderThereAndBackRestoresTheData) {
    auto dict = loadImage(sampleImage());
    const auto slots = bytesOf(dict->slots);
    const auto data = bytesOf(dict->data);

    EXPECT_FALSE(PhsConvertByteOrder(dict.get(), 1, 0));  // it is little-endian
    EXPECT_FALSE(PhsConvertByteOrder(dict.get(), 0, 0));
    EXPECT_FALSE(PhsConvertByteOrder(dict.get(), 0, 2));
    EXPECT_EQ(bytesOf(dict->data), data);

    ASSERT_TRUE(PhsConvertByteOrder(dict.get(), 0, 1));
    EXPECT_NE(bytesOf(dict->data), data);
    EXPECT_EQ(dict->storedCheckValue(), 0u);
    EXPECT_EQ(dict->header[17], 1);
    // The big-endian image is the one the writer produces.
    auto bigImage = sampleImage(true);
    EXPECT_TRUE(std::equal(dict->data.begin(), dict->data.end(), bigImage.begin() + long(dataAreaAt(bigImage))));
    // Lookups follow the order the dictionary is in.
    auto t = PhsTranscribeWord(dict.get(), "ox", false);
    ASSERT_TRUE(t);
    EXPECT_EQ(unitsOf(*t), (std::vector<uint16_t>{13, 29, 38, 512, 1023}));

    ASSERT_TRUE(PhsConvertByteOrder(dict.get(), 1, 0));
    EXPECT_EQ(bytesOf(dict->slots), slots);
    EXPECT_EQ(bytesOf(dict->data), data);
    // The file itself never changes.
    EXPECT_EQ(readFile(dict->path), sampleImage());
}

TEST(PhsLookup, TextTranscriptionJoinsWordsWithOptionalPauses) {
    platform::ScriptedMessageBoxes boxes;
    auto dict = loadImage(sampleImage());
    auto plain = PhsTranscribeText(dict.get(), "  Hello,world(tea)", true, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(unitsOf(*plain), (std::vector<uint16_t>{25, 12, 30, 34, 45, 21, 30, 18, 40, 27}));
    EXPECT_EQ(plain->word(), "  Hello,world(tea)");

    auto paused = PhsTranscribeText(dict.get(), "a+tea/ox", false, true);
    ASSERT_TRUE(paused);
    EXPECT_EQ(unitsOf(*paused), (std::vector<uint16_t>{12, 0xFFFF, 40, 27, 0xFFFF, 13, 29, 38, 512, 1023}));
    EXPECT_EQ(phonesOf(*paused)[1], 255);
    EXPECT_EQ(phonesOf(*paused)[4], 255);

    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(PhsTranscribeText(dict.get(), "hello there world", false, true));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.text(0), "cannot find transcription for word 'there'");

    auto empty = PhsTranscribeText(dict.get(), " ?! ", false, true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0u);
}

}  // namespace
}  // namespace lexaro::test
