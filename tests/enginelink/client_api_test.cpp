// The client functions on the shared area, without an engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "enginelink/client_api.h"
#include "enginelink/client_state.h"

using namespace lexaro::enginelink;

namespace {

// Maps the shared area before each test and empties the phrase table, so every test starts with a
// count of zero. TearDown unmaps it again.
class ClientArea : public ::testing::Test {
protected:
    void SetUp() override {
        InitHdlCut();
        ASSERT_TRUE(clientState().area);
        ClearPhrases();
    }
    void TearDown() override { CloseHdlCut(); }

    HypoArea area() { return clientState().view(); }
    // Reads the UTF-16 text that starts offsetUnits code units into the text area and stops at the
    // first zero unit. For example, offset 16 starts at byte kTextAreaOffset + 32.
    std::u16string textAt(uint32_t offsetUnits) {
        const uint8_t* p = area().data() + kTextAreaOffset + offsetUnits * 2;
        std::u16string out;
        // Each unit is read little-endian, low byte first.
        for (; p[0] | p[1]; p += 2) out += static_cast<char16_t>(p[0] | (p[1] << 8));
        return out;
    }
};

}  // namespace

// AddPhrase keeps the count in the command word and gives each entry a text offset in code units.
// "Exit Translator" takes 15 units plus its terminator, so "About" starts at 16. Each added entry
// gets rank 1, and bytes 4 to 15 of the table must stay zero.
TEST_F(ClientArea, PhrasesAreLaidOutOneAfterAnother) {
    ASSERT_NE(AddPhrase(u"Exit Translator", 318), 0);
    ASSERT_NE(AddPhrase(u"About", 32775), 0);
    HypoArea a = area();
    EXPECT_EQ(a.command(), 2u);
    EXPECT_EQ(a.mode(), HYPO_MODE_DEFAULT);
    EXPECT_EQ(a.entryWord(0, kEntryTextOffset), 0u);
    EXPECT_EQ(a.entryWord(1, kEntryTextOffset), 16u);  // 15 units + terminator
    EXPECT_EQ(a.entryWord(0, kEntryRank), 1u);
    EXPECT_EQ(a.entryWord(1, kEntryPhraseId), 32775u);
    EXPECT_EQ(a.data()[kTextAreaOffset], 'E');  // the first text lies at byte 3080
    EXPECT_EQ(textAt(0), u"Exit Translator");
    EXPECT_EQ(textAt(16), u"About");
    for (size_t b = 4; b < 16; ++b) EXPECT_EQ(a.data()[kTableOffset + b], 0) << b;  // untouched bytes
}

// Only HYPO_ID_KEEPMODE leaves a ranked mode in place; any other id puts the mode back to default.
TEST_F(ClientArea, KeepModeIdLeavesTheModeOtherIdsResetIt) {
    AddPhrase(u"one", 1);
    SetMode(HYPO_MODE_RANKED);
    AddPhrase(u"two", HYPO_ID_KEEPMODE);
    EXPECT_EQ(GetMode(), HYPO_MODE_RANKED);
    AddPhrase(u"three", 3);
    EXPECT_EQ(GetMode(), HYPO_MODE_DEFAULT);
}

// Says, for one command word, whether SetMode writes the mode word and whether GetMode reports the
// command word instead of the mode.
struct CommandCase {
    uint32_t command;
    bool setModeWrites;     // SetMode overwrites HypoMode
    bool getModeIsCommand;  // GetMode returns the command word
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << std::hex << "0x" << c.command; }

class CommandWords : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override { InitHdlCut(); }
    void TearDown() override { CloseHdlCut(); }
};

// The mode is preset to 4000 so any write by SetMode shows up. It is set to 4000 again before
// GetMode so its answer can only match either the mode or the command.
TEST_P(CommandWords, SetModeAndGetMode) {
    const auto& c = GetParam();
    HypoArea a = clientState().view();
    a.setCommand(c.command);
    a.setMode(4000);
    SetMode(HYPO_MODE_RANKED);
    EXPECT_EQ(a.mode(), c.setModeWrites ? HYPO_MODE_RANKED : 4000u);
    a.setMode(4000);
    EXPECT_EQ(GetMode(), c.getModeIsCommand ? c.command : 4000u);
}

// For example, HYPO_RECORD makes SetMode a no-op and GetMode return the command word.
// HYPO_RECORD_LOW and a plain phrase count of 3 let SetMode write and make GetMode return the
// mode. Test names use the index because PrintTo already shows the word.
INSTANTIATE_TEST_SUITE_P(All, CommandWords,
                         ::testing::Values(CommandCase{HYPO_RECORD_GSM, true, true},
                                           CommandCase{HYPO_RECORD, false, true},
                                           CommandCase{HYPO_RECORD_LOW, true, false},
                                           CommandCase{HYPO_PLAY, false, true},
                                           CommandCase{HYPO_PLAY_ALT, false, true},
                                           CommandCase{3, true, false}),
                         [](const auto& info) { return "word" + std::to_string(info.index); });

// The ranks are set by hand to 2, 0 and 1. In ranked mode id 7 resolves to entry 0's rank 2, not
// entry 2's rank 1. An unknown id, default mode or a play command in the command word all give 0.
TEST_F(ClientArea, PhraseWeightIsTheRankOfTheFirstEntryWithTheIdInRankedModeOnly) {
    AddPhrase(u"a", 7);
    AddPhrase(u"b", 9);
    AddPhrase(u"c", 7);
    HypoArea a = area();
    a.setEntryWord(0, kEntryRank, 2);
    a.setEntryWord(1, kEntryRank, 0);
    a.setEntryWord(2, kEntryRank, 1);
    EXPECT_EQ(GetPhraseWeight(7), 0u);  // default mode: no ranks
    SetMode(HYPO_MODE_RANKED);
    EXPECT_EQ(GetPhraseWeight(7), 2u);  // the first of the duplicates
    EXPECT_EQ(GetPhraseWeight(9), 0u);  // best phrase
    EXPECT_EQ(GetPhraseWeight(12345), 0u);
    a.setCommand(HYPO_PLAY);
    EXPECT_EQ(GetPhraseWeight(7), 0u);
}

// 600000 bytes exceeds the area, so SetPlayEx stores kMaxSoundBytes as the length and the data
// reaches the area's last byte. SetRecord asks for the full kMaxSoundBytes.
TEST_F(ClientArea, PlayDataIsCutToTheArea) {
    std::vector<uint8_t> big(600000, 0xAB);
    SetPlayEx(big.data(), static_cast<uint32_t>(big.size()), HYPO_PLAY_ALT);
    HypoArea a = area();
    EXPECT_EQ(a.command(), HYPO_PLAY_ALT);
    EXPECT_EQ(a.mode(), kMaxSoundBytes);
    EXPECT_EQ(a.data()[kAreaSize - 1], 0xAB);
    SetPlay(big.data(), 10);
    EXPECT_EQ(a.command(), HYPO_PLAY);
    EXPECT_EQ(a.mode(), 10u);
    SetRecord();
    EXPECT_EQ(a.command(), HYPO_RECORD);
    EXPECT_EQ(a.mode(), kMaxSoundBytes);
    EXPECT_EQ(GetCurrentRecordMode(), HYPO_RECORD);
}

// With 5000 recorded bytes, GetRecord replaces the buffer with a 4-byte length of 3000 followed by
// the data and returns 0. It also writes 3000 back into the area. GetRecordSize gives the data
// without the length and sets complete to 0. A 100-byte recording counts as complete, and an empty
// one nulls the buffer and still returns 1.
TEST_F(ClientArea, RecordingsLongerThan3000BytesAreHandedOutCut) {
    HypoArea a = area();
    a.setCommand(HYPO_RECORD_GSM);
    a.setMode(5000);
    for (size_t i = 0; i < 5000; ++i) a.data()[kDataOffset + i] = static_cast<uint8_t>(i);
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(1));
    EXPECT_EQ(GetRecord(&buffer), 0);
    uint32_t first;
    std::memcpy(&first, buffer, 4);
    EXPECT_EQ(first, 3000u);
    EXPECT_EQ(buffer[4 + 2999], static_cast<uint8_t>(2999));
    EXPECT_EQ(a.mode(), 3000u);  // cut in the area as well

    a.setMode(5000);
    uint8_t complete = 7;
    EXPECT_EQ(GetRecordSize(&buffer, &complete), 3000u);
    EXPECT_EQ(complete, 0);
    EXPECT_EQ(buffer[2999], static_cast<uint8_t>(2999));

    a.setMode(100);
    EXPECT_EQ(GetRecordSize(&buffer, &complete), 100u);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(GetRecord(&buffer), 1);

    a.setMode(0);
    EXPECT_EQ(GetRecord(&buffer), 1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(GetRecordSize(&buffer, &complete), 0u);
}

// A full table refuses the next phrase without changing the count, and a play command in the
// command word refuses any phrase. ClearPhrases returns 1 and zeroes both the command and mode
// words.
TEST_F(ClientArea, ATableThatIsFullOrHoldsASoundTakesNoMorePhrases) {
    for (uint32_t i = 0; i < kMaxPhrases; ++i) ASSERT_NE(AddPhrase(u"x", i), 0) << i;
    EXPECT_EQ(AddPhrase(u"one too many", 999), 0);
    EXPECT_EQ(area().command(), kMaxPhrases);
    SetPlay(reinterpret_cast<const uint8_t*>("abcd"), 4);
    EXPECT_EQ(AddPhrase(u"x", 1), 0);
    EXPECT_EQ(area().command(), HYPO_PLAY);
    EXPECT_EQ(ClearPhrases(), 1);
    EXPECT_EQ(area().command(), 0u);
    EXPECT_EQ(area().mode(), 0u);
}

// With no engine window, the calls that need the engine return 0 for both -1 and 0. After
// CloseHdlCut the area calls return 0 and write nothing.
TEST(ClientWithoutEngine, CallsNeedingTheEngineReturnZero) {
    EXPECT_EQ(FindRec(), 0);
    EXPECT_EQ(SetPrgOwner(-1), 0);
    EXPECT_EQ(UnregisterApplication(-1), 0);
    EXPECT_EQ(SetPrgOwner(0), 0);
    EXPECT_EQ(UnregisterApplication(0), 0);
    CloseHdlCut();
    EXPECT_EQ(AddPhrase(u"no area", 1), 0);  // no mapping: nothing written, nothing crashes
    EXPECT_EQ(GetMode(), 0u);
}
