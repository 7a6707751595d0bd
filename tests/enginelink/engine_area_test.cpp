// The engine's reading of the area: the client's table is checked, not trusted.
#include <gtest/gtest.h>

#include <vector>

#include "enginelink/hypo_area.h"

using namespace lexaro::enginelink;

namespace {

// Wraps a zeroed, area-sized buffer in a HypoArea. put writes one entry with rank 1 and its text
// as UTF-16LE with a terminator, at the given unit offset. Callers choose offsets that do not
// overlap: "one" takes 4 units, so "two" starts at 4.
struct AreaFixture {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kAreaSize, 0);
    HypoArea area{bytes.data(), bytes.size()};

    void put(uint32_t index, uint32_t offset, const std::u16string& text, uint32_t id) {
        area.setEntryWord(index, kEntryTextOffset, offset);
        area.setEntryWord(index, kEntryPhraseId, id);
        area.setEntryWord(index, kEntryRank, 1);
        for (size_t i = 0; i <= text.size(); ++i) {
            char16_t c = i < text.size() ? text[i] : 0;
            bytes[kTextAreaOffset + (offset + i) * 2] = static_cast<uint8_t>(c);
            bytes[kTextAreaOffset + (offset + i) * 2 + 1] = static_cast<uint8_t>(c >> 8);
        }
    }
};

}  // namespace

// "Lexaro" takes 6 units plus its terminator, so the second text starts at unit 7.
TEST(EngineArea, ReadsAWellFormedList) {
    AreaFixture f;
    f.put(0, 0, u"Lexaro", 322);
    f.put(1, 7, u"World clock", 326);
    f.area.setCommand(2);
    f.area.setMode(HYPO_MODE_RANKED);
    auto list = readPhraseList(f.area);
    ASSERT_EQ(list.phrases.size(), 2u);
    EXPECT_EQ(list.mode, HYPO_MODE_RANKED);
    EXPECT_EQ(list.phrases[1].text, u"World clock");
    EXPECT_EQ(list.phrases[1].phraseId, 326u);
}

// Each case starts from a valid two-entry table and spoils one thing. The reader must then return
// no phrases at all, not the entries before the fault.
TEST(EngineArea, HostileTablesReadAsAnEmptyList) {
    struct Case {
        const char* what;
        std::function<void(AreaFixture&)> spoil;
    };
    const Case cases[] = {
        {"more than 128 entries", [](AreaFixture& f) { f.area.setCommand(129); }},
        {"a command-sized count", [](AreaFixture& f) { f.area.setCommand(0xEFFFFFFF); }},
        {"a text offset outside the area",
         [](AreaFixture& f) { f.area.setEntryWord(1, kEntryTextOffset, (kAreaSize - kTextAreaOffset) / 2); }},
        {"an offset that overflows when doubled", [](AreaFixture& f) { f.area.setEntryWord(0, kEntryTextOffset, 0x80000000u); }},
        {"a text without terminator", [](AreaFixture& f) {
             // The text starts three units before the end of the area, and everything up to the
             // end is filled with 'x', so no zero unit exists.
             size_t last = (kAreaSize - kTextAreaOffset) / 2 - 3;
             f.area.setEntryWord(1, kEntryTextOffset, static_cast<uint32_t>(last));
             for (size_t b = kTextAreaOffset + last * 2; b < kAreaSize; ++b) f.bytes[b] = 'x';
         }},
    };
    for (const auto& c : cases) {
        AreaFixture f;
        f.put(0, 0, u"one", 1);
        f.put(1, 4, u"two", 2);
        f.area.setCommand(2);
        c.spoil(f);
        EXPECT_TRUE(readPhraseList(f.area).phrases.empty()) << c.what;
    }
}

// writeInitialRanks writes each entry's index into the rank of the first entry with the same id.
// Entry 2's index 2 therefore overwrites entry 0's rank, and entry 2 keeps the 1 that put gave it.
TEST(EngineArea, RankedModeWritesIndexesIntoTheFirstEntryWithEachId) {
    AreaFixture f;
    f.put(0, 0, u"a", 5);
    f.put(1, 2, u"b", 6);
    f.put(2, 4, u"c", 5);  // duplicate id
    f.area.setCommand(3);
    f.area.setMode(HYPO_MODE_RANKED);
    writeInitialRanks(f.area, readPhraseList(f.area));
    EXPECT_EQ(f.area.entryWord(0, kEntryRank), 2u);  // the last duplicate's index lands on the first
    EXPECT_EQ(f.area.entryWord(1, kEntryRank), 1u);
    EXPECT_EQ(f.area.entryWord(2, kEntryRank), 1u);  // untouched
}
