// Language files: what the writer stores is what the reader gives back,
// and hostile files are refused whole without reading outside them.
#include <gtest/gtest.h>

#include <functional>

#include "phrasebook/data/binary_io.h"
#include "phrasebook/data/language_file_format.h"
#include "phrasebook/data/language_file_reader.h"
#include "tests/phrasebook/pack_fixture.h"
#include "tests/support/device_fixture.h"

namespace lexaro::test {
namespace {

using namespace phrasebook;
namespace fmt = phrasebook::ldformat;

// All pack files are written below the test device root.
std::filesystem::path folder() { return testDeviceRoot() / "packs"; }

// In samplePack, phrase i of topic 1 has a sound of 10 + i bytes, each byte equal to i + 1. The
// reader must give back offsets that lie within the file and point at exactly those bytes.
TEST(LanguageFile, WrittenPackReadsBackWithTreeTextsAndSoundLocations) {
    auto path = writePack(folder(), "English", samplePack(u"English", u"", true));
    auto read = readLanguageFile(path);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.content.languageName, u"English");
    ASSERT_EQ(read.content.topics.size(), 5u);
    const Topic& essentials = read.content.topics[1];
    EXPECT_EQ(essentials.id, 1);
    EXPECT_EQ(essentials.parentId, 0);
    EXPECT_EQ(essentials.name, u"Essentials");
    ASSERT_EQ(essentials.phrases.size(), 3u);
    EXPECT_EQ(essentials.phrases[1].text, u"Where is it?");
    EXPECT_EQ(essentials.phrases[0].contextTopics[0], 4);
    EXPECT_EQ(essentials.phrases[0].contextTopics[1], -1);

    auto bytes = readBytes(path);
    for (int i = 0; i < 3; ++i) {
        const Phrase& p = essentials.phrases[i];
        ASSERT_EQ(p.soundSize, 10u + i);
        ASSERT_LE(p.soundOffset + p.soundSize, bytes.size());
        for (uint32_t k = 0; k < p.soundSize; ++k) ASSERT_EQ(bytes[p.soundOffset + k], i + 1);
    }
    EXPECT_TRUE(read.content.topics[2].phrases.empty());
    EXPECT_EQ(read.content.topics[4].phrases[0].soundSize, 0u);
}

// The first 8 header bytes must be zero. In each directory entry only bytes 4 to 7 may be
// non-zero, and the hostile cases patch the topic record offset there. Bytes 58, 59, 62 and 63 of
// each topic record must also be zero.
TEST(LanguageFile, UnusedFieldsAreWrittenAsZeros) {
    auto bytes = encodeLanguagePack(samplePack(u"English", u"")).bytes;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (int t = 0; t < 5; ++t) {
        size_t entry = fmt::kHeaderSize + t * fmt::kDirectoryEntrySize;
        for (size_t i : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(bytes[entry + i], 0);
        size_t record = topicRecordOffset(bytes, t);
        for (size_t i : {58, 59, 62, 63}) EXPECT_EQ(bytes[record + i], 0);
    }
}

TEST(LanguageFile, SoundlessFilesAndEdgeCountsAreValid) {
    LanguagePack empty;
    empty.languageName = u"Empty";
    auto path = writePack(folder(), "Empty", empty);
    auto read = readLanguageFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.content.topics.empty());

    // A negative topic count means no topics, as a count of 0 does.
    auto bytes = readBytes(path);
    // The count is read as signed, so 0xFFFFFFFF is -1, and -1 gives an empty pack rather than an
    // error.
    patchLe32(bytes, fmt::kTopicCountOffset, 0xFFFFFFFF);
    writeBytes(path, bytes);
    read = readLanguageFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.content.topics.empty());
}

// 19 units is the longest language name, since 20 is refused. Topic 2's name is then overwritten
// to fill its whole field with no terminator, and the reader still takes kTopicNameBytes / 2
// units.
TEST(LanguageFile, LongestTextsAndFullNameFieldsAreKept) {
    LanguagePack pack = samplePack(u"ChineseTrad19chars_", u"");
    pack.topics[1].phrases[0].text = std::u16string(fmt::kMaxPhraseTextLength, u'x');
    pack.topics[1].name = std::u16string(fmt::kMaxTopicNameLength, u'n');
    auto path = writePack(folder(), "Long", pack);
    auto bytes = readBytes(path);
    // A name that fills its whole field, terminator included, still reads.
    size_t record = topicRecordOffset(bytes, 2);
    // Each 2-byte step writes one code unit, so no zero is left in the field.
    for (size_t i = 0; i < fmt::kTopicNameBytes; i += 2) patchLe16(bytes, record + i, u'e');
    writeBytes(path, bytes);

    auto read = readLanguageFile(path);
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.content.languageName.size(), 19u);
    EXPECT_EQ(read.content.topics[1].phrases[0].text.size(), fmt::kMaxPhraseTextLength);
    EXPECT_EQ(read.content.topics[1].name.size(), fmt::kMaxTopicNameLength);
    EXPECT_EQ(read.content.topics[2].name, std::u16string(fmt::kTopicNameBytes / 2, u'e'));
}

// The writer stores the text with its inner zero, and the reader cuts it there, keeping only "Hi".
TEST(LanguageFile, TextIsKeptUpToItsFirstZero) {
    auto pack = samplePack(u"English", u"");
    pack.topics[1].phrases[2].text = std::u16string(u"Hi") + u'\0' + u"there";
    auto read = readLanguageFile(writePack(folder(), "Zero", pack));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.content.topics[1].phrases[2].text, u"Hi");
}

TEST(LanguageFile, MissingFileCannotBeOpened) {
    auto read = readLanguageFile(folder() / "nothing.ld");
    EXPECT_EQ(read.status, LanguageFileStatus::CannotOpen);
}

// One way to damage a written sample pack, and a piece of text the reported problem must contain.
struct HostileCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* problem;  // part of the reported problem
};

// Test names show the case, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileLanguageFile : public ::testing::TestWithParam<HostileCase> {};

// Every damaged file must read as Invalid, name its reason, and give back no topics at all.
TEST_P(HostileLanguageFile, IsRefusedWholeWithItsReason) {
    const HostileCase& c = GetParam();
    auto path = writePack(folder(), "Hostile", samplePack(u"English", u""));
    auto bytes = readBytes(path);
    c.damage(bytes);
    writeBytes(path, bytes);
    auto read = readLanguageFile(path);
    EXPECT_EQ(read.status, LanguageFileStatus::Invalid);
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    EXPECT_TRUE(read.content.topics.empty());
}

// The last phrase of the file is phrase 1 of topic 4 (no sound).
size_t lastPhrase(const std::vector<uint8_t>& bytes) {
    size_t first = firstPhraseOffset(bytes, 4);
    uint32_t length = readLe32(&bytes[first + fmt::kTextLengthOffset]);
    // Phrase 0 of topic 4 has no sound, so its head plus 2 bytes per text unit reaches the start
    // of phrase 1.
    return first + fmt::kPhraseHeadSize + 2 * length;
}

// Directory entries are 16 bytes each with the record offset at byte 4. For example, 100000 / 16
// entries make the directory itself run past the end, and 40000 exceeds the 32767-topic limit.
const HostileCase kHostile[] = {
    {"ShorterThanHeader", [](auto& b) { b.resize(30); }, "shorter than its"},
    {"DirectoryPastEnd", [](auto& b) { patchLe32(b, fmt::kTopicCountOffset, 100000 / 16); }, "directory"},
    {"TooManyTopics", [](auto& b) { patchLe32(b, fmt::kTopicCountOffset, 40000); }, "exceeds 32767"},
    {"RecordOutsideFile",
     [](auto& b) { patchLe32(b, fmt::kHeaderSize + 2 * 16 + 4, static_cast<uint32_t>(b.size()) + 10); },
     "topic 2: its record"},
    {"RecordCutByEnd",
     [](auto& b) { patchLe32(b, fmt::kHeaderSize + 3 * 16 + 4, static_cast<uint32_t>(b.size()) - 10); },
     "topic 3: its record"},
    {"OffsetNearFourGigabytes", [](auto& b) { patchLe32(b, fmt::kHeaderSize + 4, 0xFFFFFFF0); }, "topic 0"},
    {"TopicIdNotItsPosition", [](auto& b) { patchLe16(b, topicRecordOffset(b, 1) + fmt::kTopicIdOffset, 3); },
     "carries the id 3"},
    {"NegativePhraseCount",
     [](auto& b) { patchLe32(b, topicRecordOffset(b, 1) + fmt::kPhraseCountOffset, 0xFFFFFFFF); }, "phrase count -1"},
    {"PhraseCountPastEnd", [](auto& b) { patchLe32(b, topicRecordOffset(b, 4) + fmt::kPhraseCountOffset, 30000); },
     "topic 4, phrase 2"},
    {"TextOf2048Units",
     [](auto& b) { patchLe32(b, firstPhraseOffset(b, 1) + fmt::kTextLengthOffset, 2048); }, "2048 code units"},
    {"HugeTextLength",
     [](auto& b) { patchLe32(b, firstPhraseOffset(b, 1) + fmt::kTextLengthOffset, 0x80000000); }, "code units"},
    {"TextPastEnd", [](auto& b) { patchLe32(b, lastPhrase(b) + fmt::kTextLengthOffset, 2000); }, "text runs past"},
    {"SoundPastEnd", [](auto& b) { patchLe32(b, lastPhrase(b) + fmt::kSoundSizeOffset, 64); }, "sound of 64 bytes"},
    {"HugeSound", [](auto& b) { patchLe32(b, firstPhraseOffset(b, 1) + fmt::kSoundSizeOffset, 0xFFFFFFFF); },
     "runs past the end"},
    {"TruncatedMidPhrase", [](auto& b) { b.resize(lastPhrase(b) + 5); }, "its head"},
};

// Test names come from the case names, not from the damage functions.
INSTANTIATE_TEST_SUITE_P(Cases, HostileLanguageFile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// A 20-unit language name, a 26-unit topic name or a 2048-unit text must be refused. The encoder
// then returns no bytes, and writeLanguagePack reports a problem and creates no file.
TEST(LanguageFileWriter, RefusesWhatTheDeviceCouldNotReadBack) {
    struct Case {
        const char* name;
        std::function<void(LanguagePack&)> change;
    };
    const Case cases[] = {
        {"language name of 20", [](LanguagePack& p) { p.languageName = std::u16string(20, u'a'); }},
        {"topic name of 26", [](LanguagePack& p) { p.topics[1].name = std::u16string(26, u'a'); }},
        {"text of 2048", [](LanguagePack& p) { p.topics[1].phrases[0].text = std::u16string(2048, u'a'); }},
    };
    for (const Case& c : cases) {
        LanguagePack pack = samplePack(u"English", u"");
        c.change(pack);
        auto encoded = encodeLanguagePack(pack);
        EXPECT_FALSE(encoded.ok()) << c.name;
        EXPECT_TRUE(encoded.bytes.empty()) << c.name;
        auto path = folder() / "Refused.ld";
        EXPECT_FALSE(writeLanguagePack(path, pack).empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
}

}  // namespace
}  // namespace lexaro::test
