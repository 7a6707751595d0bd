/*
 * Builds the small sample pack the phrasebook tests load, writes it as a .ld file, and gives byte
 * helpers so a test can read a written pack, change single fields and write it back. The offset
 * helpers find a topic's record through its directory entry, which follows the header, using the
 * ldformat sizes and field offsets. Patches then land on real fields of the encoded pack rather
 * than on guessed positions.
 */
#include "tests/phrasebook/pack_fixture.h"

#include <fstream>
#include <iterator>

#include "phrasebook/data/binary_io.h"
#include "phrasebook/data/language_file_format.h"

namespace lexaro::test {

using namespace phrasebook;

LanguagePack samplePack(const std::u16string& languageName, const std::u16string& prefix, bool english) {
    LanguagePack pack;
    pack.languageName = languageName;
    // Appends one topic. Each phrase text is prefix, topic name, a space and the single character
    // '0' + i, so i must stay below 10 to remain a digit. With sound, phrase i gets 10 + i bytes
    // of value i + 1: phrase 2 gets 12 bytes, each 3.
    auto topic = [&](const std::u16string& name, int16_t parent, int phrases, bool withSound) {
        PackTopic t;
        t.name = name;
        t.parentId = parent;
        for (int i = 0; i < phrases; ++i) {
            PackPhrase p;
            p.text = prefix + name + u" " + static_cast<char16_t>(u'0' + i);
            if (withSound) p.sound.assign(10 + i, static_cast<uint8_t>(i + 1));
            t.phrases.push_back(p);
        }
        pack.topics.push_back(t);
    };
    topic(u"Basics", -1, 0, false);
    topic(u"Essentials", 0, 3, true);
    topic(u"Empty", 0, 0, false);
    topic(u"Travel", -1, 0, false);
    // Parent 3 is "Travel", because topic ids are the positions in pack.topics in the order the
    // topics are pushed.
    topic(u"Train", 3, 2, false);
    if (english) pack.topics[1].phrases[1].text = u"Where is it?";
    // Only this phrase is given a context topic (4, "Train"), so it alone reports context topics
    // in the tests.
    pack.topics[1].phrases[0].contextTopics[0] = 4;
    return pack;
}

std::filesystem::path writePack(const std::filesystem::path& folder, const std::string& name,
                                const LanguagePack& pack) {
    std::filesystem::create_directories(folder);
    auto path = folder / (name + ".ld");
    auto problem = writeLanguagePack(path, pack);
    // A failed write throws, which fails the test that asked for the pack.
    if (!problem.empty()) throw std::runtime_error(problem);
    return path;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Calling at() on the last of the four bytes throws unless the whole field lies inside the vector;
// the pointer is then moved back to the field's first byte for the write. The 16-bit version does
// the same with two bytes.
void patchLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) { writeLe32(&bytes.at(offset + 3) - 3, value); }
void patchLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) { writeLe16(&bytes.at(offset + 1) - 1, value); }

// Topic directory entries follow the header at a fixed size each; this reads the record-offset
// field of entry `topic`.
uint32_t topicRecordOffset(const std::vector<uint8_t>& bytes, int topic) {
    return readLe32(&bytes.at(ldformat::kHeaderSize + topic * ldformat::kDirectoryEntrySize +
                              ldformat::kDirectoryRecordOffset));
}

// A topic's phrases begin right after its fixed-size topic record.
size_t firstPhraseOffset(const std::vector<uint8_t>& bytes, int topic) {
    return topicRecordOffset(bytes, topic) + ldformat::kTopicRecordSize;
}

}  // namespace lexaro::test
